/*
 * Runs a table of typed texts through ReadTypedDate and checks both results of each: the date
 * returned and the reason written through the last argument, which stays empty when the text was
 * read. One shown date serves the whole table and completes texts with fewer than three fields. A
 * last call with a null shown date checks that such a short text is then refused.
 */
#include "platform/TypedDate.h"

#include <gtest/gtest.h>

// Dates as people type them read as typed; what is no date says why.
TEST(TypedDate, ReadsMonthDayYearOrSaysWhy)
{
    // Year 2021 and day 11 occur in no typed text, so "4" giving 11 April 2021 can only have taken
    // them from here.
    const QDate shown(2021, 3, 11);
    struct Case
    {
        const char* text;
        // Rows with {} hold a null QDate, so a refused text must return a null date too.
        QDate date;
        const char* why;
    };
    // Digits without separators are split when there are eight: 05212024 is read as 05, 21 and
    // 2024, while the six of 052124 get the general message, not the one about four-digit years.
    const Case cases[] = {
        {"05/21/2024", {2024, 5, 21}, ""},
        {"5/21/2024", {2024, 5, 21}, ""},
        {" 5-21-2024 ", {2024, 5, 21}, ""},
        {"5.21.2024", {2024, 5, 21}, ""},
        {"5 21 2024", {2024, 5, 21}, ""},
        {"05212024", {2024, 5, 21}, ""},
        {"2024-05-21", {2024, 5, 21}, ""},
        {"02/29/2024", {2024, 2, 29}, ""},
        // Fields left off at the end are the shown date's.
        {"5/21", {2021, 5, 21}, ""},
        {"4", {2021, 4, 11}, ""},
        {"02/30/2024", {}, "'02/30/2024' is not a date: February 2024 has 29 days"},
        {"02/29/2023", {}, "'02/29/2023' is not a date: February 2023 has 28 days"},
        {"04/31/2024", {}, "'04/31/2024' is not a date: April has 30 days"},
        {"13/01/2024", {}, "'13/01/2024' is not a date: there is no month 13"},
        {"0/1/2024", {}, "'0/1/2024' is not a date: there is no month 0"},
        {"1/0/2024", {}, "'1/0/2024' is not a date: there is no day 0"},
        {"1/1/0000", {}, "'1/1/0000' is not a date: there is no year 0"},
        {"5/21/24", {}, "'5/21/24' is not a date: write the year with four digits"},
        {"5/21/20245", {}, "'5/21/20245' is not a date: write the year with four digits"},
        {"21.5.2024x", {}, "'21.5.2024x' is not a date: write month/day/year, such as 05/21/2024"},
        {"May 21, 2024", {}, "'May 21, 2024' is not a date: write month/day/year, such as 05/21/2024"},
        {"1/2/3/2024", {}, "'1/2/3/2024' is not a date: write month/day/year, such as 05/21/2024"},
        {"123/1/2024", {}, "'123/1/2024' is not a date: write month/day/year, such as 05/21/2024"},
        {"052124", {}, "'052124' is not a date: write month/day/year, such as 05/21/2024"},
        {"  ", {}, "A date is needed: write month/day/year, such as 05/21/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared anew for each row, so a message left by an earlier row cannot satisfy a later
        // one.
        QString why;
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.text), shown, &why), c.date);
        EXPECT_EQ(why, QString::fromUtf8(c.why));
    }
    // Without a shown date every field is typed.
    QString why;
    EXPECT_FALSE(ReadTypedDate(u"5/21", QDate(), &why).isValid());
    EXPECT_EQ(why, "'5/21' is not a date: write month/day/year, such as 05/21/2024");
}
