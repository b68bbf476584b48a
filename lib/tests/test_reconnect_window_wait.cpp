#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAseam.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "testsupport/DialogScript.h"
#include "testsupport/WaitInput.h"

namespace {

enum class Wait { Open, Reconnect, Answer };

class ServerWaitInputTest : public SlowServerTest {};

// While the window's thread waits for the server (a company's open behind a slow greeting, at
// the first start or a switch; a reconnect behind one; a statement's slow answer), the window
// system is answered, and what the person does meanwhile acts only on the window it was aimed
// at, or is refused: no click is carried out afterwards, a close is refused with a word, keys
// typed into the window in front land there once the wait is over where the wait keeps them
// (not at an open: they would act on a company not yet there). The program's timers wait with
// it, and a statement that a queued call runs meanwhile is refused without a box.
TEST_P(ServerWaitInputTest, WhatIsDoneWhileTheServerIsWaitedForActsOnlyOnTheWindowItWasAimedAt) {
    const struct {
        const char* name;
        Wait wait;
        bool keysKept;
    } cases[] = {
        {"a company's open", Wait::Open, false},
        {"a reconnect", Wait::Reconnect, true},
        {"a statement's answer", Wait::Answer, true},
    };
    QUBRAsetReconnectSeconds(2);
    DialogScript none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaitedWindow other;
        other.show();
        WaitedWindow aimed;
        aimed.show();
        QApplication::setActiveWindow(&aimed);
        QCoreApplication::processEvents();
        bool waiting = false;
        int firedWhileWaiting = 0;
        int fired = 0;
        QTimer refresh;
        refresh.setInterval(20);
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            ++fired;
            if (waiting) ++firedWhileWaiting;
        });
        refresh.start();
        // A call queued for the window's thread, which the wait lets through: its write would run
        // in the middle of the statement waited for, or before the connection is there.
        bool queuedRan = false;
        bool queuedWhileWaiting = false;
        std::optional<QUBRAresult> queuedWrite;
        QMetaObject::invokeMethod(
            &aimed,
            [&] {
                queuedRan = true;
                queuedWhileWaiting = waiting;
                queuedWrite = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('q')"));
            },
            Qt::QueuedConnection);
        actDuringTheWait(aimed, other);
        const int beeps = QUBRAseam::beepCount();
        waiting = true;
        switch (c.wait) {
            case Wait::Open:
                relay_->setDelayMs(1500);
                QUBRA_SYS_DBopen();
                break;
            case Wait::Reconnect:
                kill(connectionId());
                relay_->setDelayMs(1500);
                EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('r')")));
                break;
            case Wait::Answer:
                EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select sleep(1.5)")).RecordCount(), 1);
                break;
        }
        waiting = false;
        relay_->setDelayMs(0);
        const int firedBefore = fired;
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(aimed.clicks, 0);
        EXPECT_EQ(other.clicks, 0);
        EXPECT_EQ(aimed.field->text(), c.keysKept ? QStringLiteral("abc") : QString());
        EXPECT_EQ(other.field->text(), QString());
        EXPECT_FALSE(aimed.closed);
        EXPECT_FALSE(other.closed);
        EXPECT_TRUE(aimed.isVisible() && other.isVisible());
        EXPECT_TRUE(aimed.closeRefusedSeen()) << aimed.wordsSeen.join(u'\n').toStdString();
        EXPECT_GE(QUBRAseam::beepCount() - beeps, c.keysKept ? 2 + 3 + 2 : 2 + 6 + 2);
        EXPECT_TRUE(queuedRan);
        EXPECT_TRUE(queuedWhileWaiting) << "the queued call ran only after the wait";
        ASSERT_TRUE(queuedWrite);
        EXPECT_TRUE(queuedWrite->failed()) << "the queued call's statement was run";
        EXPECT_EQ(firedWhileWaiting, 0);
        EXPECT_GT(fired, firedBefore) << "the timer goes on once the wait is over";
        EXPECT_EQ(rows(), c.wait == Wait::Reconnect ? 1 : 0) << "the queued call's write is not done";
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from T")));
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// `aimed` in front, "abc" typed into its field during a wait that keeps keys for it.
void typeDuringAWait(WaitedWindow& aimed) {
    aimed.show();
    QApplication::setActiveWindow(&aimed);
    QCoreApplication::processEvents();
    postKeys(aimed.field, QStringLiteral("abc"));
    QUBRAwindowWait wait(QUBRAwindowWait::Keys::KeptForTheWindow);
    wait.answer(50);
}

// Keys a wait kept for its window reach it once a box shown as the wait ended (the outage asked
// about) has gone, in order, and not while the box stands over it.
TEST(KeptKeys, KeysKeptForAWindowReachItOnceTheBoxShownAfterTheWaitHasGone) {
    WaitedWindow aimed;
    typeDuringAWait(aimed);
    EXPECT_EQ(aimed.field->text(), QString());
    QDialog box(&aimed);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(aimed.field->text(), QString()) << "typed under the box";
    box.hide();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(aimed.field->text(), QStringLiteral("abc"));
}

// Keys a wait kept for its window wait for the work that waited to be done: a wait that comes
// after it in the same work (a statement after a reconnect, a look-up's next read) hands them
// on no sooner than its own end, and the work itself, still running in the window, meets none.
TEST(KeptKeys, KeysKeptForAWindowReachItOnlyOnceTheWorkThatWaitedIsDone) {
    WaitedWindow aimed;
    typeDuringAWait(aimed);
    {
        QUBRAwindowWait next(QUBRAwindowWait::Keys::KeptForTheWindow);
        next.answer(50);
        EXPECT_EQ(aimed.field->text(), QString()) << "handed on inside the next wait";
    }
    EXPECT_EQ(aimed.field->text(), QString()) << "handed on before the work went back to the window";
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(aimed.field->text(), QStringLiteral("abc"));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, ServerWaitInputTest, ::testing::Values(Engine::MariaDB), engineName);
