/*
 * Checks how a control's notifications and commands find the widget that answers them, how a
 * recorder answers message boxes in place of the user, and how the wait cursor gives way to an
 * arrow while a box is up.
 */
#include "platform/Messages.h"
#include "platform/ui/Notify.h"
#include "platform/ui/QtMessages.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Owner : public QWidget, public CNotifyReceiver
{
public:
    intptr_t OnNotify(int id, NMHDR* h) override
    {
        lastId = id;
        lastCode = h->code;
        // Differs from the 0 that a control without a receiver gets.
        return 7;
    }
    bool OnCommand(int id, int) override
    {
        lastCommand = id;
        return true;
    }
    int lastId = 0, lastCode = 0, lastCommand = 0;
};

}  // namespace

TEST(Notify, ReachesNearestReceiverOrSetOwner)
{
    // The middle widget is no receiver, so the search must pass over it to reach the owner.
    Owner owner;
    QWidget middle(&owner);
    QWidget control(&middle);
    SetControlId(&control, 1001);
    EXPECT_EQ(FindControl(&owner, 1001), &control);
    NMHDR h;
    EXPECT_EQ(SendNotify(&control, -5, &h), 7);
    EXPECT_EQ(owner.lastId, 1001);
    EXPECT_EQ(owner.lastCode, -5);
    EXPECT_EQ(h.hwndFrom, &control);
    EXPECT_TRUE(SendCommand(&control));
    EXPECT_EQ(owner.lastCommand, 1001);

    Owner other;
    // A set owner wins over the receiver among the parents.
    SetNotifyOwner(&control, &other);
    // Without a header from the caller, the code must still arrive.
    SendNotify(&control, -9, nullptr);
    EXPECT_EQ(other.lastCode, -9);

    QWidget orphan;
    EXPECT_EQ(SendNotify(&orphan, -1, nullptr), 0);
    EXPECT_FALSE(SendCommand(&orphan));
}

TEST(Messages, RecordingAnswersAndRestores)
{
    {
        RecordingMessages rec;
        rec.answers = {Msg::IdNo};
        EXPECT_EQ(MessageBox("Delete?", Msg::YesNo | Msg::IconQuestion), Msg::IdNo);
        // The one queued answer is used up, so a Yes/No box now gets Yes.
        EXPECT_EQ(MessageBox("Again?", Msg::YesNo), Msg::IdYes);
        ASSERT_EQ(rec.shown.size(), 2);
        EXPECT_EQ(rec.shown[0].text, "Delete?");
        EXPECT_EQ(rec.shown[0].flags, Msg::YesNo | Msg::IconQuestion);
        EXPECT_EQ(Messages(), &rec);
    }
    // The recorder is gone with its scope.
    EXPECT_EQ(MessageBox("quiet"), Msg::IdOk);
}

TEST(Messages, BoxShowsTheArrowUnderAWaitCursor)
{
    {
        CArrowCursorForBox arrow;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        CArrowCursorForBox arrow;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors stack up across the whole application, so the one set here must be taken
    // off again.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
