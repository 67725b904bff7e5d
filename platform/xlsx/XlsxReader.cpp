/*
 * Reads the cells of a worksheet out of a zip-packed workbook by streaming its XML parts. Open or
 * OpenData must succeed first: they set up the archive and the sheet list that the read methods
 * look names up in. A read goes through prepareSheet, which loads styles and shared strings, then
 * scanSheet, which yields raw cells that toCell turns into text and a kind for the caller's
 * callback. Part data comes through openPart and its PartDevice, which hold it to the size limits.
 * Failures return false or null and leave their text in m_error, and the shared strings live only
 * for the length of one read.
 */
#include "platform/xlsx/XlsxReader.h"

#include "platform/TextFile.h"
#include "platform/xlsx/XlsxNumber.h"
#include "platform/xlsx/XlsxSheetLayout.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QScopeGuard>
#include <QTime>
#include <QtEndian>
#include <QXmlStreamReader>

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>

namespace {

// Part names inside the archive: "/xl/a/../b.xml" -> "xl/b.xml".
QString normalisePart(const QString& path)
{
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            // A ".." with nothing before it is dropped, so a name cannot climb above the archive's
            // root: "/../xl/b.xml" gives "xl/b.xml".
            if (!out.isEmpty())
                out.removeLast();
        } else if (piece != u".") {
            out.append(piece);
        }
    }
    return out.join(u'/');
}

// Keeps the trailing slash so that a relative target can be appended directly: "xl/workbook.xml"
// gives "xl/", and a part at the root gives an empty folder.
QString partFolder(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A target with a leading slash counts from the archive's root, any other from the folder of the
// part that names it: "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes
// "xl/worksheets/sheet1.xml".
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    if (target.startsWith(u'/'))
        return normalisePart(target);
    return normalisePart(partFolder(sourcePart) + target);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash lastIndexOf returns -1, so
// the left piece is empty and the right piece is the whole name.
QString relsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship
{
    // Matched with the relationship id on a <sheet> element to find the part that holds the sheet.
    QString id;
    // A URI. The callers compare only its ending, because the part before it differs between the
    // transitional and strict forms of the format.
    QString type;
    QString target;   // resolved part name
};

// Relationships beyond this many are not read: a workbook has a few dozen.
constexpr qsizetype kMaxRelationships = 20000;

QList<Relationship> parseRelationships(QXmlStreamReader& r, const QString& sourcePart)
{
    QList<Relationship> rels;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = r.attributes();
        // An external target lies outside the archive, so no part name can be made of it. Past the
        // limit the loop still runs to the end of the XML but stores nothing more.
        if (a.value(QLatin1String("TargetMode")) == u"External" || rels.size() >= kMaxRelationships)
            continue;
        rels.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                     resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString())});
    }
    return rels;
}

// Strings keep control characters as "_xHHHH_".
QString decodeEscapes(const QString& text)
{
    // A text without "_x" can hold no escape and is returned as it came, without building a copy.
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters: for "_x000D_" the hex digits are at i+2 to i+5 and the
        // closing underscore at i+6. A candidate too near the end of the text, or with digits that
        // do not parse, stays as literal text.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                // Together with the loop's own step this passes the whole escape, and its result
                // is not scanned again. That is how "_x005F_x000D_" becomes the literal text
                // "_x000D_": the first seven characters give "_", the rest is copied.
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// Appends text to out up to the cell limit; *cut tells that some was left out.
void appendCapped(QString* out, QStringView text, bool* cut)
{
    // Zero once the text is full. From then on further text only sets the flag and nothing is
    // appended, so the text stays bounded however much the element holds.
    const qsizetype room = CXlsxReader::kMaxCellText - out->size();
    if (text.size() > room) {
        *cut = true;
        if (room > 0)
            out->append(text.left(room));
        return;
    }
    out->append(text);
}

// The character data of the element the reader stands on, nested elements
// included, read without recursion; the reader ends on its closing tag.
void readText(QXmlStreamReader& r, QString* out, bool* cut)
{
    // Starts at 1 for the element already open. After an XML error atEnd() is true as well, so a
    // broken document ends the loop, and the caller learns of it from the reader's error state.
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            ++depth;
        else if (r.isEndElement())
            --depth;
        else if (r.isCharacters())
            appendCapped(out, r.text(), cut);
    }
}

// The text of <si> or <is>: plain <t>, or the <t> of every run <r>; phonetic
// runs <rPh> are not part of the text. The reader stands on the opening tag.
QString readStringItem(QXmlStreamReader& r, bool* cut)
{
    QString text;
    int depth = 1;
    // The depth at which a phonetic element was opened, or 0 while text counts. Real depths inside
    // the loop are at least 2 at that point, so 0 cannot be mistaken for one.
    int skipDepth = 0;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (skipDepth == 0 && (r.name() == u"rPh" || r.name() == u"phoneticPr")) {
                // Everything below this element is passed over until its own closing tag arrives
                // at the same depth. A <t> inside <rPh> therefore adds nothing.
                skipDepth = depth;
            } else if (skipDepth == 0 && r.name() == u"t") {
                readText(r, &text, cut);
                // readText has already consumed the closing </t>, so the step made for its opening
                // tag is taken back here. Without this the loop would run past the end of the item
                // into the next one.
                --depth;
            }
        } else if (r.isEndElement()) {
            if (depth == skipDepth)
                skipDepth = 0;
            --depth;
        }
    }
    // Decoded once over the joined runs. The cell limit was applied before this, to the escaped
    // form of the text.
    return decodeEscapes(text);
}

QString xmlFault(const QXmlStreamReader& r)
{
    return QStringLiteral("%1 (line %2)").arg(r.errorString()).arg(r.lineNumber());
}

// Number formats: whether a format code shows a date or a time, and the
// text it shows for a serial date number.

// The built-in date and time formats by number format id.
QString builtinDateFormat(int id)
{
    // An empty result means that the id is no built-in date or time format, and loadStyles then
    // gives the style no date format. A custom format with the same id takes precedence there.
    switch (id) {
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    default: return QString();
    }
}

// One piece of a date format. Elapsed stands for a bracketed unit such as [h], which shows a
// running total instead of a clock value. Minute is not produced while the letters are read: the
// second pass of tokeniseFormat turns a Month into it.
struct FormatToken
{
    enum Kind { Literal, Year, Month, Day, Hour, Minute, Second, Elapsed, AmPm } kind;
    int width = 0;       // letters in the run
    QString text;        // Literal; Elapsed: its letter; AmPm: the pattern
    int decimals = 0;    // Second: digits of a fraction
};

// The first section of a format code as tokens; false when it shows no date or time.
bool tokeniseFormat(const QString& code, std::vector<FormatToken>* tokens)
{
    tokens->clear();
    bool any = false;
    // Neighbouring literal pieces are joined into one token, so a quoted text followed by a plain
    // character makes a single Literal.
    auto literal = [&](QStringView text) {
        if (!tokens->empty() && tokens->back().kind == FormatToken::Literal)
            tokens->back().text += text;
        else
            tokens->push_back({FormatToken::Literal, 0, text.toString(), 0});
    };
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        const char16_t lower = c.toLower().unicode();
        // A semicolon ends the first section. One inside quotes or after a backslash does not get
        // here, because those branches step over it.
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            literal(QStringView(code).mid(i + 1, (end < 0 ? n : end) - i - 1));
            // An unclosed quote takes the rest of the code as literal text, and setting i to n
            // ends the loop.
            i = end < 0 ? n : end;
        } else if (c == u'\\') {
            if (i + 1 < n)
                literal(QStringView(code).mid(++i, 1));
        } else if (c == u'_' || c == u'*') {
            // The character after "_" or "*" sets a width or a fill and is not text of its own, so
            // both are skipped: "_)" adds nothing.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, (end < 0 ? n : end) - i - 1).toLower();
            // Only one letter h, m or s, repeated, is an elapsed unit: "[hh]" gives width 2 and
            // text "h". Other brackets, such as the colour in "[Red]" or a locale mark, are
            // dropped without a token.
            if (!inner.isEmpty() && (inner.count(inner[0]) == inner.size())
                && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's')) {
                tokens->push_back({FormatToken::Elapsed, int(inner.size()), inner.left(1), 0});
                any = true;
            }
            i = end < 0 ? n : end;
        } else if (QStringView(code).mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            // Taken as a unit before the single letters are tried, or the M in "AM/PM" would be
            // read as a month. The added 4 and the loop's step pass its five characters.
            tokens->push_back({FormatToken::AmPm, 0, QStringLiteral("AM/PM"), 0});
            i += 4;
            any = true;
        } else if (QStringView(code).mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            tokens->push_back({FormatToken::AmPm, 0, QStringLiteral("A/P"), 0});
            i += 2;
            any = true;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
            // A run of the same letter in either case forms one token, and its length picks the
            // shape: "yyyy" is one Year of width 4.
            qsizetype j = i;
            while (j < n && code[j].toLower() == QChar(lower))
                ++j;
            const int width = int(j - i);
            FormatToken t{lower == 'y'   ? FormatToken::Year
                          : lower == 'm' ? FormatToken::Month
                          : lower == 'd' ? FormatToken::Day
                          : lower == 'h' ? FormatToken::Hour
                                         : FormatToken::Second,
                          width, QString(), 0};
            // A fraction belongs to the second only if zeros follow the point. "ss.00" gives two
            // decimals and moves past them, while in "ss." the point is left for the next round
            // and becomes a literal.
            if (t.kind == FormatToken::Second && j < n && code[j] == u'.') {
                qsizetype k = j + 1;
                while (k < n && code[k] == u'0')
                    ++k;
                t.decimals = int(k - j - 1);
                if (t.decimals > 0)
                    j = k;
            }
            tokens->push_back(t);
            // The loop adds one, so reading goes on at j, the first character after the run.
            i = j - 1;
            any = true;
        } else if (lower == 'e' || lower == 'g' || lower == 'b') {
            // Era and calendar letters of other locales: not shown.
        } else {
            literal(QStringView(code).mid(i, 1));
        }
    }
    // "m" after an hour or before a second is minutes.
    int lastTime = -1;
    // The letter m is settled in a second pass because it needs its neighbours: "mm:ss" shows only
    // at the token after it that minutes are meant. Runs of three or more letters are month names
    // and are left alone.
    for (size_t k = 0; k < tokens->size(); ++k) {
        FormatToken& t = (*tokens)[k];
        if (t.kind == FormatToken::Hour || (t.kind == FormatToken::Elapsed && t.text == u"h"))
            lastTime = int(k);
        if (t.kind != FormatToken::Month || t.width > 2)
            continue;
        bool minute = lastTime >= 0;
        // Looks ahead past literals only. The first other token decides: a second makes this
        // minutes, anything else leaves it a month, as in "m/d".
        for (size_t l = k + 1; l < tokens->size() && !minute; ++l) {
            const FormatToken::Kind next = (*tokens)[l].kind;
            if (next == FormatToken::Second || ((*tokens)[l].kind == FormatToken::Elapsed && (*tokens)[l].text == u"s"))
                minute = true;
            else if (next != FormatToken::Literal)
                break;
        }
        if (minute)
            t.kind = FormatToken::Minute;
        // One hour explains only one m. In "h:mm m/d" the first becomes minutes and the second,
        // followed by a day, stays a month.
        lastTime = -1;
    }
    return any;
}

// Pads to at least two digits and cuts nothing: 7 gives "07", 125 gives "125", which elapsed hours
// rely on.
QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The text a date format shows for a serial number; empty when the number
// is no date the format can show.
QString formatSerialDate(double serial, const QString& code, bool date1904)
{
    std::vector<FormatToken> tokens;
    // Serial 2958465 is 31 December 9999 when counted from 1900, so the bound refuses anything
    // from the following day on. Infinities and NaN must be refused before the conversion to whole
    // days below.
    if (!tokeniseFormat(code, &tokens) || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return QString();
    // The time is rounded to the finest unit shown (whole seconds, or the
    // second's decimals shown) before it is split: 14:30 stored as
    // 0.60416666666666663 shows 14:30, not 14:29.
    int decimals = 0;
    // The largest count of decimals among the second tokens sets the rounding for the whole text.
    // The cap of 6 keeps a day's units, 86400 million at most, well within 64 bits.
    for (const FormatToken& t : tokens)
        decimals = std::max(decimals, t.kind == FormatToken::Second ? std::min(t.decimals, 6) : 0);
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    qint64 days = qint64(std::floor(serial));
    const double fraction = serial - double(days);
    qint64 units = std::llround(fraction * 86400.0 * double(scale));
    // Rounding can reach a full day. The fraction 0.9999999 is 86399.99 seconds and rounds to
    // 86400, which has to become 00:00:00 of the next day, or the hour would show as 24.
    if (units >= 86400 * scale) {
        ++days;
        units -= 86400 * scale;
    }
    // With two decimals the scale is 100, so 4523 units split into second 45 and subsecond 23.
    const qint64 seconds = units / scale;
    const qint64 subsecond = units % scale;
    // Serial 1 is 1 January 1900. The sheet's count includes a day 60 that the calendar lacks, so
    // the base moves back by one day from 61 on, and 60 and 61 both give 1 March 1900. In the 1904
    // system serial 0 is 1 January 1904.
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days < 61)
        date = QDate(1899, 12, 31).addDays(days);   // the sheet's 29 February 1900 reads as 1 March
    else
        date = QDate(1899, 12, 30).addDays(days);
    // Found out before any text is built, because the AM/PM mark usually stands after the hour it
    // changes.
    bool twelveHour = false;
    for (const FormatToken& t : tokens)
        twelveHour = twelveHour || t.kind == FormatToken::AmPm;
    const qint64 hour = seconds / 3600;
    const qint64 minute = seconds / 60 % 60;
    const qint64 second = seconds % 60;
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    static const char* const weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    QString out;
    for (const FormatToken& t : tokens) {
        switch (t.kind) {
        case FormatToken::Literal: out += t.text; break;
        case FormatToken::Year:
            out += t.width <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case FormatToken::Month: {
            // For March the widths 1 to 4 give "3", "03", "Mar" and "March", and a longer run
            // gives the first letter, "M". The names are English whatever the system's language.
            const QString name = QLatin1String(months[date.month() - 1]);
            out += t.width == 1   ? QString::number(date.month())
                   : t.width == 2 ? twoDigits(date.month())
                   : t.width == 3 ? name.left(3)
                   : t.width == 4 ? name
                                  : name.left(1);
            break;
        }
        case FormatToken::Day: {
            // dayOfWeek() counts from 1 for Monday, which is why the table begins with Monday and
            // one is taken off. Widths of 1 and 2 show the day of the month instead of the name.
            const QString name = QLatin1String(weekdays[date.dayOfWeek() - 1]);
            out += t.width == 1   ? QString::number(date.day())
                   : t.width == 2 ? twoDigits(date.day())
                   : t.width == 3 ? name.left(3)
                                  : name;
            break;
        }
        case FormatToken::Hour: {
            // On a twelve-hour clock both midnight and noon show 12: hour 0 gives 12, 12 gives 12
            // and 13 gives 1.
            const qint64 h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += t.width == 1 ? QString::number(h) : twoDigits(h);
            break;
        }
        case FormatToken::Minute: out += t.width == 1 ? QString::number(minute) : twoDigits(minute); break;
        case FormatToken::Second:
            out += t.width == 1 ? QString::number(second) : twoDigits(second);
            if (t.decimals > 0) {
                // The shown decimals of the rounded time, cut or padded to this token's.
                const QString digits = QStringLiteral("%1").arg(subsecond, decimals, 10, QLatin1Char('0'));
                // The zero filling comes first, so 5 hundredths read "05". A token with one
                // decimal then shows "0", cut and not rounded again, and a token with more than
                // six decimals gets zeros at the end.
                out += u'.' + digits.left(t.decimals).leftJustified(t.decimals, u'0');
            }
            break;
        case FormatToken::Elapsed: {
            // Whole days count in, unlike for the plain hour: serial 1.5 is 129600 seconds, so
            // "[h]" shows 36 where "h" shows 12.
            const qint64 total = days * 86400 + seconds;
            const qint64 v = t.text == u"h" ? total / 3600 : t.text == u"m" ? total / 60 : total;
            out += t.width == 1 ? QString::number(v) : twoDigits(v);
            break;
        }
        case FormatToken::AmPm:
            out += t.text == u"A/P" ? (hour < 12 ? QStringLiteral("A") : QStringLiteral("P"))
                                    : (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            break;
        }
    }
    return out;
}

// The first bytes of a compound file (older binary workbooks, encrypted workbooks).
constexpr char kCompoundMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

// The same formatting that toCell applies to date cells, usable without an open workbook.
QString WorkbookDateText(double serial, const QString& formatCode, bool date1904)
{
    return formatSerialDate(serial, formatCode, date1904);
}

// Owns the libzip handle and whatever that handle reads from. PartDevice objects read through the
// handle, so they must be gone before this is.
struct CXlsxReader::Archive
{
    zip_t* zip = nullptr;
    QByteArray bytes;   // OpenData keeps the archive's bytes alive here
    qint64 size = 0;    // of the archive file
    bool overlap = false;   // two entries claim the same bytes

    ~Archive()
    {
        // Closes the archive without writing. The destructor's body runs before the members are
        // destroyed, so the bytes behind an OpenData archive still exist while libzip lets go of
        // them.
        if (zip)
            zip_discard(zip);
    }
};

// One part of the archive as a stream: it gives at most the size the archive
// states, and a part that holds more or less than that is damaged.
class CXlsxReader::PartDevice : public QIODevice
{
public:
    // Takes over the open zip file and closes it in the destructor. The device opens itself, so it
    // can be handed straight to an XML reader.
    PartDevice(zip_file_t* file, qint64 size) : m_file(file), m_size(size) { open(QIODevice::ReadOnly); }
    ~PartDevice() override
    {
        close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    const QString& Fault() const { return m_fault; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The filter may drop a whole block. Returning 0 for it would look like the end of the
        // data, so reading goes on until some bytes remain or the part really ends.
        while (true) {
            const qint64 n = readRaw(data, max);
            if (n <= 0)
                return n;
            const qint64 kept = filter(data, n);
            if (kept > 0)
                return kept;
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Character data between two tags longer than this is cut: the XML
    // reader would hold it whole, and no cell keeps more than kMaxCellText.
    static constexpr qint64 kMaxRun = 1 << 20;

    qint64 readRaw(char* data, qint64 max)
    {
        // Both ends are final: after a fault each further read gives -1, and after the regular end
        // it gives 0, without calling libzip again.
        if (!m_fault.isEmpty() || m_done)
            return m_fault.isEmpty() ? 0 : -1;
        // Asks for up to one byte more than the stated size. For a part stated as 100 bytes, the
        // read after the hundredth asks for one more: getting none proves the end, getting one
        // proves that the part is longer than stated.
        const qint64 want = qMin(max, m_size + 1 - m_got);
        if (want <= 0)
            return 0;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(want));
        if (n < 0) {
            m_fault = QString::fromUtf8(zip_file_strerror(m_file));
            return -1;
        }
        m_got += n;
        if (m_got > m_size) {
            m_fault = QStringLiteral("it holds more than the archive states");
            return -1;
        }
        if (n == 0) {
            m_done = true;
            // The end came before the stated size was reached. Without this check a shortened part
            // could pass as complete wherever its XML happens to stop cleanly.
            if (m_got != m_size) {
                m_fault = QStringLiteral("it ends early");
                return -1;
            }
        }
        return n;
    }

    // Drops the bytes of a run without '<' or '>' beyond kMaxRun, from the
    // first point after it that ends no character and no entity reference.
    qint64 filter(char* data, qint64 n)
    {
        // The kept bytes are moved forward within the same buffer; out cannot pass i, so nothing
        // unread is overwritten. The state of the run lives in members because a run may span many
        // reads.
        qint64 out = 0;
        for (qint64 i = 0; i < n; ++i) {
            const uchar b = uchar(data[i]);
            if (b == '<' || b == '>') {
                m_run = 0;
                m_dropping = false;
                m_inEntity = false;
                data[out++] = char(b);
                continue;
            }
            if (m_dropping)
                continue;
            // Stops an "&" without a semicolon from holding off the cut for the rest of the run.
            if (m_inEntity && ++m_entity > 64)
                m_inEntity = false;   // no entity reference is that long
            // The cut waits for a byte that starts a character: 0x80 to 0xBF continue a UTF-8
            // sequence, and cutting there would leave half a character. Within an entity such as
            // "&amp;" it waits for the semicolon. A run may thus grow slightly beyond kMaxRun.
            if (++m_run > kMaxRun && !m_inEntity && (b < 0x80 || b >= 0xC0)) {
                m_dropping = true;
                continue;
            }
            if (b == '&') {
                m_inEntity = true;
                m_entity = 0;
            } else if (b == ';') {
                m_inEntity = false;
            }
            data[out++] = char(b);
        }
        return out;
    }

    zip_file_t* m_file;
    qint64 m_size;
    // Bytes as inflated, counted before the filter drops any, so that the comparison with the
    // stated size stays exact.
    qint64 m_got = 0;
    bool m_done = false;
    QString m_fault;
    // Bytes since the last '<' or '>'; either one resets it and ends the dropping.
    qint64 m_run = 0;
    bool m_dropping = false;
    bool m_inEntity = false;
    int m_entity = 0;
};

// Links the style number on a cell to a date format code in two steps, so that styles with the
// same code share one entry.
struct CXlsxReader::Styles
{
    std::vector<int> xfDateFormat;   // by cell style index: index into dateFormats, or -1
    QStringList dateFormats;
};

CXlsxReader::CXlsxReader(const XlsxLimits& limits) : m_limits(limits) {}

CXlsxReader::~CXlsxReader() = default;

// Returns false so that a method can record its message and leave in one statement. Methods that
// return a pointer call it and then return null themselves.
bool CXlsxReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

// Forgets everything learnt from the workbook, including which parts were counted towards the
// total size. m_error and m_reason are left alone; Open and OpenData clear them separately.
void CXlsxReader::Close()
{
    m_zip.reset();
    m_sheets.clear();
    m_sharedStringsPart.clear();
    m_stylesPart.clear();
    m_date1904 = false;
    m_fullCalcOnLoad = false;
    m_styles.reset();
    m_sharedIndex.clear();
    m_sharedText.clear();
    m_sharedCut.clear();
    m_countedParts.clear();
    m_bytesRead = 0;
    m_merged.clear();
}

namespace {

// The stream names in the directory of a compound file, its sectors followed
// through the allocation table (at most a few dozen): an encrypted workbook
// holds "EncryptionInfo" and "EncryptedPackage".
QString compoundStreamNames(QFile& file, const QByteArray& head)
{
    // The header takes 512 bytes, and the reads at fixed offsets below rely on all of them being
    // there.
    if (head.size() < 512)
        return QString();
    // The sector size as a power of two. The range check keeps it between 512 and 65536 bytes,
    // which also bounds the shifts and the reads that follow.
    const int shift = qFromLittleEndian<quint16>(head.constData() + 0x1E);
    if (shift < 9 || shift > 16)
        return QString();
    const qint64 sectorSize = qint64(1) << shift;
    auto readSector = [&](quint32 sector) {
        // Sector 0 begins after the header, which fills one sector's place: with a shift of 9,
        // sector 0 is at byte 512 and sector 1 at 1024. A failed seek gives no bytes.
        return file.seek((qint64(sector) + 1) << shift) ? file.read(sectorSize) : QByteArray();
    };
    // The allocation table's entry for a sector: its sectors are listed in
    // the header (the first 109, enough for the directory of a small file).
    const qint64 perSector = sectorSize / 4;
    QHash<quint32, QByteArray> tables;
    auto next = [&](quint32 sector) -> quint32 {
        // With 512-byte sectors a table sector holds 128 entries, so sector 300 is found in table
        // 2 at entry 44, byte 176. The limit of 109 also keeps the header read below within the
        // 512 bytes: the last entry starts at byte 508.
        const quint32 k = quint32(sector / perSector);
        if (k >= 109)
            return 0xFFFFFFFE;
        if (!tables.contains(k)) {
            const quint32 where = qFromLittleEndian<quint32>(head.constData() + 0x4C + 4 * k);
            // Numbers from 0xFFFFFFFA up are markers and not sectors. An empty table is stored for
            // them, and the lookup then yields 0xFFFFFFFE, the end of a chain.
            tables.insert(k, where < 0xFFFFFFFA ? readSector(where) : QByteArray());
        }
        const QByteArray& table = tables[k];
        const qint64 at = (sector % perSector) * 4;
        return at + 4 <= table.size() ? qFromLittleEndian<quint32>(table.constData() + at) : 0xFFFFFFFE;
    };
    QString names;
    quint32 sector = qFromLittleEndian<quint32>(head.constData() + 0x30);
    // A damaged chain may lead back to itself, so the number of steps is limited as well as the
    // sector number.
    for (int count = 0; count < 64 && sector < 0xFFFFFFFA; ++count) {
        const QByteArray dir = readSector(sector);
        // Directory entries hold their names in UTF-16, so the sector is decoded as a whole and
        // the other fields come out as meaningless characters. That is enough for the caller,
        // which only searches for two names.
        names += QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData()), dir.size() / 2);
        sector = next(sector);
    }
    return names;
}

// Whether two entries of the archive claim the same bytes: each entry's
// local header and compressed data, as its central directory record gives
// them, must lie apart from every other entry's, or the same compressed
// stream is inflated once for each. read(offset, length) gives the file's
// bytes; an archive whose directory cannot be found here is left to libzip.
bool entriesOverlap(const std::function<QByteArray(qint64, qint64)>& read, qint64 size)
{
    // The end record has 22 fixed bytes and a comment of at most 65535, so it must start within
    // this distance of the file's end.
    constexpr qint64 kTail = 22 + 65535;
    const qint64 tailStart = std::max<qint64>(0, size - kTail);
    const QByteArray tail = read(tailStart, size - tailStart);
    const qsizetype eocd = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > tail.size())
        return false;
    // The record gives the number of entries at byte 10, the directory's size at 12 and its start
    // at 16.
    const uchar* e = reinterpret_cast<const uchar*>(tail.constData()) + eocd;
    qint64 count = qFromLittleEndian<quint16>(e + 10);
    qint64 dirSize = qFromLittleEndian<quint32>(e + 12);
    qint64 dirStart = qFromLittleEndian<quint32>(e + 16);
    // A zip64 archive keeps the directory's place in its own record.
    if (eocd >= 20 && tail.mid(eocd - 20, 4) == QByteArrayView("PK\x06\x07", 4)) {
        // The zip64 locator takes the 20 bytes before the end record and holds the position of the
        // zip64 record at its byte 8. A position with the top bit set turns negative in the cast
        // and is refused by the range test.
        const qint64 at = qint64(qFromLittleEndian<quint64>(e - 20 + 8));
        const QByteArray z = at >= 0 && at < size ? read(at, 56) : QByteArray();
        if (z.size() == 56 && z.startsWith(QByteArrayView("PK\x06\x06", 4))) {
            const uchar* p = reinterpret_cast<const uchar*>(z.constData());
            count = qint64(qFromLittleEndian<quint64>(p + 32));
            dirSize = qint64(qFromLittleEndian<quint64>(p + 40));
            dirStart = qint64(qFromLittleEndian<quint64>(p + 48));
        }
    }
    // Written with a subtraction because dirStart + dirSize could overflow with values from a
    // zip64 record.
    if (dirStart < 0 || dirSize < 0 || dirSize > size || dirStart > size - dirSize)
        return false;
    const QByteArray dir = read(dirStart, dirSize);
    std::vector<std::pair<qint64, qint64>> ranges;   // [first, end) of each entry
    const uchar* d = reinterpret_cast<const uchar*>(dir.constData());
    // The entry count comes from the file and is not relied on alone: the walk also ends where
    // fewer than the 46 fixed bytes of a record remain, or where the signature does not match.
    for (qint64 at = 0, n = 0; n < count && at + 46 <= dir.size(); ++n) {
        if (qFromLittleEndian<quint32>(d + at) != 0x02014b50)
            break;
        qint64 packed = qFromLittleEndian<quint32>(d + at + 20);
        const qint64 unpacked = qFromLittleEndian<quint32>(d + at + 24);
        const qint64 nameLength = qFromLittleEndian<quint16>(d + at + 28);
        const qint64 extraLength = qFromLittleEndian<quint16>(d + at + 30);
        const qint64 commentLength = qFromLittleEndian<quint16>(d + at + 32);
        qint64 offset = qFromLittleEndian<quint32>(d + at + 42);
        // Values too large for their field are in the zip64 extra field, in this order.
        for (qint64 x = at + 46 + nameLength; x + 4 <= std::min<qint64>(dir.size(), at + 46 + nameLength + extraLength);) {
            const quint16 id = qFromLittleEndian<quint16>(d + x);
            const qint64 length = qFromLittleEndian<quint16>(d + x + 2);
            if (id == 0x0001) {
                qint64 field = x + 4;
                // Takes the next eight bytes of the extra field. If they are missing, the value
                // keeps what the record's own 32-bit field gave.
                auto next = [&](qint64* value) {
                    if (field + 8 <= std::min<qint64>(dir.size(), x + 4 + length)) {
                        *value = qint64(qFromLittleEndian<quint64>(d + field));
                        field += 8;
                    }
                };
                qint64 ignored = 0;
                // The extra field holds only those values whose 32-bit field is full of ones, one
                // after another. The unpacked size is not needed here, but it must be stepped over
                // or the packed size would be read from its place.
                if (unpacked == 0xFFFFFFFF)
                    next(&ignored);
                if (packed == 0xFFFFFFFF)
                    next(&packed);
                if (offset == 0xFFFFFFFF)
                    next(&offset);
                break;
            }
            x += 4 + length;
        }
        // The local header takes at least its 30 fixed bytes.
        if (offset >= 0 && packed >= 0 && offset <= size)
            ranges.emplace_back(offset, offset + 30 + std::min(packed, size));
        at += 46 + nameLength + extraLength + commentLength;
    }
    // After sorting by start, comparing neighbours is enough: if a range reaches into any later
    // one, it also reaches into the next, which starts no later. [0, 130) and [100, 200) overlap
    // because 100 is below 130.
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second)
            return true;
    }
    return false;
}

}  // namespace

// Gives a reason that Open can put after "is not a workbook:". An empty result means that no known
// kind was recognised or the file could not be read, and Open then uses libzip's own message.
QString CXlsxReader::DescribeNonWorkbook(const QString& path)
{
    // Only a file: a pipe or a device is not opened.
    const int fd = OpenFileForReading(path);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Once opened, the QFile closes the descriptor itself. When its open fails, the descriptor
        // still belongs to this method and must be closed here.
        if (fd >= 0)
            ::close(fd);
        return QString();
    }
    const QByteArray head = file.read(512);
    if (head.startsWith(QByteArrayView(kCompoundMagic, 8))) {
        QString names = compoundStreamNames(file, head);
        // Directory sectors may lie further on: look at the file's first megabyte too.
        if (!names.contains(u"EncryptionInfo") && file.seek(0)) {
            const QByteArray start = file.read(1 << 20);
            const QString wanted = QStringLiteral("EncryptionInfo");
            // The directory stores the name in UTF-16, so the search is for its two-byte
            // characters and not for plain ASCII.
            if (start.contains(QByteArrayView(reinterpret_cast<const char*>(wanted.utf16()), wanted.size() * 2)))
                names += wanted;
        }
        if (names.contains(u"EncryptedPackage") || names.contains(u"EncryptionInfo"))
            return QStringLiteral("the workbook is encrypted (protected with a password to open it). Save it "
                                  "without a password in the spreadsheet program and import it again.");
        return QStringLiteral("the file is an older binary file (such as an Excel 97-2003 workbook, .xls), not an "
                              ".xlsx workbook. Save it as an Excel Workbook (.xlsx) in the spreadsheet program and "
                              "import it again.");
    }
    if (head.isEmpty())
        return QStringLiteral("the file is empty.");
    // Judged by the first 512 bytes at most: a zero byte or a control character other than tab,
    // line feed, carriage return and form feed means that this is no text. UTF-16 text in Latin
    // letters has zero bytes and so is not called text.
    bool text = true;
    for (char c : head) {
        const uchar u = uchar(c);
        if (u == 0 || (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f'))
            text = false;
    }
    if (text)
        return QStringLiteral("the file is a text file (such as a CSV file with the extension .xlsx), not a "
                              "workbook. Open it in a spreadsheet program, save it as an Excel Workbook (.xlsx) and "
                              "import it again.");
    return QString();
}

// Keeps two wordings of one failure: the message is a full sentence about the file, the reason is
// the bare cause for a caller that names the file itself.
bool CXlsxReader::failOpen(const QString& message, const QString& reason)
{
    m_reason = reason;
    return fail(message);
}

bool CXlsxReader::Open(const QString& path)
{
    // Comes first so that a failed Open leaves no earlier workbook behind; later reads then report
    // that none is open.
    Close();
    m_error.clear();
    m_reason.clear();
    if (!PathIsThere(path))
        return fail(QStringLiteral("The file '%1' does not exist.").arg(path));
    // Only a regular file is opened, without waiting on a pipe; libzip reads
    // the descriptor that was checked.
    QString why;
    const int fd = OpenFileForReading(path, &why);
    if (fd < 0) {
        // The reason follows a colon in the message, so its first letter is made small.
        const QString reason = why.left(1).toLower() + why.mid(1);
        return failOpen(QStringLiteral("'%1' cannot be read: %2").arg(path, reason), reason);
    }
    struct stat st;
    const qint64 fileSize = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    auto archive = std::make_unique<Archive>();
    // Has to run before libzip is given the descriptor, which must not be used here once
    // zip_fdopen succeeds. pread does not move the file position, so libzip finds the descriptor
    // as it was opened.
    archive->overlap = entriesOverlap(
        [fd](qint64 offset, qint64 length) {
            QByteArray bytes(length, Qt::Uninitialized);
            const ssize_t n = ::pread(fd, bytes.data(), size_t(length), off_t(offset));
            // A failed read gives an empty array and a short one only the bytes that came.
            // entriesOverlap checks the sizes it gets back.
            bytes.resize(n < 0 ? 0 : qsizetype(n));
            return bytes;
        },
        fileSize);
    int code = 0;
    // On success libzip owns the descriptor. On failure it still belongs to this method, which is
    // why the branch below closes it.
    archive->zip = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (!archive->zip) {
        ::close(fd);
        const QString kind = DescribeNonWorkbook(path);
        if (!kind.isEmpty())
            return failOpen(QStringLiteral("'%1' is not a workbook: %2").arg(path, kind), kind);
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString zipWhy = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return failOpen(QStringLiteral("'%1' is not a workbook: %2.").arg(path, zipWhy),
                        QStringLiteral("the file is damaged or not a workbook (%1).").arg(zipWhy));
    }
    archive->size = fileSize;
    m_zip = std::move(archive);
    return readSheetListOrSayWhy();
}

bool CXlsxReader::readSheetListOrSayWhy()
{
    if (readSheetList())
        return true;
    // readSheetList sets a reason of its own in some cases. In the others one is made from
    // m_error, with its first letter made small because it follows a colon.
    if (m_reason.isEmpty())
        m_reason = QStringLiteral("the workbook is damaged: ") + m_error.left(1).toLower() + m_error.mid(1);
    return false;
}

bool CXlsxReader::OpenData(const QByteArray& bytes)
{
    Close();
    m_error.clear();
    m_reason.clear();
    auto archive = std::make_unique<Archive>();
    // libzip reads straight from this buffer and neither copies nor frees it, so the bytes are
    // held in the Archive, beside the handle that uses them.
    archive->bytes = bytes;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(archive->bytes.constData(),
                                                 zip_uint64_t(archive->bytes.size()), 0, &err);
    archive->size = bytes.size();
    archive->overlap = entriesOverlap(
        [&bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); }, bytes.size());
    if (src)
        archive->zip = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!archive->zip) {
        // The text is copied before zip_error_fini, which may free it. If the source could not be
        // created, the zip handle is null too and this branch serves both failures.
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        // zip_open_from_source takes over the source only when it succeeds, so after a failure it
        // is freed here.
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        return failOpen(QStringLiteral("The data are not a workbook: %1.").arg(why),
                        QStringLiteral("the data are damaged or not a workbook (%1).").arg(why));
    }
    zip_error_fini(&err);
    m_zip = std::move(archive);
    return readSheetListOrSayWhy();
}

std::unique_ptr<CXlsxReader::PartDevice> CXlsxReader::openPart(const QString& name, bool required, qint64 maxSize)
{
    // A negative maxSize stands for the general limit; reads of a worksheet pass their own.
    if (maxSize < 0)
        maxSize = m_limits.maxPartSize;
    zip_t* z = m_zip->zip;
    const QByteArray key = name.toUtf8();
    zip_int64_t index = zip_name_locate(z, key.constData(), 0);
    // The exact name is tried first. Ignoring case is only the second choice, for archives whose
    // entries are spelled differently from the relationships.
    if (index < 0)
        index = zip_name_locate(z, key.constData(), ZIP_FL_NOCASE);
    // A missing optional part returns null and leaves m_error untouched, while a refused one sets
    // it. Callers tell the two apart by m_error, so it must be empty before they call.
    if (index < 0) {
        if (required)
            fail(QStringLiteral("The workbook has no part '%1'.").arg(name));
        return nullptr;
    }

    zip_stat_t st;
    zip_stat_init(&st);
    // Both sizes are needed for the limits below, so a part that does not state them is refused
    // before anything is inflated.
    if (zip_stat_index(z, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || !(st.valid & ZIP_STAT_COMP_SIZE)) {
        fail(QStringLiteral("The workbook part '%1' cannot be read.").arg(name));
        return nullptr;
    }
    const qint64 size = qint64(st.size);
    const qint64 packed = qint64(st.comp_size);
    // A part opened again, as when a sheet is read twice, counts only once towards the total.
    // Otherwise repeated reads of a valid workbook would run into maxTotalSize.
    const bool counted = std::find(m_countedParts.begin(), m_countedParts.end(), name) != m_countedParts.end();
    if (st.size > zip_uint64_t(maxSize) || (!counted && size + m_bytesRead > m_limits.maxTotalSize)) {
        fail(QStringLiteral("The workbook part '%1' is too large.").arg(name));
        return nullptr;
    }
    // The ratio is tested only above ratioFloor, as small parts may compress very well. A packed
    // size of zero is caught first, so the division cannot fail.
    if (size > m_limits.ratioFloor && (packed <= 0 || size / packed > m_limits.maxRatio)) {
        fail(QStringLiteral("The workbook part '%1' is compressed beyond any real workbook.").arg(name));
        return nullptr;
    }
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f) {
        fail(QStringLiteral("The workbook part '%1' cannot be read: %2.").arg(name, QString::fromUtf8(zip_strerror(z))));
        return nullptr;
    }
    if (!counted) {
        m_countedParts.push_back(name);
        m_bytesRead += size;
    }
    return std::make_unique<PartDevice>(f, size);
}

// The device's own fault goes first: when the data break off, the XML reader merely reports the
// consequence, such as an early end of the document.
bool CXlsxReader::partFault(const PartDevice& device, const QString& what, const QString& fault)
{
    if (!device.Fault().isEmpty())
        return fail(QStringLiteral("%1 is damaged: %2.").arg(what, device.Fault()));
    return fail(QStringLiteral("%1 is damaged: %2.").arg(what, fault));
}

bool CXlsxReader::readSheetList()
{
    const zip_int64_t entries = zip_get_num_entries(m_zip->zip, 0);
    if (entries < 0 || entries > m_limits.maxEntries) {
        m_reason = QStringLiteral("the workbook holds too many parts (%1; a workbook has at most %2).")
                       .arg(entries)
                       .arg(m_limits.maxEntries);
        return fail(QStringLiteral("The workbook holds too many parts."));
    }
    // Every part's compressed data lies in the file apart from the others':
    // parts that share their data would inflate the same bytes again and again.
    if (m_zip->overlap) {
        m_reason = QStringLiteral("the workbook is damaged: its parts overlap (two of them claim the same "
                                  "compressed data).");
        return fail(QStringLiteral("The workbook is damaged: its parts overlap."));
    }

    // The package's relationships name the workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // Without this part, or without an officeDocument relationship in it, the usual name set above
    // is kept. An error here means that the part exists but was refused, so the open fails.
    if (auto part = openPart(QStringLiteral("_rels/.rels"), false)) {
        QXmlStreamReader r(part.get());
        for (const Relationship& rel : parseRelationships(r, QString())) {
            if (rel.type.endsWith(u"/officeDocument")) {
                workbookPart = rel.target;
                break;
            }
        }
    } else if (!m_error.isEmpty()) {
        return false;
    }

    QList<Relationship> rels;
    if (auto part = openPart(relsPartOf(workbookPart), false)) {
        QXmlStreamReader r(part.get());
        rels = parseRelationships(r, workbookPart);
    } else if (!m_error.isEmpty()) {
        return false;
    }
    for (const Relationship& rel : rels) {
        if (rel.type.endsWith(u"/sharedStrings"))
            m_sharedStringsPart = rel.target;
        else if (rel.type.endsWith(u"/styles"))
            m_stylesPart = rel.target;
    }

    auto part = openPart(workbookPart, true);
    if (!part)
        return false;
    QXmlStreamReader r(part.get());
    bool inSheets = false;
    while (!r.atEnd()) {
        r.readNext();
        // Both settings are XML booleans, which may be written "1" or "true". An absent attribute
        // gives false.
        if (r.isStartElement() && r.name() == u"workbookPr") {
            const QStringView v = r.attributes().value(QLatin1String("date1904"));
            m_date1904 = v == u"1" || v == u"true";
        } else if (r.isStartElement() && r.name() == u"calcPr") {
            const QStringView v = r.attributes().value(QLatin1String("fullCalcOnLoad"));
            m_fullCalcOnLoad = v == u"1" || v == u"true";
        } else if (r.isStartElement() && r.name() == u"sheets") {
            inSheets = true;
        } else if (r.isEndElement() && r.name() == u"sheets") {
            inSheets = false;
        } else if (inSheets && r.isStartElement() && r.name() == u"sheet" && m_sheets.size() < kMaxRelationships) {
            QString id;
            for (const QXmlStreamAttribute& a : r.attributes()) {
                // The relationship id is known by having a namespace, whatever prefix the file
                // uses for it. A plain "id" attribute has none and is passed over.
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            }
            // Starts as no worksheet and without a part. It stays that way when no relationship
            // has its id, and chart sheets are listed but not marked as worksheets.
            Sheet sheet{r.attributes().value(QLatin1String("name")).toString(), QString(), false};
            for (const Relationship& rel : rels) {
                if (rel.id == id) {
                    sheet.part = rel.target;
                    sheet.worksheet = rel.type.endsWith(u"/worksheet");
                    break;
                }
            }
            m_sheets.append(sheet);
        }
    }
    // Checked together because a fault in the stream and a fault in the XML can each occur without
    // the other.
    if (r.hasError() || !part->Fault().isEmpty())
        return partFault(*part, QStringLiteral("The workbook part '%1'").arg(workbookPart), xmlFault(r));
    return true;
}

// Keeps the order of the workbook and leaves out sheets of other kinds, which the read methods
// would not find either.
QStringList CXlsxReader::WorksheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets) {
        if (s.worksheet)
            names.append(s.name);
    }
    return names;
}

bool CXlsxReader::loadStyles()
{
    // The styles are kept until Close, so several sheets of one workbook share them.
    if (m_styles)
        return true;
    m_styles = std::make_unique<Styles>();
    if (m_stylesPart.isEmpty())
        return true;
    auto part = openPart(m_stylesPart, false);
    // A styles part that is named but absent leaves m_error empty and counts as success: the cells
    // then have no date formats.
    if (!part)
        return m_error.isEmpty();
    // A workbook has at most 64000 cell styles and a few hundred formats.
    constexpr qsizetype kMaxStyles = 65536;
    constexpr qsizetype kMaxFormats = 4096;
    QHash<int, QString> custom;
    QXmlStreamReader r(part.get());
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        // <xf> elements occur in other lists of this part too. Only those in cellXfs are numbered
        // by the s attribute of a cell.
        if (r.isEndElement() && r.name() == u"cellXfs")
            inCellXfs = false;
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"numFmt" && custom.size() < kMaxFormats) {
            custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                          a.value(QLatin1String("formatCode")).left(1024).toString());
        } else if (r.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && r.name() == u"xf" && qsizetype(m_styles->xfDateFormat.size()) < kMaxStyles) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            // Relies on the number formats standing before cellXfs in the part, as the format
            // orders them, so that custom codes are known by now.
            const QString code = custom.contains(id) ? custom.value(id) : builtinDateFormat(id);
            std::vector<FormatToken> tokens;
            int format = -1;
            // The tokens serve only as a test for a date or time here; formatSerialDate splits the
            // code again for each cell it shows.
            if (!code.isEmpty() && tokeniseFormat(code, &tokens)) {
                format = int(m_styles->dateFormats.indexOf(code));
                if (format < 0) {
                    format = int(m_styles->dateFormats.size());
                    m_styles->dateFormats.append(code);
                }
            }
            // Added for each style counted, dates or not, so that positions match the cells' style
            // numbers. Styles with format ids 0, 14 and 14 give -1, 0, 0 and a single entry in
            // dateFormats.
            m_styles->xfDateFormat.push_back(format);
        }
    }
    if (r.hasError() || !part->Fault().isEmpty())
        return partFault(*part, QStringLiteral("The workbook part '%1'").arg(m_stylesPart), xmlFault(r));
    return true;
}

// The unpacked size that the archive states, found with the same two lookups as in openPart, or -1
// when the part is missing or states none. Nothing is inflated for it.
qint64 CXlsxReader::partSize(const QString& name) const
{
    const QByteArray key = name.toUtf8();
    zip_int64_t index = zip_name_locate(m_zip->zip, key.constData(), 0);
    if (index < 0)
        index = zip_name_locate(m_zip->zip, key.constData(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(m_zip->zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(st.size);
}

bool CXlsxReader::loadSharedStrings(std::vector<quint32> wanted, bool all)
{
    m_sharedIndex.clear();
    m_sharedText.clear();
    m_sharedCut.clear();
    // The part is walked once from front to back, so the wanted numbers must ascend without
    // repeats: {5, 2, 5} becomes {2, 5}.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (m_sharedStringsPart.isEmpty() || (wanted.empty() && !all))
        return true;
    auto part = openPart(m_sharedStringsPart, true);
    if (!part)
        return false;
    QXmlStreamReader r(part.get());
    quint32 index = 0;
    size_t next = 0;
    qint64 kept = 0;
    // Stops after the last wanted string, so the rest of a large part is not inflated.
    while (!r.atEnd() && (all || next < wanted.size())) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"si")
            continue;
        // When all strings are kept, wanted may be empty; the order of this test keeps
        // wanted[next] from being read then.
        if (all || index == wanted[next]) {
            bool cut = false;
            QString text = readStringItem(r, &cut);
            // Beyond the bound, a string is kept as cut to nothing.
            if (kept + text.size() > m_limits.maxSharedText) {
                text.clear();
                cut = true;
            }
            kept += text.size();
            m_sharedIndex.push_back(index);
            m_sharedText.push_back(text);
            m_sharedCut.push_back(cut);
            ++next;
        } else {
            // Passes over the item without building its text. The count below still has to
            // advance, as cells refer to strings by their place in the part.
            r.skipCurrentElement();
        }
        ++index;
    }
    if (r.hasError() || !part->Fault().isEmpty())
        return partFault(*part, QStringLiteral("The workbook part '%1'").arg(m_sharedStringsPart), xmlFault(r));
    return true;
}

QString CXlsxReader::sharedString(qint64 index, bool* cut) const
{
    if (index < 0 || index > qint64(0xFFFFFFFF))
        return QString();
    // loadSharedStrings stores the numbers in ascending order, which this binary search needs. A
    // string that was not loaded gives empty text, and toCell then yields no cell.
    const auto it = std::lower_bound(m_sharedIndex.begin(), m_sharedIndex.end(), quint32(index));
    if (it == m_sharedIndex.end() || *it != quint32(index))
        return QString();
    const size_t i = size_t(it - m_sharedIndex.begin());
    // Only sets the flag and does not clear it, so a cut noted earlier for the cell survives.
    if (m_sharedCut[i])
        *cut = true;
    return m_sharedText[i];
}

bool CXlsxReader::ParseCellReference(QStringView ref, int* row, int* column)
{
    return ParseXlsxCellReference(ref, row, column);
}

// A cell as the sheet stores it.
struct CXlsxReader::RawCell
{
    int row = 0;
    int column = 0;
    QString type;          // the t attribute
    int style = 0;         // the s attribute
    QString value;         // <v>
    bool hasValue = false;
    // Only whether a formula is present is kept; its text is skipped.
    bool formula = false;  // <f>
    QString inlineText;    // <is>
    bool cut = false;
    bool hiddenRow = false;
    int element = -1;      // the row element it is stored in, counted from 0 as stored
};

// Walks a worksheet's XML and gives the callback each stored cell within rows and columns, in the
// order of the file. A callback that returns false ends the walk, which still counts as success.
// With a source given, that is read instead of the part, and partName and maxSize are not used.
bool CXlsxReader::scanSheet(const QString& partName, const QString& name, int rows, int columns, qint64 maxSize,
                            const std::function<bool(const RawCell&)>& cell, std::vector<XlsxRange>* merged,
                            QIODevice* source)
{
    if (merged)
        merged->clear();
    std::unique_ptr<PartDevice> part;
    // The device is held by this method's scope, declared before the XML reader, so it outlives
    // the reader that pulls from it.
    if (!source) {
        part = openPart(partName, true, maxSize);
        if (!part)
            return false;
        source = part.get();
    }
    QXmlStreamReader r(source);
    int row = -1;
    int element = -1;
    int nextColumn = 0;
    bool inData = false;
    bool hidden = false;
    RawCell c;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) {
            if (r.isEndElement() && r.name() == u"sheetData")
                inData = false;
            continue;
        }
        const QStringView tag = r.name();
        if (tag == u"sheetData") {
            inData = true;
        } else if (!inData && tag == u"mergeCell") {
            // "A2:A4"; a single cell merges nothing.
            constexpr size_t kMaxMerged = 65536;
            XlsxRange m;
            // The merged ranges stand after sheetData in the file, so they are complete only when
            // the walk reaches the end.
            if (merged && merged->size() < kMaxMerged
                && ParseMergedRange(r.attributes().value(QLatin1String("ref")), rows, columns, &m))
                merged->push_back(m);
        } else if (inData && tag == u"row") {
            bool ok = false;
            const int n = r.attributes().value(QLatin1String("r")).toInt(&ok);
            // Row numbers count from 1 in the file and from 0 here. A row without a usable number
            // follows the one before it: after r="5", which gives 4, a row without r becomes 5.
            row = (ok && n >= 1 && n <= 1048576) ? n - 1 : qMin(row + 1, 1048575);
            nextColumn = 0;
            ++element;
            const QStringView h = r.attributes().value(QLatin1String("hidden"));
            hidden = h == u"1" || h == u"true";
        } else if (inData && tag == u"c") {
            const QXmlStreamAttributes a = r.attributes();
            c = RawCell();
            c.row = row < 0 ? 0 : row;
            c.column = nextColumn;
            c.element = element;
            c.hiddenRow = hidden;
            int refRow = 0;
            int refCol = 0;
            // The cell's own reference wins over the place worked out from its row and neighbours.
            // After "C7" a cell without a reference is put in column 3, which is D.
            if (ParseCellReference(a.value(QLatin1String("r")), &refRow, &refCol)) {
                c.row = refRow;
                c.column = refCol;
            }
            nextColumn = qMin(c.column + 1, 16384);
            c.type = a.value(QLatin1String("t")).toString();
            c.style = a.value(QLatin1String("s")).toInt();
            while (!r.atEnd()) {
                r.readNext();
                // The branches below consume their elements with the closing tags, so the first
                // </c> to arrive here is this cell's own.
                if (r.isEndElement() && r.name() == u"c")
                    break;
                if (!r.isStartElement())
                    continue;
                if (r.name() == u"v") {
                    // readText appends, so a second <v> in the same cell replaces the first
                    // instead of being joined to it.
                    c.value.clear();
                    readText(r, &c.value, &c.cut);
                    c.hasValue = true;
                } else if (r.name() == u"is") {
                    c.inlineText = readStringItem(r, &c.cut);
                } else if (r.name() == u"f") {
                    c.formula = true;
                    r.skipCurrentElement();
                } else {
                    r.skipCurrentElement();
                }
            }
            // Cells outside the wanted area are parsed but not given. After a stop the ranges are
            // emptied, as a partial list could pass for the whole.
            if (c.row < rows && c.column < columns && !cell(c)) {
                if (merged)
                    merged->clear();
                return true;
            }
        }
    }
    // A stream fault can be asked for only when the part was opened here. For a source passed in,
    // only faults of the XML are reported.
    if (part && (r.hasError() || !part->Fault().isEmpty()))
        return partFault(*part, QStringLiteral("The worksheet '%1'").arg(name), xmlFault(r));
    if (!part && r.hasError())
        return fail(QStringLiteral("The worksheet '%1' is damaged: %2.").arg(name, xmlFault(r)));
    return true;
}

bool CXlsxReader::ReadWorksheetCells(const QString& name, int rows, int columns,
                                     const std::function<void(const XlsxCell&)>& cell)
{
    // Wraps the callback in one that does not stop, and reads under maxPartSize instead of the
    // limit for streamed parts.
    return ReadWorksheetCellsWhile(name, rows, columns, [&](const XlsxCell& c) {
        cell(c);
        return true;
    }, false);
}

// Expects a fresh cell in out and returns false for one with nothing to show. The order of the
// tests matters: each branch relies on the earlier ones having taken their cases.
bool CXlsxReader::toCell(const RawCell& c, XlsxCell* out) const
{
    out->row = c.row;
    out->column = c.column;
    out->cut = c.cut;
    out->formula = c.formula;
    out->hiddenRow = c.hiddenRow;
    // Tested before the value, because such a cell keeps its text in <is> and has no <v>.
    if (c.type == u"inlineStr") {
        out->text = c.inlineText;
    } else if (!c.hasValue || (c.formula && c.type != u"str" && c.value.trimmed().isEmpty())) {
        // A formula whose stored result is empty (<v></v>, as a script
        // writes a formula it has not calculated) has no result either.
        if (!c.formula)
            return false;
        out->kind = XlsxCell::FormulaWithoutValue;
    } else if (c.type == u"s") {
        bool isNumber = false;
        const qlonglong index = c.value.trimmed().toLongLong(&isNumber);
        // A value that is no number leaves the text empty, so the cell is left out at the end.
        if (isNumber)
            out->text = sharedString(index, &out->cut);
    } else if (c.type == u"str") {
        out->text = decodeEscapes(c.value);
    } else if (c.type == u"b") {
        out->kind = XlsxCell::Boolean;
        // True is given as "-1" and false as "0". Any stored value other than "0" counts as true.
        out->text = c.value.trimmed() == u"0" ? QStringLiteral("0") : QStringLiteral("-1");
    } else if (c.type == u"e") {
        out->kind = XlsxCell::Error;
        out->text = c.value;
    } else if (c.type == u"d") {
        out->kind = XlsxCell::Date;
        out->text = c.value;
    } else {
        // from_chars ignores the locale, so the point is the decimal sign on any system.
        // Characters outside Latin-1 become question marks, which it refuses.
        const QByteArray latin = c.value.trimmed().toLatin1();
        double number = 0;
        const auto res = std::from_chars(latin.constData(), latin.constData() + latin.size(), number);
        // The whole value must be used up: "12abc" is no number and keeps its stored text.
        if (res.ec == std::errc() && res.ptr == latin.constData() + latin.size() && !latin.isEmpty()) {
            out->kind = XlsxCell::Number;
            out->number = number;
            out->text = WorkbookNumberText(number);
            // A style number outside the table means no date format.
            const int format = c.style >= 0 && size_t(c.style) < m_styles->xfDateFormat.size()
                                   ? m_styles->xfDateFormat[size_t(c.style)]
                                   : -1;
            if (format >= 0) {
                out->kind = XlsxCell::Date;
                const QString date = formatSerialDate(number, m_styles->dateFormats.at(format), m_date1904);
                // A serial that the format cannot show keeps its number as text: -1 in a date
                // style has the kind Date and the text "-1".
                if (!date.isEmpty())
                    out->text = date;
            }
        }
        // Reached with empty text when the value did not parse, or when it parsed to an infinity
        // or NaN, for which WorkbookNumberText gives nothing.
        if (out->text.isEmpty())
            out->text = c.value;
    }
    return !out->text.isEmpty() || out->kind == XlsxCell::FormulaWithoutValue;
}

const CXlsxReader::Sheet* CXlsxReader::prepareSheet(const QString& name, int rows, int columns, qint64 maxSize)
{
    // The first step of each read: it clears the earlier ranges and the error, which openPart's
    // callers rely on to tell a missing part from a refused one.
    m_merged.clear();
    m_error.clear();
    if (!m_zip) {
        fail(QStringLiteral("No workbook is open."));
        return nullptr;
    }
    const Sheet* sheet = nullptr;
    for (const Sheet& s : m_sheets) {
        // The name must match exactly, case included, and the first such sheet is taken. The
        // pointer returned goes into m_sheets and holds until that list changes.
        if (s.worksheet && s.name == name) {
            sheet = &s;
            break;
        }
    }
    if (!sheet) {
        fail(QStringLiteral("The workbook has no worksheet '%1'.").arg(name));
        return nullptr;
    }
    if (!loadStyles())
        return nullptr;
    // A small shared-strings part is kept whole; of a larger one only the
    // strings that the cells read use, found by reading the sheet twice.
    constexpr qint64 kSmallSharedStrings = 2 << 20;
    const qint64 sharedSize = m_sharedStringsPart.isEmpty() ? -1 : partSize(m_sharedStringsPart);
    if (sharedSize >= 0 && sharedSize <= kSmallSharedStrings) {
        if (!loadSharedStrings({}, true))
            return nullptr;
    } else if (!m_sharedStringsPart.isEmpty()) {
        // Also the way when the part's size is unknown. If the part is missing, the read fails
        // only when some cell refers to a shared string, because an empty list loads nothing.
        std::vector<quint32> wanted;
        // Duplicates are dropped each time the list doubles, so a sheet of
        // many distinct indexes costs no more than sorting them once more.
        size_t compactAt = size_t(1) << 20;
        const bool ok = scanSheet(sheet->part, name, rows, columns, maxSize, [&](const RawCell& c) {
            if (c.type != u"s" || !c.hasValue)
                return true;
            bool isNumber = false;
            const qlonglong index = c.value.trimmed().toLongLong(&isNumber);
            if (isNumber && index >= 0 && index <= qlonglong(0xFFFFFFFF))
                wanted.push_back(quint32(index));
            if (wanted.size() >= compactAt) {
                std::sort(wanted.begin(), wanted.end());
                wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
                // With 1048576 numbers of which 1000 differ, the next cleaning stays at 1048576.
                // With 800000 different ones it moves to 1600000, so the sorting is not repeated
                // after every few cells.
                compactAt = std::max(compactAt, 2 * wanted.size());
            }
            return true;
        }, nullptr);
        if (!ok || !loadSharedStrings(std::move(wanted)))
            return nullptr;
    }

    return sheet;
}

bool CXlsxReader::ReadWorksheetCellsWhile(const QString& name, int rows, int columns,
                                          const std::function<bool(const XlsxCell&)>& cell, bool streamed)
{
    // The limit for streamed parts is for callers that do not hold the whole sheet. It applies to
    // the first pass in prepareSheet as well as to this one.
    const qint64 maxSize = streamed ? m_limits.maxStreamedPartSize : m_limits.maxPartSize;
    const Sheet* sheet = prepareSheet(name, rows, columns, maxSize);
    if (!sheet)
        return false;
    const bool ok = scanSheet(sheet->part, name, rows, columns, maxSize, [&](const RawCell& c) {
        XlsxCell out;
        // A cell with nothing to show is passed over and the read goes on. Only the caller's own
        // false stops it, and the method still returns true then.
        return !toCell(c, &out) || cell(out);
    }, &m_merged);
    dropSharedStrings();
    return ok;
}

// Gives cells by ascending row even where the file stores rows out of order. It looks the layout
// over, reads the misplaced rows into memory, then streams the rest and puts the held cells in
// between. False means an error; otherwise outcome tells how it ended. NotFollowed may come after
// cells were given, since some mismatches show only during the last pass.
bool CXlsxReader::ReadWorksheetRowsInOrder(const QString& name, int rows, int columns, qint64 maxRows,
                                           const std::function<bool(const XlsxCell&)>& cell, RowOrder* outcome)
{
    *outcome = RowOrder::Complete;
    const qint64 maxSize = m_limits.maxStreamedPartSize;
    const Sheet* sheet = prepareSheet(name, rows, columns, maxSize);
    if (!sheet)
        return false;
    // Drops the shared strings on each of the many ways out below.
    const auto dropStrings = qScopeGuard([this] { dropSharedStrings(); });
    const QString what = QStringLiteral("The worksheet '%1'").arg(name);
    // Rows read apart are held: they take no more than this.
    constexpr qint64 kMaxHeldBytes = 16 << 20;
    // A sheet small beside its file is inflated once: the quick look and the
    // XML read share its bytes. A part that cannot be read whole is streamed
    // each time, and says what is wrong with it where it did before.
    QByteArray inflated;
    bool kept = false;
    // Held beside what the read builds (about six times the file at most),
    // they keep the import within ten times the file or 64 MB.
    const qint64 keepBound = std::max<qint64>(3 * m_zip->size, 24 << 20);
    // For a file of 1 MB the bound is 24 MB, for one of 20 MB it is 60 MB. A part of unknown size
    // gives -1 and is streamed.
    if (const qint64 size = partSize(sheet->part); size >= 0 && size <= keepBound) {
        auto part = openPart(sheet->part, true, maxSize);
        if (!part)
            return false;
        // The spare byte leaves room for the read that meets the part's end. Fewer bytes than the
        // stated size are accepted, because PartDevice drops overlong runs of text.
        inflated = QByteArray(size + 1, Qt::Uninitialized);   // no room to grow
        qint64 got = 0;
        while (got < inflated.size()) {
            const qint64 n = part->read(inflated.data() + got, inflated.size() - got);
            if (n <= 0)
                break;
            got += n;
        }
        kept = part->Fault().isEmpty() && got <= size;
        inflated.resize(kept ? got : 0);
    }
    // Runs the quick look over the held bytes or a newly opened part. False means that the part
    // could not be opened or its stream broke; a layout that cannot be followed is told in the
    // layout itself.
    auto look = [&](XlsxSheetLayout* layout, const std::vector<int>* capture, QByteArray* captured) {
        if (kept) {
            QBuffer bytes(&inflated);
            bytes.open(QIODevice::ReadOnly);
            ScanSheetLayout(&bytes, rows, columns, maxRows, layout, capture, captured, kMaxHeldBytes);
            return true;
        }
        auto part = openPart(sheet->part, true, maxSize);
        if (!part)
            return false;
        ScanSheetLayout(part.get(), rows, columns, maxRows, layout, capture, captured, kMaxHeldBytes);
        return part->Fault().isEmpty() || partFault(*part, what, QString());
    };
    XlsxSheetLayout layout;
    if (!look(&layout, nullptr, nullptr))
        return false;
    if (!layout.followed) {
        *outcome = RowOrder::NotFollowed;
        return true;
    }

    // Rows stored out of order are read apart first and given at their place.
    std::vector<char> streamed;
    std::vector<std::pair<std::pair<int, int>, XlsxCell>> held;   // (row, element), cell
    if (layout.complete && !layout.InOrder()) {
        // A non-zero entry marks a row element that the last pass gives as it comes; the others go
        // to apart. If rows are stored as 0, 1, 5, 2, 3 and element 2 is the one left out, apart
        // is {2}.
        streamed = AscendingRowElements(layout.rowNumbers);
        std::vector<int> apart;
        for (size_t i = 0; i < streamed.size(); ++i) {
            if (!streamed[i])
                apart.push_back(int(i));
        }
        XlsxSheetLayout again;
        QByteArray rowsApart;
        if (!look(&again, &apart, &rowsApart))
            return false;
        // The second look must find the same rows as the first, since the captured text is matched
        // to elements by their number.
        if (!again.followed || again.rowNumbers != layout.rowNumbers) {
            *outcome = RowOrder::NotFollowed;
            return true;
        }
        // The captured rows are wrapped in the sheet's own root and sheetData tags, so the
        // namespaces declared there still hold and scanSheet can read them like a sheet.
        QByteArray document = layout.rootTag + '<' + layout.sheetDataName + '>' + rowsApart + "</"
                              + layout.sheetDataName + "></" + layout.rootName + '>';
        rowsApart.clear();
        QBuffer source(&document);
        source.open(QIODevice::ReadOnly);
        bool followed = true;
        if (!scanSheet(QString(), name, rows, columns, maxSize, [&](const RawCell& c) {
                // Elements are counted from 0 in the small document, so apart turns them back into
                // their numbers in the sheet: its first row is element 2 in the example above.
                const int element = c.element >= 0 && size_t(c.element) < apart.size() ? apart[size_t(c.element)] : -1;
                if (element < 0 || c.row != layout.rowNumbers[size_t(element)]) {
                    followed = false;
                    return false;
                }
                XlsxCell out;
                if (toCell(c, &out))
                    held.push_back({{c.row, element}, out});
                return true;
            }, nullptr, &source))
            return false;
        if (!followed) {
            *outcome = RowOrder::NotFollowed;
            return true;
        }
        // Sorted by row and then by element. Cells of one element have equal keys, and the stable
        // sort leaves them in their stored order.
        std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // Set from the look before the first cell is given. It is compared with the ranges the last
    // pass finds once that has ended.
    m_merged = layout.complete ? layout.merged : std::vector<XlsxRange>();
    size_t nextHeld = 0;
    // Gives the held cells stored before (row, element) in row order.
    auto giveHeld = [&](std::pair<int, int> before) {
        for (; nextHeld < held.size() && held[nextHeld].first < before; ++nextHeld) {
            if (!cell(held[nextHeld].second))
                return false;
        }
        return true;
    };
    bool stopped = false;
    bool followed = true;
    int lastRow = -1;
    std::vector<XlsxRange> merged;
    QBuffer keptSource(&inflated);
    if (kept)
        keptSource.open(QIODevice::ReadOnly);
    const bool ok = scanSheet(sheet->part, name, rows, columns, maxSize, [&](const RawCell& c) {
        const bool known = c.element >= 0 && size_t(c.element) < layout.rowNumbers.size();
        // The XML read must find the rows the quick look found; past where
        // the look stopped, rows must come in order.
        const bool found = known ? c.row == layout.rowNumbers[size_t(c.element)] : !layout.complete;
        // Checked before anything of this cell is given. Beyond the rows that the look covered,
        // only a row number that does not go down is accepted.
        if (!found || (!layout.complete && c.row < lastRow)) {
            followed = false;
            return false;
        }
        lastRow = c.row;
        // Cells of a row that was read apart are skipped here, because giveHeld gives them at
        // their place.
        if (known && !streamed.empty() && !streamed[size_t(c.element)])
            return true;
        XlsxCell out;
        // Held cells that belong before this position go first, even when this cell has nothing to
        // show. A held row 5 is thus given when the first cell of row 6 arrives.
        if (!giveHeld({c.row, c.element}) || (toCell(c, &out) && !cell(out))) {
            stopped = true;
            return false;
        }
        return true;
    }, &merged, kept ? &keptSource : nullptr);
    if (!ok)
        return false;
    // Stopped must be tested first: scanSheet empties the ranges after a stop, so the comparison
    // below would take it for a mismatch. Held rows beyond the last streamed one are given only at
    // the end, once everything has matched; the INT_MAX key lies above theirs.
    if (stopped)
        *outcome = RowOrder::Stopped;
    else if (!followed || !layout.complete || merged != layout.merged)
        *outcome = RowOrder::NotFollowed;
    else if (!giveHeld({INT_MAX, INT_MAX}))
        *outcome = RowOrder::Stopped;
    return true;
}

// Shared strings can be large and are picked for one sheet's cells, so they are not kept between
// reads. The styles stay loaded.
void CXlsxReader::dropSharedStrings()
{
    m_sharedIndex.clear();
    m_sharedText.clear();
    m_sharedCut.clear();
}

bool CXlsxReader::ReadWorksheet(const QString& name, int rows, int columns,
                                const std::function<void(int, int, const QString&)>& cell)
{
    return ReadWorksheetCells(name, rows, columns, [&](const XlsxCell& c) {
        // A formula without a stored result arrives with empty text and is left out, as this
        // callback has no way to tell its kind.
        if (!c.text.isEmpty())
            cell(c.row, c.column, c.text);
    });
}
