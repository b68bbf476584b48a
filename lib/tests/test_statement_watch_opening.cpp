#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QShowEvent>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAwindow.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "testsupport/DialogScript.h"

namespace {

// A window whose first load reads every row of W, after it is shown or on its show event,
// and notes the wait lines over it each time it is drawn during that load.
class LoadingWindow : public QUBRAwindow {
public:
    explicit LoadingWindow(bool onShowEvent) : onShowEvent_(onShowEvent) { resize(400, 300); }
    void load() {
        loading_ = true;
        rows = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from W")).RecordCount();
        loading_ = false;
    }
    int rows = -1;
    int drawnLoading = 0;
    QStringList linesSeen;

protected:
    void showEvent(QShowEvent* event) override {
        QUBRAwindow::showEvent(event);
        if (onShowEvent_) load();
    }
    void paintEvent(QPaintEvent*) override {
        if (!loading_) return;
        ++drawnLoading;
        for (const QLabel* line : findChildren<QLabel*>())
            if (line->isVisible()) linesSeen << line->text();
    }

private:
    const bool onShowEvent_;
    bool loading_ = false;
};

class OpeningWindows : public SlowServerTest {};

// A window opened over a slow line is drawn while its first load waits, with the wait line
// over it (not over the window in use, which it covers), whether the load follows its show
// or runs on its show event; and it reads every row.
TEST_P(OpeningWindows, AWindowOpeningOnASlowLineIsDrawnWithTheWaitLine) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table W (m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into W (m) select repeat('x', 200) from seq_1_to_1000")));
    for (const bool onShowEvent : {false, true}) {
        SCOPED_TRACE(onShowEvent ? "on its show event" : "after its show");
        DialogScript none;
        QUBRAwindow inUse;
        inUse.resize(500, 400);
        inUse.show();
        inUse.activateWindow();
        QApplication::processEvents();
        relay_->setBytesPerSecond(64 * 1024);
        LoadingWindow opened(onShowEvent);
        opened.show();
        if (!onShowEvent) opened.load();
        relay_->setBytesPerSecond(0);
        EXPECT_GT(opened.drawnLoading, 0);
        EXPECT_FALSE(opened.linesSeen.filter(kWaitLine).isEmpty())
            << opened.linesSeen.join(u'\n').toStdString();
        EXPECT_EQ(opened.rows, 1000);
        EXPECT_TRUE(none.shown().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Server, OpeningWindows, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
