#pragma once
// Text and number helpers that never depend on the user's locale.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <memory>

// Upper/lower case of the letters a-z (A-Z) only; every other character is kept.
QString AsciiUpper(QStringView text);
QString AsciiLower(QStringView text);
// Ordinal compare after mapping a-z to A-Z: <0, 0 or >0.
int AsciiCompareNoCase(QStringView a, QStringView b);
// Whether text names name: blanks around it and the case of a-z aside, as
// other programs write a header or a column's name ("Stand ", "plot").
bool NamesAlike(QStringView text, QStringView name);

// Whether two runs of bytes are the same, compared inline; an empty run may
// have no data at all.
inline bool SameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// The integer at the start of text: leading white space, one sign, then
// decimal digits up to the first other character; 0 without a digit.
// Values beyond the int range saturate.
int ReadLeadingInt(QStringView text);
// The same on 8-bit text: each byte one character.
int ReadLeadingInt(QByteArrayView text);
// The digits ReadLeadingInt reads, as the text holds them (sign kept, leading
// zeros dropped, not saturated): "0" without a digit.
QString LeadingIntText(QByteArrayView text);

// The decimal number at the start of text, read as strtod reads it in the
// "C" locale (white space, sign, digits, point, exponent, "inf", "nan").
// *consumed (optional) gets the number of characters read, 0 when none.
double ParseDoublePrefix(QStringView text, qsizetype* consumed = nullptr);
double ParseDoublePrefix(QByteArrayView text, qsizetype* consumed = nullptr);

// printf-style formatting of one number, always with a '.' decimal point.
// The format must hold exactly one conversion of the matching kind
// (d i u x X o c for FormatInt; f F e E g G for FormatDouble) besides "%%";
// any other format gives the empty text.
QString FormatInt(const QString& format, int value);
QString FormatDouble(const QString& format, double value);
// FormatDouble's text as bytes at out, which has room for
// kFormatDoubleAsciiRoom bytes, for a format of one fixed-point conversion
// and nothing around it: the count written, or -1 (the caller then uses
// FormatDouble).
constexpr qsizetype kFormatDoubleAsciiRoom = 420;
qsizetype FormatDoubleAscii(const QString& format, double value, char* out);
// A format checked once, for a column of numbers written in it.
class CheckedDoubleFormat
{
public:
    CheckedDoubleFormat() = default;
    explicit CheckedDoubleFormat(const QString& format);
    const QString& Text() const { return m_text; }
    // FormatDoubleAscii in this format.
    qsizetype Ascii(double value, char* out) const
    {
        // Counts come back over and over: the texts of the small whole
        // numbers in a plain fixed format are made when it is checked.
        if (m_wholes && value >= 0.0 && value < kWholes && value == double(int(value))) {
            const WholeText& known = m_wholes[int(value)];
            std::memcpy(out, known.text, sizeof known.text);
            return known.n;
        }
        return AsciiOther(value, out);
    }

    // The whole numbers 0 to kWholes - 1 kept as text.
    static constexpr int kWholes = 256;
    struct WholeText
    {
        signed char n = -1;  // < 0: not made yet
        char text[31];
    };

private:
    qsizetype AsciiOther(double value, char* out) const;

    QString m_text;
    std::shared_ptr<const void> m_parsed;
    const WholeText* m_wholes = nullptr;  // in the parsed format, or null
};

// The file name after the last '/' or '\'.
QString BaseFileName(const QString& path);
