/*
 * Clicks both arrows of a spin button and records how its owner hears of each click: first through
 * OnNotify, then through the deltaPos signal. Both channels append to the same string list, so one
 * comparison checks the contents and the order together.
 */
#include "views/common/ViewControls.h"

#include "platform/ui/ConnectControl.h"
#include "platform/ui/Notify.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The spin button's owner: notifications and signals in one trail.
class Owner : public QWidget, public CNotifyReceiver
{
public:
    intptr_t OnNotify(int id, NMHDR* h) override
    {
        // An NMUPDOWN starts with its NMHDR, so the header pointer can be read as the whole
        // structure; this holds here because the spin button is the owner's only child.
        const auto* n = reinterpret_cast<const NMUPDOWN*>(h);
        trail << QStringLiteral("n%1 %2 %3").arg(id).arg(h->code).arg(n->iDelta);
        return 0;
    }
    QStringList trail;
};

}  // namespace

TEST(SpinButton, ArrowClicksSignalTheirDeltaAfterTheNotification)
{
    Owner owner;
    auto* spin = new CSpinButtonCtrl(&owner);
    SetControlId(spin, 1221);
    spin->setGeometry(10, 10, 16, 24);
    ConnectControl(spin, &CSpinButtonCtrl::deltaPos, &owner,
                   [&owner](int delta) { owner.trail << QStringLiteral("delta %1").arg(delta); });
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (const char* arrow : {"up", "down"}) {
        auto* button = spin->findChild<QToolButton*>(arrow);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(owner.trail,
              QStringList({"n1221 -722 -1", "delta -1", "n1221 -722 1", "delta 1"}));
}
