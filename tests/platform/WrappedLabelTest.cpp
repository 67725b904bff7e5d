#include "platform/ui/DialogResource.h"

#include <QFont>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

const QString kLonger = QStringLiteral("A text of many words that takes several lines at this width");

}

// A wrapped label's height at a width follows its text, font and margins:
// the heights it keeps per width are not those of what it showed before.
TEST(WrappedLabel, HeightFollowsTheTextFontAndMargins)
{
    CStaticCtrl label;
    label.setWordWrap(true);
    label.setText(QStringLiteral("Short"));
    const int one = label.heightForWidth(120);
    EXPECT_EQ(label.heightForWidth(120), one);
    label.setText(kLonger);
    const int several = label.heightForWidth(120);
    EXPECT_GT(several, one);
    QLabel plain;
    plain.setWordWrap(true);
    plain.setText(kLonger);
    EXPECT_EQ(several, plain.heightForWidth(120));
    QFont larger = label.font();
    larger.setPointSize(larger.pointSize() * 2);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(120), several);
    label.setFont(plain.font());
    label.setContentsMargins(0, 10, 0, 10);
    EXPECT_EQ(label.heightForWidth(120), several + 20);
}

// A label answers at least its minimum height; a layout raises that minimum
// to the height at one width and later asks other widths: the height kept
// for a width is the text's, whatever the minimum was when it was asked.
TEST(WrappedLabel, HeightAtAWidthIsTheSameWhateverTheMinimumWhenFirstAsked)
{
    CStaticCtrl label;
    QLabel plain;
    for (QLabel* l : {static_cast<QLabel*>(&label), &plain}) {
        l->setWordWrap(true);
        l->setText(kLonger);
    }
    const int narrow = plain.heightForWidth(120);
    const int wide = plain.heightForWidth(800);
    ASSERT_GT(narrow, wide);
    EXPECT_EQ(label.heightForWidth(120), narrow);
    // Asked wide while held at the narrow height, then wide again once free.
    struct Step
    {
        int minimum;
        int width;
    };
    for (const Step step : {Step{narrow, 800}, Step{0, 800}, Step{0, 120}, Step{wide, 120},
                            Step{narrow + 5, 800}, Step{0, 800}}) {
        label.setMinimumHeight(step.minimum);
        plain.setMinimumHeight(step.minimum);
        EXPECT_EQ(label.heightForWidth(step.width), plain.heightForWidth(step.width))
            << "minimum " << step.minimum << " width " << step.width;
    }
}
