#pragma once
// The one conversion of a value entering the program (an imported cell or
// field, a typed cell, a pasted cell) into the value of its column. Each
// column kind has one rule; a value that is not plainly what the column
// holds comes back with the reason, and with what a reader takes it as:
// importers warn with the reason, a typed cell is refused, a paste counts it.
//
//   const CellValue v = ReadTextValue(ValueKind::Count, u"12abc");
//   if (!v.Plain()) warn(ValueWarning(place, column, v));   // "... read as 12"
//   row.small = v.Int();

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// What a column holds.
enum class ValueKind {
    Count,         // stems: a whole number, 0 or more
    Index,         // a STAND or PLOT index: a whole number
    Rank,          // a rank: a whole number from 0 to 8
    DiameterList,  // stump diameters: numbers apart by commas, semicolons or blanks
    PlotSize,      // a plot size: a number above 0
    Probability,   // 0 to 1, or a percentage above 1 up to 100
    Coefficient,   // any number (the logistic coefficients)
    Text,          // a name or a description, as shown
};

// What a value was given as.
enum class CellType {
    Empty,
    Number,               // a stored number (a workbook's number cell, a database's numeric field),
                          // read as shown at 15 significant digits
    Text,                 // text (typed, pasted, a string cell or text field)
    Boolean,              // TRUE or FALSE (number: 1 or 0)
    Error,                // an error value such as "#N/A"
    Date,                 // a number shown as a date or time (text: as shown)
    FormulaWithoutValue,  // a formula the file holds no result for
};

struct CellInput
{
    CellType type = CellType::Empty;
    QString text;       // as the source shows it
    double number = 0;  // Number, Boolean and Date

    static CellInput FromText(QString t) { return {CellType::Text, std::move(t), 0}; }
    static CellInput FromNumber(double n) { return {CellType::Number, QString(), n}; }
};

// Why a value is not plainly what its column holds.
enum class ValueProblem {
    None,
    NotANumber,          // text that is no number at all, or has more after it ("12abc", "2x3")
    Exponent,            // "1e3": a number written with an exponent
    AmbiguousSeparator,  // "0,5", "1,000", "1.500" in a count: a comma or a grouping the column cannot tell
    Fraction,            // a whole number belongs and the value has a fraction ("2.7", 50%)
    Negative,            // below 0 where the column holds none
    OutOfRange,          // beyond what the column holds (a count past the integer range, a rank of 9)
    Boolean,             // TRUE or FALSE where a number belongs
    ErrorValue,          // "#N/A" and the like
    Date,                // a date where a number belongs
    FormulaWithoutValue, // a formula with no stored result
};

struct CellValue
{
    ValueProblem problem = ValueProblem::None;
    // The reading a reader takes: nothing (empty), a number (a whole number
    // for the whole-number kinds, a probability already within 0..1), a
    // list, or the text of a text column.
    bool empty = true;
    double number = 0;
    std::vector<double> list;
    QString text;
    // The value as its source shows it, short (for messages); a plain
    // number given as a number leaves it empty.
    QString shown;

    bool Plain() const { return problem == ValueProblem::None; }
    // The number as an int (0 when empty), within the int range.
    int Int() const;
    // The reading as text, for "read as ...": "an empty cell", "12", "4.5, 6".
    QString ReadingText() const;
};

// Reads one value of a column.
CellValue ReadCellValue(ValueKind kind, const CellInput& input);
// Reads typed or pasted text; the same as ReadCellValue of a Text input.
CellValue ReadTextValue(ValueKind kind, QStringView text);

// What the bytes of a value read from a file are in: UTF-8 (a database's
// text) or the file's 8-bit encoding. Digits, signs, points and commas are
// ASCII in both.
enum class ByteEncoding { Utf8, Ansi };
// Reads a value's bytes as they are: the same as ReadTextValue of their
// decoded text. A plain number is read without a string; the bytes are
// widened only for a value that is not plain (its message) or a text.
CellValue ReadBytesValue(ValueKind kind, QByteArrayView bytes, ByteEncoding encoding);
// The fast way for a value's bytes that are a plain ASCII number ("12",
// "-0.5"): true with the number ReadBytesValue reads them as (a diameter list
// of one diameter its number) when they are plain and not empty; false for
// any other bytes, which ReadBytesValue reads.
bool ReadPlainBytesNumber(ValueKind kind, QByteArrayView bytes, double* number);
// The text of a value's bytes.
QString DecodeValueBytes(QByteArrayView bytes, ByteEncoding encoding);

// What is wrong with a value, as a phrase after the value: "is not a whole
// number", "has a decimal comma; write decimals with a point". Empty when plain.
QString ValueProblemText(ValueKind kind, ValueProblem problem);
// The import warning of a value that is not plain: place (such as "Plots
// sheet line #3: "), then "the value '0,5' in the column 'Small' is not a
// plain whole number ...- read as 0". Empty when plain.
QString ValueWarning(const QString& place, const QString& column, ValueKind kind, const CellValue& value);
// The short reason of a refused typed or pasted value: "'0,5' has a decimal
// comma; write decimals with a point". Empty when plain.
QString ValueRefusal(ValueKind kind, const CellValue& value);

// A number in a short form for messages: at most 15 significant digits,
// an exponent for very large or small values ("1e+308").
QString ShortNumberText(double value);
