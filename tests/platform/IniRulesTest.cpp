/*
 * Runs one table of INI lines through the classifier twice, as 8-bit bytes and as decoded text,
 * and expects the same kind, name and value both times. Key lines then go into a small file that
 * is read through the loaded object and through the byte index, which must agree. The other tests
 * compare the two readers on line counts and repeated sections, write awkward keys and read them
 * back, and check the escaped quoting on a table of its own.
 */
#include "platform/IniFile.h"
#include "platform/IniIndex.h"
#include "platform/IniRules.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {

// An input line and what the classifier must make of it. For Comment and Other lines the name and
// value are not compared.
struct LineCase
{
    const char* line;  // 8-bit
    int kind;          // IniLine::Kind
    // Blanks around the name and a pair of quotes around it are dropped, but a name that is only a
    // pair of quotes keeps them.
    const char* name;
    // Trimmed like the name but with its quotes kept; the line splits at the first "=", so a later
    // one stays in the value.
    const char* value;
};

// One table of lines, for the rules on bytes, on decoded text, and the two
// readers that use them.
const LineCase kLines[] = {
    {"", IniLine<QStringView>::Comment, "", ""},
    {"; k=v", IniLine<QStringView>::Comment, "", ""},
    {"[Stand0]", IniLine<QStringView>::Section, "Stand0", ""},
    {"[ a b ]", IniLine<QStringView>::Section, " a b ", ""},
    {"[]", IniLine<QStringView>::Section, "", ""},
    {"[open", IniLine<QStringView>::Other, "", ""},
    {"no equals", IniLine<QStringView>::Other, "", ""},
    {"=value", IniLine<QStringView>::Other, "", ""},
    {"key=value", IniLine<QStringView>::Key, "key", "value"},
    {"  key  =  \"v=1\"  ", IniLine<QStringView>::Key, "key", "\"v=1\""},
    {"\"quoted key\"=1", IniLine<QStringView>::Key, "quoted key", "1"},
    {"\"\"=1", IniLine<QStringView>::Key, "\"\"", "1"},
    {"\"k=1", IniLine<QStringView>::Key, "\"k", "1"},
    {"[open=1", IniLine<QStringView>::Key, "[open", "1"},
    {"\xA0k\xA0=\xA0v\xA0", IniLine<QStringView>::Key, "k", "v"},  // a no-break space trims
    {"\x85k=v\x85", IniLine<QStringView>::Key, "\x85k", "v\x85"},  // an ellipsis does not
};

}  // namespace

TEST(IniRules, BytesAndTextAndReadersAgree)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const QByteArray bytes(c.line);
        const IniLine<QByteArrayView> b = ClassifyIniLine(QByteArrayView(bytes));
        // Kept in a variable because the views in t point into it.
        const QString decoded = DecodeAnsi(bytes);
        const IniLine<QStringView> t = ClassifyIniLine(QStringView(decoded));
        // The kinds are compared as int because the byte and text forms of IniLine are separate
        // types, each with its own enum.
        EXPECT_EQ(int(b.kind), c.kind);
        EXPECT_EQ(int(t.kind), c.kind);
        if (c.kind == IniLine<QStringView>::Comment || c.kind == IniLine<QStringView>::Other)
            continue;
        EXPECT_EQ(b.name, QByteArrayView(c.name));
        EXPECT_EQ(t.name, DecodeAnsi(c.name));
        EXPECT_EQ(b.value, QByteArrayView(c.value));
        EXPECT_EQ(t.value, DecodeAnsi(c.value));
        // Sections are done here; only keys can be looked up by the readers.
        if (c.kind != IniLine<QStringView>::Key)
            continue;
        // The object and the byte index read the key back the same.
        const QByteArray file = "[S]\n" + bytes + "\n";
        CIniFile ini;
        ini.LoadText(DecodeAnsi(file));
        const CIniIndex index{QByteArrayView(file)};
        QByteArrayView fromIndex;
        // The classifier leaves quotes on a value and the readers take them off: for the line with
        // "v=1" in quotes, both must give v=1 without them.
        const bool found = index.Value(index.Find("S"), c.name, &fromIndex);
        EXPECT_TRUE(found);
        EXPECT_EQ(ini.GetString("S", DecodeAnsi(c.name), true),
                  DecodeAnsi(IniUnquoted(QByteArrayView(c.value)).toByteArray()));
        EXPECT_EQ(fromIndex, IniUnquoted(QByteArrayView(c.value)));
    }
}

// The index counts lines as the text's lines are split, and finds a section
// named again, also in a long text.
TEST(IniRules, IndexCountsLinesAndFindsSections)
{
    // Every seventh line, from the first, is a section: 429 of the 3000. The others hold "[x]"
    // after a value, which must not pass for a section, and end in CR LF where the sections end in
    // LF.
    QByteArray longText;
    for (int i = 0; i < 3000; ++i)
        longText += i % 7 ? "key=value [x]\r\n" : "[S]\n";
    const QByteArray texts[] = {"", "a", "a\n", "\n\n", "[S]\r\nk=1\r\n[T]\nk=2\n[S]\nj=3", "x\r", longText};
    for (const QByteArray& text : texts) {
        // Cut to 40 bytes because the long text runs to some 40000.
        SCOPED_TRACE(text.left(40).toStdString());
        const CIniIndex index{QByteArrayView(text)};
        EXPECT_EQ(index.LineCount(), SplitTextLines(DecodeAnsi(text)).size());
        CIniFile ini;
        ini.LoadText(DecodeAnsi(text));
        for (const char* key : {"k", "j"}) {
            QByteArrayView v;
            // The result is not checked: where the key is missing, v stays empty and must equal
            // what GetString gives for a missing key. In the text with two [S] blocks, "j" is only
            // in the second.
            index.Value(index.Find("S"), key, &v);
            EXPECT_EQ(DecodeAnsi(v), ini.GetString(QStringLiteral("S"), QString::fromLatin1(key), true));
        }
    }
}

// A key the reader would change is written in quotes and reads back whole.
TEST(IniRules, WrittenKeysReadBack)
{
    // Apart from "plain", these need care: written bare, " lead" would come back as "lead", and
    // ";semi" would turn its line into a comment.
    const char16_t* keys[] = {u"plain", u" lead", u"trail ", u";semi", u"[br", u"\"q\"", u"a\"b"};
    for (const char16_t* k : keys) {
        const QString key = QString::fromUtf16(k);
        QString text;
        AppendIniSection(&text, u"S");
        AppendIniKey(&text, key, u"v", true);
        CIniFile ini;
        ini.LoadText(text);
        // The lookup uses the original key, so a key altered on the way would not find "v".
        EXPECT_EQ(ini.GetString("S", key, true), "v") << text.toStdString();
    }
}

// The settings file's quoting: the line trimmed, a section up to the last
// "]", a key and a text in quotes with backslash escapes or a "dword:"
// number, blanks around "="; every other line is none of these.
TEST(IniRules, EscapedQuotingReadsTheSettingsLines)
{
    // Unlike in LineCase, the name and value here are what remains after unescaping.
    struct Case
    {
        const char16_t* line;
        int kind;  // IniLine::Kind
        const char16_t* name;
        const char16_t* value;
        // Set for the "dword:" form, whose value is the text after that prefix, as in "-12", and
        // may be empty.
        bool number;
    };
    // An escaped quote does not close a text, so a key that ends in one leaves its line Other. An
    // escape without a meaning of its own gives the bare character, "\x" giving "x", and text
    // after the closing quote is ignored.
    const Case cases[] = {
        {u"  ", IniLine<QStringView>::Comment, u"", u"", false},
        {u" ;\"k\"=\"v\"", IniLine<QStringView>::Comment, u"", u"", false},
        {u"  [a\\b] junk ] ", IniLine<QStringView>::Section, u"a\\b] junk ", u"", false},
        {u"[]", IniLine<QStringView>::Section, u"", u"", false},
        {u"[open", IniLine<QStringView>::Other, u"", u"", false},
        {u"k=\"v\"", IniLine<QStringView>::Other, u"", u"", false},
        {u"\"k\"\"v\"", IniLine<QStringView>::Other, u"", u"", false},
        {u"\"k\"=v", IniLine<QStringView>::Other, u"", u"", false},
        {u"\"k\"=\"open", IniLine<QStringView>::Other, u"", u"", false},
        {u"\"k\\\"", IniLine<QStringView>::Other, u"", u"", false},
        {u" \"Entry\" =\t\"a \\\"b\\\" \\\\ \\n\\r\\t\\x\" rest", IniLine<QStringView>::Key,
         u"Entry", u"a \"b\" \\ \n\r\tx", false},
        {u"\"\"=\"\"", IniLine<QStringView>::Key, u"", u"", false},
        {u"\"n\"=dword:-12", IniLine<QStringView>::Key, u"n", u"-12", true},
        {u"\"n\" = dword:", IniLine<QStringView>::Key, u"n", u"", true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.line);
        SCOPED_TRACE(text.toStdString());
        std::vector<IniLine<QStringView>> lines;
        ForEachIniLine(QStringView(text), IniQuoting::Escaped,
                       [&](const IniLine<QStringView>& line) { lines.push_back(line); });
        // Stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(lines.size(), 1u);
        const IniLine<QStringView>& line = lines[0];
        EXPECT_EQ(int(line.kind), c.kind);
        if (c.kind == IniLine<QStringView>::Comment || c.kind == IniLine<QStringView>::Other)
            continue;
        // Only key names are unescaped; a section name keeps its backslash, as in "a\b] junk ".
        EXPECT_EQ(line.kind == IniLine<QStringView>::Key ? IniUnescaped(line.name)
                                                         : line.name.toString(),
                  QString::fromUtf16(c.name));
        EXPECT_EQ(line.number ? line.value.toString() : IniUnescaped(line.value),
                  QString::fromUtf16(c.value));
        EXPECT_EQ(line.number, c.number);
    }
}
