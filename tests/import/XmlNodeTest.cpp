// The XML parser: error codes with their positions, tree shape, entities and
// the encoding guess.

#include "import/xml/XmlNode.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

namespace {

// Feeds small XML texts to the parser and compares the error, position and tree that come back.
// Two tables of cases drive parameterised tests, one for errors with positions and one for the
// encoding guess, while the plain tests cover lookups, texts, sections and the lifetime of nodes.
// Each test parses its own text, so no state passes between them.
struct ParseCase
{
    const char* text;
    int error;
    int line;
    int column;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it, failing cases would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    PrintCaseText(c.text, os);
    *os << " error " << c.error << " at " << c.line << ":" << c.column;
}

class XmlParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(XmlParse, ErrorAndPosition)
{
    const ParseCase& c = GetParam();
    XmlParseResult r;
    const CXmlNode node = CXmlNode::ParseText(c.text, "a", &r);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.column, c.column);
    // Errors up to 2 still hand back a tree, higher ones an empty node: "<a>" gives 1 and keeps
    // its element, "<a></b>" gives 6 and keeps nothing.
    EXPECT_EQ(node.IsEmpty(), c.error > 2);
}

// Lines and columns start at 1, and 0, 0 means no position. A wrong end tag is reported just past
// it: "<a></b>" has 7 characters and gives column 8. In the last case 3 + 2 + 4 characters give
// column 10, where bytes would give 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlParse,
    ::testing::Values(ParseCase{"<a x='1'><b/></a>", 0, 0, 0},
                      // b's end tag missing: closed by a's, tree kept.
                      ParseCase{"<a>\n <b>\n</a>", 1, 3, 5},
                      ParseCase{"<a>", 1, 1, 4},
                      ParseCase{"<a></b>", 6, 1, 8},
                      ParseCase{"<a></a></b>", 1, 1, 12},
                      ParseCase{"just text", 11, 0, 0},
                      ParseCase{"", 11, 0, 0},
                      ParseCase{"<a><>", 4, 1, 6},
                      ParseCase{"<a></ >", 5, 1, 8},
                      ParseCase{"<a>\n<!-- open", 7, 2, 5},
                      ParseCase{"<a b='1' '2'>", 8, 1, 13},
                      ParseCase{"<a b=>", 8, 1, 7},
                      ParseCase{"<a>&nope;</a>", 12, 1, 4},
                      ParseCase{"<a>&#12</a>", 12, 1, 8},
                      ParseCase{"<a b='&#x100;'/>", 13, 1, 13},
                      // Columns count characters of the encoding, not bytes.
                      ParseCase{"<a>\xc3\xa9\xc3\xa9</b>", 6, 1, 10}));

TEST(XmlNode, NullTextIsNoText)
{
    XmlParseResult r;
    // A default view is null, which gives error 9, while the empty string in the table above gives
    // 11.
    EXPECT_TRUE(CXmlNode::ParseText(QByteArrayView(), "a", &r).IsEmpty());
    EXPECT_EQ(r.error, 9);
    EXPECT_EQ(CXmlNode::GetErrorText(9), "Error: No elements found");
    EXPECT_EQ(CXmlNode::GetErrorText(21), "Unknown");
    EXPECT_EQ(CXmlNode::GetErrorText(-1), "Unknown");
}

TEST(XmlNode, DeclarationEnclosesTheDocument)
{
    XmlParseResult r;
    const CXmlNode top = CXmlNode::ParseText(
        "<?xml version=\"1.0\" ?>\n<Stand name='x'><plot id=1 /><PLOT id='2'/></Stand>", "STAND", &r);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(top.Name(), "Stand");
    // Only the stand element is held: the declaration around it is freed.
    EXPECT_EQ(top.Element()->parent, nullptr);
    // Names match without regard to case, for elements and attributes alike, so plot and PLOT both
    // count. Name() keeps the spelling of the text.
    EXPECT_EQ(top.CountChildNodes("PLOT"), 2);
    // Index -1 asks for the last match. An index past the end, or a lookup on an empty node, gives
    // an empty node instead of failing.
    EXPECT_EQ(*top.GetChildNode("plot", -1).FindAttribute("ID"), "2");
    EXPECT_EQ(*top.GetChildNode("plot", 0).FindAttribute("id"), "1");
    EXPECT_TRUE(top.GetChildNode("plot", 2).IsEmpty());
    EXPECT_TRUE(CXmlNode().GetChildNode("plot", 0).IsEmpty());
}

TEST(XmlNode, AttributesTextsAndSections)
{
    XmlParseResult r;
    const CXmlNode a = CXmlNode::ParseText(
        "<a flag v='&lt;&#65;&#x42;&AMP;'>  one <!-- c --> two <![CDATA[<raw> &amp;]]>"
        "<!DOCTYPE d [<!ENTITY e>]></a>",
        "a", &r);
    ASSERT_EQ(r.error, 0);
    // A null pointer here does not prove that the attribute is absent from the text, so callers
    // must test before they dereference.
    EXPECT_EQ(a.FindAttribute("flag"), nullptr);  // written without a value
    EXPECT_EQ(*a.FindAttribute("v"), "<AB&");
    const XmlElement* e = a.Element();
    // The comment between two texts is dropped and the texts joined.
    ASSERT_EQ(e->texts.size(), 1u);
    // Blanks around each piece are trimmed before joining, so no space is left between the words.
    EXPECT_EQ(e->texts[0], "onetwo");
    ASSERT_EQ(e->sections.size(), 2u);
    // Entities are decoded in attribute values but left as written inside CDATA.
    EXPECT_EQ(e->sections[0].content, "<raw> &amp;");
    EXPECT_EQ(e->sections[1].opening, "<!DOCTYPE");
    EXPECT_EQ(e->sections[1].closing, "]>");
    // The section runs to "]>", so the > that ends the inner ENTITY does not close it early.
    EXPECT_EQ(e->sections[1].content, " d [<!ENTITY e>");
    EXPECT_EQ(e->order, (std::vector<int>{2, 3, 7}));
}

// Deep nesting neither overflows the stack while parsing nor while freeing,
// and a child held by a node outlives its tree.
TEST(XmlNode, DeepNestingAndDetachedChildren)
{
    QByteArray text;
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    XmlParseResult r;
    CXmlNode kept;
    {
        // The inner block destroys top while kept still holds the element two levels below it.
        // Error 1, for the missing end tags, still leaves a tree to take it from.
        const CXmlNode top = CXmlNode::ParseText(text, "a", &r);
        EXPECT_EQ(r.error, 1);
        kept = top.GetChildNode("a", 0).GetChildNode("a", 0);
    }
    // The ancestors are gone by now, so the parent link must have been cleared and not left
    // dangling.
    EXPECT_EQ(kept.Element()->parent, nullptr);
    EXPECT_EQ(kept.CountChildNodes("a"), 1);
}

struct GuessCase
{
    const char* bytes;
    int encoding;
};

void PrintTo(const GuessCase& c, std::ostream* os)
{
    PrintCaseText(c.bytes, os);
    *os << " encoding " << c.encoding;
}

class XmlGuess : public ::testing::TestWithParam<GuessCase>
{
};

TEST_P(XmlGuess, Encoding)
{
    EXPECT_EQ(CXmlNode::GuessEncoding(GetParam().bytes), GetParam().encoding);
}

// The bytes weigh against the declaration: a lone \xe9 is not valid UTF-8, so declaring utf-8 over
// it gives 0. Without a declaration the same byte gives 2, while the valid pair \xc3\xa9 gives 1.
// Blanks around the name are ignored, and a declaration without an equals sign does not count as
// one.
INSTANTIATE_TEST_SUITE_P(
    Heads, XmlGuess,
    ::testing::Values(GuessCase{"<a>short</a>", 0},
                      GuessCase{"\xef\xbb\xbf<a>plenty of text in here</a>", 1},
                      GuessCase{"<a name='caf\xc3\xa9'>plenty of text</a>", 1},
                      GuessCase{"<a name='caf\xe9'>plenty of text here</a>", 2},
                      GuessCase{"<?xml version='1.0' encoding='utf-8'?><a name='caf\xe9'/>", 0},
                      GuessCase{"<?xml version='1.0' encoding = \" Shift-JIS\"?><a/>", 3},
                      GuessCase{"<?xml version='1.0' encoding='sjis'?><a/>", 3},
                      GuessCase{"<?xml version='1.0' encoding='gb2312'?><a/>", 4},
                      GuessCase{"<?xml version='1.0' encoding='BIG5'?><a/>", 5},
                      GuessCase{"<?xml version='1.0' encoding='gbk'?><a/>", 6},
                      GuessCase{"<?xml version='1.0' encoding='latin1'?><a/>", 2},
                      GuessCase{"<?xml version='1.0' encoding utf-8?><a name='x'/>", 1}));

TEST(XmlNode, SixteenBitTextIsNoGuess)
{
    // The length is passed because the text holds zero bytes and would otherwise end after the
    // first character: 13 characters of two bytes make 26.
    const QByteArray wide("<\0a\0>\0x\0<\0/\0a\0>\0 \0 \0 \0 \0 \0", 26);
    EXPECT_EQ(CXmlNode::GuessEncoding(wide), 0);
    XmlParseResult r;
    // ParseBytes recognises the 16-bit text even though the guess is 0, and the tree holds it as
    // 8-bit text.
    const CXmlNode a = CXmlNode::ParseBytes(wide, "a", &r);
    EXPECT_EQ(r.error, 0);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.Element()->texts.at(0), "x");
}

}  // namespace
