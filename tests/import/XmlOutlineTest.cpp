// The outline parse: the same errors and positions as the full parse, only
// the wanted path kept, and what it keeps bounded by the file.

#include "import/xml/XmlNode.h"

#include <gtest/gtest.h>

namespace {

const QList<QByteArray> kPath = {"stand", "plot", "row"};
const QList<QByteArray> kAttributes = {"name", "id"};

QString Value(const CXmlOutline& o, int node, int which)
{
    qsizetype n = 0;
    const char* v = o.Value(node, which, &n);
    return v ? QString::fromLatin1(v, n) : QStringLiteral("<none>");
}

// The kept nodes below the top as "level:name-or-id", in document order.
QStringList Kept(const CXmlOutline& o)
{
    QStringList out;
    for (size_t i = size_t(o.Top()) + 1; i < o.Nodes().size(); ++i)
        out.append(QString::number(o.Nodes()[i].level) + u':' + Value(o, int(i), 1));
    return out;
}

TEST(XmlOutline, AgreesWithTheFullParse)
{
    const char* texts[] = {
        "<stand name='x'><plot id=1><row id=a/><x><row id=no/></x></plot><PLOT id=2/></stand>",
        "<?xml version='1.0'?>\n<stand name=\"d\"><plot id='1'/></stand>",
        "<a><stand/></a>",
        "<a><stand/></a><b/>",
        "<a/><stand name=second/><stand name=third/>",
        "text<stand/>",
        "<!-- c --><stand/>",
        "<stand>\n <plot>\n</stand>",
        "<stand>",
        "<stand></b>",
        "<stand></stand></b>",
        "just text",
        "",
        "<stand><>",
        "<stand></ >",
        "<stand>\n<!-- open",
        "<stand b='1' '2'>",
        "<stand b=>",
        "<stand>&nope;</stand>",
        "<stand><x>&#12</x></stand>",
        "<stand><x b='&#x100;'/></stand>",
        "<stand>\xc3\xa9\xc3\xa9</b>",
        "<stand name='&lt;&amp;' name='2' flag><plot id/></stand>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        XmlParseResult full;
        const CXmlNode top = CXmlNode::ParseBytes(text, "stand", &full);
        XmlParseResult outlined;
        const CXmlOutline o = CXmlOutline::Parse(text, kPath, kAttributes, &outlined);
        EXPECT_EQ(outlined.error, full.error);
        EXPECT_EQ(outlined.line, full.line);
        EXPECT_EQ(outlined.column, full.column);
        EXPECT_EQ(o.Top() >= 0, !top.IsEmpty());
        if (top.IsEmpty())
            continue;
        const QByteArray* name = top.FindAttribute("name");
        EXPECT_EQ(Value(o, o.Top(), 0), name ? QString::fromLatin1(*name) : "<none>");
    }

    XmlParseResult r;
    const CXmlOutline o = CXmlOutline::Parse(texts[0], kPath, kAttributes, &r);
    EXPECT_EQ(Kept(o), (QStringList{"1:1", "2:a", "1:2"}));
    const CXmlOutline second = CXmlOutline::Parse(texts[4], kPath, kAttributes, &r);
    EXPECT_EQ(Value(second, second.Top(), 0), "second");
}

// Hostile shapes of many elements, attributes, texts or sections keep a
// small part of the file: nothing of what the reader does not use.
TEST(XmlOutline, KeepsNoMoreThanTheFileHolds)
{
    const int n = 100000;
    struct Shape
    {
        const char* name;
        QByteArray text;
        size_t nodes;  // kept below the top
    };
    const auto times = [](const char* piece, int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    const Shape shapes[] = {
        {"nested", "<stand>" + times("<a>", n), 0},
        {"siblings", "<stand>" + times("<a/>", n) + "</stand>", 0},
        {"attributes", "<stand " + times("a=1 name=2 ", n) + "/>", 0},
        {"texts", "<stand>" + times("x<b/>", n) + "</stand>", 0},
        {"sections", "<stand>" + times("<!---->", n) + "</stand>", 0},
        {"plots", "<stand>" + times("<plot/>", n) + "</stand>", size_t(n)},
        {"rows", "<stand><plot>" + times("<row/>", n) + "</plot></stand>", size_t(n) + 1},
        {"top level", times("<a/>", n) + "<stand/>", 0},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        XmlParseResult r;
        const CXmlOutline o = CXmlOutline::Parse(s.text, kPath, kAttributes, &r);
        ASSERT_GE(o.Top(), 0);
        EXPECT_EQ(o.Nodes().size() - size_t(o.Top()) - 1, s.nodes);
        // At most 32 bytes a kept element, and the elements take more of the file.
        EXPECT_LE(o.KeptBytes(), qsizetype(32 * (s.nodes + 4)));
        EXPECT_LE(o.KeptBytes(), s.text.size() * 4);
    }
}

}  // namespace
