// The window menu's close command in the windows and in the company selection.
#include <QPushButton>

#include "app/tests/ShellTest.h"
#include "lib/MmainMenuBar.h"

namespace {

// Gives one window a close handler and the other none, then sends Ctrl+W to each in turn. The
// click count tells whether the handler ran.
TEST_F(ShellTest, CloseCommandPressesTheWindowsOwnButtonAndNothingElsewhere) {
    QUBRAwindow window;
    auto* back = new QPushButton(QStringLiteral("戻る"), &window);
    int pressed = 0;
    QObject::connect(back, &QPushButton::clicked, [&] { ++pressed; });
    // The handler clicks the real button, so the count goes up through the same signal as a user's
    // click.
    MmainMenuBar::shared().addMenuHandler(&window, QStringLiteral("CloseWindow"), [back] {
        back->click();
        return false;
    });
    QUBRAwindow other;  // takes no close command
    window.show();
    other.show();

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(pressed, 1);

    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_W, Qt::ControlModifier);
    // Still 1: the handler belongs to its own window and does not answer for another active one.
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(other.isVisible());

    // In the company selection Ctrl+W does nothing either.
    writeList(companies(2));
    DialogScript dialogs;
    ModalSteps steps;
    steps.inSelect("Ctrl+W, then 終了", [](WcompanySelect& w) {
        QTest::keyClick(w.LBlist, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    // The step must be queued before this call, which blocks in the modal wait until the step
    // clicks PBend; 0 means no company was chosen.
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
}

}  // namespace
