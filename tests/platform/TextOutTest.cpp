#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const CByteSink& sink)
{
    return sink.View().toByteArray();
}

// Escaped straight into bytes is the file of the escaped text; the text has
// entities for the markup characters and references for what has no byte.
TEST(TextOut, EscapedBytesAreTheFileBytesOfTheEscapedText)
{
    struct Case
    {
        QString text;
        QString escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"<I>Oak & \"maple\"</I>", "&lt;I&gt;Oak &amp; &quot;maple&quot;&lt;/I&gt;"},
        {QString::fromUtf8("\u00e9t\u00e9 \u20ac"), QString::fromUtf8("\u00e9t\u00e9 \u20ac")},
        {QString::fromUtf8("\u68ee"), "&#26862;"},
        {QString::fromUtf8("a\U0001F332b"), "a&#127794;b"},
        {QString(QChar(0xD800)) + "x", "&#65533;x"},
        {QString(QChar(0x80)) + QChar(0x81), QStringLiteral("&#65533;") + QChar(0x81)},
        {"two\nlines", "two\nlines"},
        // Composed first: the accent joins its letter, or stays a reference.
        {QString::fromUtf8("Cafe\u0301 & x\u0301"), QString::fromUtf8("Caf\u00e9 &amp; x&#769;")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlEscapeText(c.text), c.escaped) << c.escaped.toStdString();
        CStringOut text;
        text.AddEscaped(c.text);
        EXPECT_EQ(text.text, c.escaped);
        CByteSink bytes;
        bytes.AddEscaped(c.text);
        EXPECT_EQ(Bytes(bytes), TextFileBytes(c.escaped)) << c.escaped.toStdString();
        EXPECT_EQ(bytes.Lost(), 0);
    }
}

// A name written over and over gives the bytes of the name escaped each
// time, through a spill too, and follows a change of the name.
TEST(TextOut, NamesGiveTheirEscapedBytesEachTime)
{
    QString name = QString::fromUtf8("Ch\u00eane & \u68ee\u0153");
    name.detach();
    const QByteArray once = [&] {
        CByteSink sink;
        sink.AddEscaped(name);
        return Bytes(sink);
    }();
    CByteSink sink;
    QByteArray spilled;
    sink.SetSpill(5, [&](QByteArrayView bytes) { spilled += bytes; });
    CByteSink all;
    for (int i = 0; i < 3; ++i) {
        all.AddEscapedName(name);
        sink.AddEscapedName(name);
    }
    sink.SpillNow();
    EXPECT_EQ(Bytes(all), once + once + once);
    EXPECT_EQ(spilled, once + once + once);
    // The species renamed: its new name, not the bytes of the old one.
    name[0] = u'Z';
    CByteSink renamed;
    renamed.AddEscaped(name);
    all.Clear();
    all.AddEscapedName(name);
    EXPECT_EQ(Bytes(all), Bytes(renamed));
    CStringOut text;
    text.AddEscapedName(name);
    EXPECT_EQ(text.text, HtmlEscapeText(name));
}

// Text, ASCII, numbers and whole numbers give the bytes their text gives.
TEST(TextOut, PiecesGiveTheFileBytesOfTheirText)
{
    const char* formats[] = {"%0.3f", "%0.0f", "%f", "%g", "x%0.2f", "%5.1f", "%d"};
    const double values[] = {0.0, 3.0, 2.5, -1.25, 1234.5678, 1e300, NAN};
    for (const char* f : formats)
        for (double v : values) {
            CByteSink sink;
            sink.AddNumber(QString::fromLatin1(f), v);
            EXPECT_EQ(Bytes(sink), TextFileBytes(FormatDouble(QString::fromLatin1(f), v)))
                << f << " " << v;
        }
    CByteSink sink;
    CStringOut text;
    for (CTextOut* out : {static_cast<CTextOut*>(&sink), static_cast<CTextOut*>(&text)}) {
        *out << "<TD>\n" << QString::fromUtf8("\u00e9\u6797\n") << QLatin1StringView("a\nb");
        out->AddInt(-42);
        out->AddInt(7);
        Literal<"\n<BR>\n">(*out);
    }
    EXPECT_EQ(text.text, QString::fromUtf8("<TD>\n\u00e9\u6797\na\nb-427\n<BR>\n"));
    int lost = 0;
    EXPECT_EQ(Bytes(sink), TextFileBytes(text.text, &lost));
    EXPECT_EQ(sink.Lost(), lost);
    EXPECT_EQ(sink.Lost(), 1);

    // ASCII runs go eight bytes at a time: a line feed anywhere in them.
    for (int at = 0; at < 20; ++at) {
        QByteArray ascii(20, 'a');
        ascii[at] = '\n';
        CByteSink run;
        run.Add(QLatin1StringView(ascii));
        EXPECT_EQ(Bytes(run), TextFileBytes(QString::fromLatin1(ascii))) << at;
    }
}

// The buffer is handed on whenever it reaches the spill size; the pieces
// make the whole, and a cleared buffer starts again from nothing.
TEST(TextOut, SpillsHandOnTheWholeInOrder)
{
    CByteSink sink;
    QList<QByteArray> spills;
    sink.SetSpill(100, [&](QByteArrayView bytes) { spills.append(bytes.toByteArray()); });
    QString whole;
    for (int i = 0; i < 1000; ++i) {
        const QString piece = QStringLiteral("<TR>%1</TR>\n").arg(i);
        whole += piece;
        sink << piece;
    }
    sink.SpillNow();
    sink.SpillNow();
    ASSERT_GT(spills.size(), 10);
    for (qsizetype i = 0; i + 1 < spills.size(); ++i)
        EXPECT_GE(spills[i].size(), 100);
    EXPECT_EQ(spills.join(), TextFileBytes(whole));
    EXPECT_EQ(sink.size(), 0);

    CByteSink plain;
    plain << "first";
    plain.Clear();
    plain << "second";
    EXPECT_EQ(Bytes(plain), "second");
}

}  // namespace
