/*
 * Pins down the text format that CIniFile reads and writes, and the helpers that split delimited
 * text into strings or integers. Most of the CIniFile tests store or load some text and then
 * compare typed reads, the text written back, or both, so a change to parsing that is not matched
 * in writing shows up as a failed round trip. Files go to temporary folders, where failed loads
 * and saves, line ends and memory use are checked. The split tests run small tables of input
 * against the expected pieces and counts.
 */
#include "platform/IniFile.h"

#include "TestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CIniFile loaded(const char* text)
{
    CIniFile ini;
    ini.LoadText(QString::fromLatin1(text));
    return ini;
}

}  // namespace

TEST(IniFile, LoadRules)
{
    // Keys before the first section, and those after the empty header "[]", belong to no section
    // and are dropped. A header must start in the first column and end its line, so " [Bad]" and
    // "[Bad] x" open nothing.
    const CIniFile ini = loaded(
        "early=1\n"
        "[Heading]\r\n"
        "Name = \"Stand 1\" \n"
        "\"Quoted\"=q\n"
        "\"\"=two\n"
        "a=b=c\n"
        ";c=comment\n"
        " ;d=not a comment\n"
        "=nokey\n"
        "noequals\n"
        "k=5 ; note\n"
        "dup=1\n"
        "dup=2\n"
        " [Bad]\n"
        "[Bad] x\n"
        "[]\n"
        "lost=1\n"
        "[Heading]\n"
        "more=yes");
    EXPECT_EQ(ini.GetString("Heading", "early", false), "");
    EXPECT_EQ(ini.GetString("Heading", "Name", false), "\"Stand 1\"");
    // The last argument asks for the surrounding quotes to be removed; blanks outside the quotes
    // are already gone.
    EXPECT_EQ(ini.GetString("Heading", "Name", true), "Stand 1");
    EXPECT_EQ(ini.GetString("Heading", "Quoted", false), "q");
    // Loading strips one pair of quotes from a key, as with Quoted, but a bare pair is kept
    // because stripping it would leave an empty key.
    EXPECT_EQ(ini.GetString("Heading", "\"\"", false), "two");
    EXPECT_EQ(ini.GetString("Heading", "a", false), "b=c");
    EXPECT_EQ(ini.GetString("Heading", ";c", false), "");
    // Only a semicolon in the first column starts a comment. The blank before ;d makes it a key,
    // and ToText must put it in quotes or the next load would skip the line.
    EXPECT_EQ(ini.GetString("Heading", ";d", false), "not a comment");
    EXPECT_EQ(ini.GetString("Heading", "k", false), "5 ; note");
    EXPECT_EQ(ini.GetInt("Heading", "k"), 5);
    EXPECT_EQ(ini.GetString("Heading", "dup", false), "2");
    EXPECT_EQ(ini.GetString("Heading", "more", false), "yes");
    EXPECT_FALSE(ini.HasSection("Bad"));
    EXPECT_FALSE(ini.HasSection(" [Bad]"));
    EXPECT_EQ(ini.GetString("", "lost", false), "");
    // Repeated keys are written twice with the last value; a continued section keeps its place.
    EXPECT_EQ(ini.ToText(),
              "[Heading]\nName=\"Stand 1\"\nQuoted=q\n\"\"=two\na=b=c\n\";d\"=not a comment\n"
              "k=5 ; note\ndup=2\ndup=2\nmore=yes\n\n");
}

TEST(IniFile, NamesAreCaseSensitive)
{
    CIniFile ini;
    ASSERT_TRUE(ini.SetString("S", "Key", "v", false));
    EXPECT_EQ(ini.GetString("s", "Key", false), "");
    EXPECT_EQ(ini.GetString("S", "key", false), "");
    // Empty names are refused on storing, just as loading drops "[]" and "=nokey".
    EXPECT_FALSE(ini.SetString("", "k", "v", false));
    EXPECT_FALSE(ini.SetString("S", "", "v", false));
}

TEST(IniFile, EveryKeyStoredReadsBackAfterSave)
{
    // Written bare, many of these would change on loading: a leading semicolon reads as a comment,
    // a bracket as a header, outer blanks are trimmed, and "q" would lose its quotes.
    const QString keys[] = {
        "plain", ";semi", "[open", "[both]", " lead", "trail ", "\tTab", "nb\u00a0",
        "\"q\"", "\"\"q\"\"", "\"\"\"", "\"\"", "\"", "\"half", "half\"", "in\"side",
        "a]", "sp ace", "x;y", "\u00e9\u20ac",
    };
    CIniFile ini;
    for (const QString& key : keys) {
        ASSERT_TRUE(ini.SetString("S", key, "[" + key + "]", false)) << key.toStdString();
        // The last argument stores the value inside quotes, which keeps its outer blanks through a
        // save and load.
        ASSERT_TRUE(ini.SetString("[S]", key, key, true)) << key.toStdString();
    }
    const QString text = ini.ToText();
    CIniFile back;
    back.LoadText(text);
    for (const QString& key : keys) {
        EXPECT_EQ(back.GetString("S", key, false), "[" + key + "]") << key.toStdString();
        EXPECT_EQ(back.GetString("[S]", key, true), key) << key.toStdString();
    }
    // A second trip changes nothing, so nested quotes do not wear off.
    EXPECT_EQ(back.ToText(), text);

    // What a line cannot hold is refused, and nothing is stored.
    CIniFile refused;
    // A line is split at its first equals sign, so this would read back as key a with value b=v. A
    // line break in a value would likewise start new lines, here a whole section T.
    EXPECT_FALSE(refused.SetString("S", "a=b", "v", false));
    EXPECT_FALSE(refused.SetString("S", "a\nb", "v", false));
    EXPECT_FALSE(refused.SetString("S", "k", "v\n[T]\nx=1", false));
    EXPECT_FALSE(refused.SetString("S\nT", "k", "v", false));
    EXPECT_FALSE(refused.HasSection("S"));
    EXPECT_EQ(refused.ToText(), "");
}

TEST(IniFile, TypedValues)
{
    CIniFile ini;
    ini.SetString("S", "t1", "TRUE", false);
    ini.SetString("S", "t2", "true", false);
    ini.SetString("S", "t3", "True", true);
    ini.SetString("S", "one", "1", false);
    // Doubles are written with six decimals, so 1/300 comes back as 0.003333 and the rest is lost.
    ini.SetDouble("S", "third", 1.0 / 300.0);
    ini.SetInt("S", "neg", -12);
    ini.SetString("S", "pad", "  x  ", true);
    EXPECT_TRUE(ini.GetBool("S", "t1"));
    EXPECT_TRUE(ini.GetBool("S", "t2"));
    // True is accepted in any of these letter cases and also when stored in quotes, but the number
    // 1 does not count as true.
    EXPECT_TRUE(ini.GetBool("S", "t3"));
    EXPECT_FALSE(ini.GetBool("S", "one"));
    EXPECT_FALSE(ini.GetBool("S", "missing"));
    EXPECT_EQ(ini.GetString("S", "third", false), "0.003333");
    EXPECT_DOUBLE_EQ(ini.GetDouble("S", "third"), 0.003333);
    EXPECT_EQ(ini.GetInt("S", "neg"), -12);
    EXPECT_EQ(ini.GetString("S", "pad", true), "  x  ");
    EXPECT_EQ(ini.GetString("S", "pad", false), "\"  x  \"");
}

TEST(IniFile, SaveLoadRoundTripUnderCommaLocale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    CommaLocale comma;
    if (!comma.ok())
        GTEST_SKIP() << "no comma-decimal locale installed";
    CIniFile ini;
    ini.SetDouble("Plot", "size", 0.01);
    ini.SetString("Plot", "name", " blank kept ", true);
    ASSERT_TRUE(ini.Save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Save ends lines with CR LF, while ToText uses LF alone. The decimal sign must stay a point
    // under the comma locale, or the file would not read the same elsewhere.
    EXPECT_EQ(f.readAll(), QByteArray("[Plot]\r\nsize=0.010000\r\nname=\" blank kept \"\r\n\r\n"));
    CIniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_DOUBLE_EQ(back.GetDouble("Plot", "size"), 0.01);
    EXPECT_EQ(back.GetString("Plot", "name", true), " blank kept ");
}

TEST(IniFile, LoadMissingFileEmptiesObject)
{
    CIniFile ini;
    ini.SetString("S", "k", "v", false);
    // A failed load still discards what the object held before.
    EXPECT_FALSE(ini.Load("/nonexistent/file.ini"));
    EXPECT_FALSE(ini.HasSection("S"));
}

TEST(IniFile, FailedSaveKeepsOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    CIniFile small;
    small.SetString("S", "k", "old", false);
    ASSERT_TRUE(small.Save(path));
    CIniFile big;
    big.SetString("S", "k", QString(5000, u'x'), false);
    // The 5000-character value cannot fit under this limit, so the save fails after a good file
    // already exists at the path.
    FileSizeLimit limit(100);
    EXPECT_FALSE(big.Save(path));
    limit.release();
    CIniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.GetString("S", "k", false), "old");
}

// A file of many short lines takes a few times its size, whatever its
// shape, and reads and writes as before: CR LF line ends, a key stored
// again listed again with the last value.
TEST(IniFile, HeldBytesStayWithinAFewTimesTheFile)
{
    // Three shapes that stress storage differently: 100000 sections of one key, one section of
    // 100000 keys, and one key repeated 100000 times.
    QByteArray sections, keys = "[s]\r\n", repeats = "[s]\n";
    for (int i = 0; i < 100000; ++i) {
        sections += "[" + QByteArray::number(i, 16) + "]\na=\n";
        keys += QByteArray::number(i, 16) + "=\r\n";
        repeats += "a=" + QByteArray::number(i % 3) + "\n";
    }
    QTemporaryDir dir;
    for (const auto& [name, text] : {std::pair{"sections", sections}, std::pair{"keys", keys},
                                     std::pair{"repeats", repeats}}) {
        SCOPED_TRACE(name);
        CIniFile ini;
        ASSERT_TRUE(ini.Load(WriteTestFile(dir, QString::fromLatin1(name) + ".ini", text)));
        // The shortest section takes 7 bytes of file, "[0]" and "a=" with their line ends, which
        // allows 56 bytes held for it.
        EXPECT_LE(ini.HeldBytes(), 8 * text.size());
        CIniFile fromText;
        fromText.LoadText(QString::fromLatin1(text));
        EXPECT_EQ(ini.ToText(), fromText.ToText());
    }
    CIniFile ini;
    ASSERT_TRUE(ini.Load(dir.filePath("keys.ini")));
    EXPECT_TRUE(ini.HasSection("s"));
    EXPECT_EQ(ini.GetString("s", "fffe", false), "");
    ASSERT_TRUE(ini.Load(dir.filePath("repeats.ini")));
    EXPECT_EQ(ini.GetInt("s", "a"), 99999 % 3);
    // The file starts a=0, a=1, but the last value, 99999 % 3 = 0, replaces the earlier ones, so
    // the second line is now a=0.
    EXPECT_TRUE(ini.ToText().startsWith("[s]\na=0\na=0\n"));
    ASSERT_TRUE(ini.Load(dir.filePath("sections.ini")));
    // Hexadecimal 1869f is 99999, the last section written.
    EXPECT_TRUE(ini.HasSection("1869f"));
    EXPECT_FALSE(ini.HasSection("1869F"));
}

TEST(Split, Cases)
{
    struct Case {
        const char* text; bool trim; bool unquote; bool fields; QStringList pieces;
    };
    // Delimiters inside closed quotes do not split, and an unclosed quote keeps the rest as one
    // piece with its quote. Trimming comes before unquoting, so without it the blanks around "x"
    // keep the quotes on. Unquoting takes only the outer pair: "a"b"" becomes a"b".
    const Case cases[] = {
        {"a,\"b,c\",d", false, false, false, {"a", "\"b,c\"", "d"}},
        {"a,\"b,c\",d", false, true, false, {"a", "b,c", "d"}},
        {"a,\"b,c,d", false, true, false, {"a", "\"b,c,d"}},
        {" \"x\" ", true, true, false, {"x"}},
        {" \"x\" ", false, true, false, {" \"x\" "}},
        {"A,B,", false, false, false, {"A", "B", ""}},
        {"", false, false, false, {}},
        {"", false, false, true, {""}},
        {"a;b c", false, false, false, {"a", "b", "c"}},
        {"\"\"", false, true, false, {""}},
        {"\"a\"b\"\"", false, true, false, {"a\"b\""}},
    };
    for (const Case& c : cases) {
        QStringList out;
        // Each character of the delimiter string separates on its own, so "a;b c" gives three
        // pieces.
        const QString delims = QString::fromLatin1(c.text).contains(';') ? "; " : ",";
        // The two functions differ on empty text: SplitString finds no pieces, SplitFields one
        // empty piece.
        const int n = c.fields ? SplitFields(c.text, delims, c.trim, c.unquote, &out)
                               : SplitString(c.text, delims, c.trim, c.unquote, &out);
        EXPECT_EQ(out, c.pieces) << c.text;
        EXPECT_EQ(n, c.pieces.size()) << c.text;
    }
    // Without delimiters the whole text is one piece, and the count is returned even when there is
    // no output list.
    EXPECT_EQ(SplitString("a,b", "", false, false, nullptr), 1);
    EXPECT_EQ(SplitString("x,y", ",", false, false, nullptr), 2);
}

TEST(Split, ToIntArray)
{
    QList<int> skip, keep;
    // The flag drops empty pieces; without it they are kept as 0, so positions still match the
    // text.
    EXPECT_EQ(SplitToIntArray("3,,5", ",", true, &skip), 2);
    EXPECT_EQ(skip, QList<int>({3, 5}));
    EXPECT_EQ(SplitToIntArray("3,,5", ",", false, &keep), 3);
    EXPECT_EQ(keep, QList<int>({3, 0, 5}));
    // Unlike SplitString, a null output list gives 0 here, not the count.
    EXPECT_EQ(SplitToIntArray("1,2", ",", false, nullptr), 0);
    QList<int> quoted;
    // Pieces are trimmed and unquoted before conversion, and the number ends at the first
    // character that does not fit, so -2x gives -2.
    SplitToIntArray(" \"7\" , -2x", ",", false, &quoted);
    EXPECT_EQ(quoted, QList<int>({7, -2}));
}
