#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

#include "lib/MmainMenuBar.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "testsupport/DialogScript.h"
#include "testsupport/WaitInput.h"

namespace {

// A job waited for on the window's thread (stopped before a company switch, or waited for to
// its end): the window system is answered meanwhile, and what the person does then is not
// carried out afterwards on whatever is on the screen: clicks and keys refused with a beep,
// the window manager's close refused with a word; the job's end still reaches its window, and
// a window the program closes itself meanwhile (a queued call) closes.
TEST(WindowWaitTest, AJobWaitedForRefusesWhatIsDoneMeanwhileAndStillEnds) {
    const struct {
        const char* name;
        std::function<void(QUBRAjobRunner&)> wait;
    } cases[] = {
        {"stopped before a switch", [](QUBRAjobRunner&) { QUBRAjobRunner::stopAll(); }},
        {"waited for to its end", [](QUBRAjobRunner& runner) { runner.waitForFinished(); }},
    };
    DialogScript none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaitedWindow closedByTheProgram;
        closedByTheProgram.show();
        WaitedWindow other;
        other.show();
        WaitedWindow aimed;
        aimed.show();
        QApplication::setActiveWindow(&aimed);
        QCoreApplication::processEvents();
        QMetaObject::invokeMethod(
            &aimed, [&closedByTheProgram] { closedByTheProgram.close(); }, Qt::QueuedConnection);
        QUBRAjobRunner runner;
        bool ended = false;
        QObject::connect(&runner, &QUBRAjobRunner::finished, &aimed, [&ended] { ended = true; });
        ASSERT_TRUE(runner.start([](QUBRAjobContext&) {
            QThread::msleep(400);
            return QUBRAresult();
        }));
        actDuringTheWait(aimed, other);
        const int beeps = QUBRAseam::beepCount();
        c.wait(runner);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(aimed.clicks, 0);
        EXPECT_EQ(other.clicks, 0);
        EXPECT_EQ(aimed.field->text(), QString());
        EXPECT_EQ(other.field->text(), QString());
        EXPECT_FALSE(aimed.closed);
        EXPECT_FALSE(other.closed);
        EXPECT_TRUE(aimed.isVisible() && other.isVisible());
        EXPECT_TRUE(aimed.closeRefusedSeen()) << aimed.wordsSeen.join(u'\n').toStdString();
        EXPECT_GE(QUBRAseam::beepCount() - beeps, 2 + 6 + 2) << "each click, key and close";
        EXPECT_TRUE(ended);
        EXPECT_TRUE(closedByTheProgram.closed);
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// Keys typed into a window while a wait holds it reach that window once the wait is over, and
// no other: Ctrl+W typed there twice closes it once, and the second never acts on the window in
// front after it (the main window, whose Ctrl+W is 終了), nor on a window it was not typed into.
TEST(WindowWaitTest, AKeyKeptForAWindowActsOnThatWindowAlone) {
    DialogScript none;
    WaitedWindow behind;
    behind.show();
    WaitedWindow aimed;
    aimed.show();
    int behindCommands = 0;
    int aimedCommands = 0;
    MmainMenuBar& bar = MmainMenuBar::shared();
    const QString close = QStringLiteral("CloseWindow");
    bar.addMenuHandler(&behind, close, [&behindCommands] {
        ++behindCommands;
        return true;
    });
    bar.addMenuHandler(&aimed, close, [&] {
        ++aimedCommands;
        aimed.close();
        QApplication::setActiveWindow(&behind);
        return true;
    });
    QApplication::setActiveWindow(&aimed);
    aimed.field->setFocus();
    QCoreApplication::processEvents();
    {
        std::optional<QUBRAwindowWait> wait;
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::postEvent(aimed.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier));
            QCoreApplication::postEvent(aimed.windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier));
        }
        QUBRAwindowWait::pause(wait, 200);
        EXPECT_EQ(aimedCommands, 0) << "kept while the wait lasts";
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(aimedCommands, 1);
    EXPECT_FALSE(aimed.isVisible());
    EXPECT_EQ(behindCommands, 0);
    EXPECT_TRUE(behind.isVisible());
    EXPECT_TRUE(none.shown().isEmpty());
}

// Keys typed into a window while a wait holds it, handed on as the wait's work ends, before the
// work hides that window (a tender window once its booking's receipt is out): they reach it while
// it is still up. Left for the event loop, they would be dropped with the window that has gone.
TEST(WindowWaitTest, KeysKeptForAWindowAreHandedOnBeforeItGoes) {
    DialogScript none;
    WaitedWindow aimed;
    aimed.show();
    QApplication::setActiveWindow(&aimed);
    aimed.field->setFocus();
    QCoreApplication::processEvents();
    {
        std::optional<QUBRAwindowWait> wait(std::in_place, QUBRAwindowWait::Keys::KeptForTheWindow,
                                            QUBRAwindowWait::Connection::Free);
        for (const QChar c : QStringLiteral("15")) {
            QCoreApplication::postEvent(aimed.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'),
                                                      Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(aimed.windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_0 + (c.unicode() - u'0'),
                                                      Qt::NoModifier, QString(c)));
        }
        wait->answer(100);
        EXPECT_TRUE(aimed.field->text().isEmpty()) << "kept while the wait lasts";
    }
    QUBRAwindowWait::handKeptOn();
    aimed.hide();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(aimed.field->text(), QStringLiteral("15"));
    EXPECT_TRUE(none.shown().isEmpty());
}

// A timer held by a wait that holds the connection, started again or stopped and started while
// the wait lasts (a watch that restarts its count): a restart takes the same timer id back, so
// once the wait is over the timer runs once, at its own pace, and stopping it ends it. Held
// twice, the second stayed after the stop and fired into the timer once it was deleted.
TEST(WindowWaitTest, ATimerStartedAgainDuringAWaitRunsOnceAfterIt) {
    const struct {
        const char* name;
        std::function<void(QTimer&)> meanwhile;
    } cases[] = {
        {"started again", [](QTimer& timer) { timer.start(); }},
        {"stopped, then started",
         [](QTimer& timer) {
             timer.stop();
             timer.start();
         }},
        {"left alone", [](QTimer&) {}},
    };
    DialogScript none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTimer timer;
        timer.setInterval(10);
        int fired = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
        timer.start();
        {
            QUBRAwindowWait wait(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Held);
            wait.answer(50);
            c.meanwhile(timer);
            wait.answer(50);
        }
        EXPECT_EQ(fired, 0) << "held while the wait lasts";
        const auto registered = [&] {
            return QAbstractEventDispatcher::instance()->registeredTimers(&timer).size();
        };
        EXPECT_EQ(registered(), 1);
        QElapsedTimer clock;
        clock.start();
        while (fired < 3 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_GE(fired, 3) << "the timer goes on after the wait";
        timer.stop();
        EXPECT_EQ(registered(), 0) << "a stopped timer still fires";
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace
