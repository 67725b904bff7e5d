/*
 * Checks the message boxes made from lists of problems. Each test lets a RecordingMessages take
 * the place of the message service, calls ShowReadProblems or ShowProblemList with a ProblemsBox,
 * and compares what was recorded. The recorder has to exist before the call, or the box would go
 * to the service it replaces. A ProblemsBox is built by chained setters, so a case states only
 * what differs from the defaults.
 */
#include "platform/ProblemsBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// The box shows the errors or else the warnings, each in its own heading,
// cap, ending and icon; nothing at all for a clean read.
TEST(ProblemsBox, ShowsErrorsOrElseWarningsWithTheirOwnBox)
{
    const ProblemsBox errors =
        ProblemsBox(QStringLiteral("ERRORS:\n"), Msg::Ok | Msg::IconError)
            .Footer(QStringLiteral("\nFix them."));
    // A cap of 1 writes out one warning and counts the rest: three warnings give w1 and "plus 2
    // more", as 3 - 1 = 2.
    const ProblemsBox warnings =
        ProblemsBox(QStringLiteral("WARNINGS:\n"), Msg::Ok | Msg::IconWarning).Cap(1);
    struct Case
    {
        const char* name;
        ReadProblems problems;
        bool ok;
        QString text;  // empty: no box
        int flags;
    };
    const Case cases[] = {
        {"clean", {}, true, QString(), 0},
        {"errors", {{"a", "b"}, {"w"}}, false, "ERRORS:\n     - a\n     - b\n\nFix them.",
         Msg::Ok | Msg::IconError},
        {"warnings over the cap", {{}, {"w1", "w2", "w3"}}, true,
         "WARNINGS:\n     - w1\n     - plus 2 more warnings...\n", Msg::Ok | Msg::IconWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        EXPECT_EQ(ShowReadProblems(c.problems, errors, warnings), c.ok);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        // ASSERT rather than EXPECT, as shown[0] does not exist when no box came up.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].flags, c.flags);
    }
}

TEST(ProblemsBox, ListWithoutLineFeeds)
{
    RecordingMessages messages;
    ShowProblemList({QStringLiteral("x"), QStringLiteral("y")},
                    ProblemsBox(QStringLiteral("ERROR:\n")).NoLineFeeds());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "ERROR:\n     - x     - y");
    // With no flags given, the box has an OK button and no icon.
    EXPECT_EQ(messages.shown[0].flags, Msg::Ok);
}

// The other shapes a box takes: the texts alone, another bullet, a caption.
TEST(ProblemsBox, JoinedBulletAndCaption)
{
    const ReadProblemList items{"x", "y"};
    struct Case
    {
        ProblemsBox box;
        QString text;
        QString caption;  // empty: the application's
    };
    // Joined puts line feeds only between the items, while an empty bullet still ends each item
    // with one: "x\ny" against "x\ny\n".
    const Case cases[] = {
        {ProblemsBox().Joined(), "x\ny", ""},
        {ProblemsBox("W:\n\n").Bullet(QString()), "W:\n\nx\ny\n", ""},
        {ProblemsBox(QString(), Msg::Ok | Msg::IconError).Joined().Caption("Parse"), "x\ny", "Parse"},
    };
    for (const Case& c : cases) {
        RecordingMessages messages;
        ShowProblemList(items, c.box);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].caption,
                  c.caption.isEmpty() ? QCoreApplication::applicationName() : c.caption);
        EXPECT_EQ(messages.shown[0].flags, c.box.flags);
    }
}
