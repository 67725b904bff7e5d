// Installing services and stand-ins for them.

#include "platform/Messages.h"
#include "platform/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

// Needs no functions of its own, as the test compares addresses only.
struct IService
{
    virtual ~IService() = default;
};

TEST(ServiceSlot, DefaultInstalledAndStandInsRestoredInAnyOrder)
{
    IService fallback, real, first, second;
    // The slot is declared after the services, so it is destroyed before them and its pointers
    // stay valid throughout.
    CServiceSlot<IService> slot(fallback);
    EXPECT_EQ(slot.Get(), &fallback);
    slot.Set(&real);
    EXPECT_EQ(slot.Get(), &real);

    // nested stand-ins put back what they replaced
    IService* beforeFirst = slot.Install(&first);
    IService* beforeSecond = slot.Install(&second);
    EXPECT_EQ(slot.Get(), &second);
    slot.Uninstall(&second, beforeSecond);
    EXPECT_EQ(slot.Get(), &first);
    slot.Uninstall(&first, beforeFirst);
    EXPECT_EQ(slot.Get(), &real);

    // a stand-in that was replaced meanwhile leaves the newer service alone
    beforeFirst = slot.Install(&first);
    slot.Set(&second);
    // The current service is second, not first, so putting back real here would undo the newer
    // Set.
    slot.Uninstall(&first, beforeFirst);
    EXPECT_EQ(slot.Get(), &second);

    // Null takes the slot back to its fallback, so Get still returns a service.
    slot.Set(nullptr);
    EXPECT_EQ(slot.Get(), &fallback);
}

TEST(ServiceSlot, RecordingMessagesNestAndRestoreTheQuietDefault)
{
    IMessages* quiet = Messages();
    {
        RecordingMessages outer;
        {
            RecordingMessages inner;
            EXPECT_EQ(Messages(), &inner);
            MessageBox(QStringLiteral("to inner"));
        }
        EXPECT_EQ(Messages(), &outer);
        MessageBox(QStringLiteral("to outer"));
        ASSERT_EQ(outer.shown.size(), 1);
        EXPECT_EQ(outer.shown[0].text, QStringLiteral("to outer"));
    }
    EXPECT_EQ(Messages(), quiet);
    // With no recorder in place, a yes-or-no question is answered with yes.
    EXPECT_EQ(MessageBox(QStringLiteral("quiet"), Msg::YesNo), Msg::IdYes);
}

}  // namespace
