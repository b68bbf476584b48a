#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "data/MSTstaff.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAwindow.h"
#include "lib/QUBRAwindowWait.h"
#include "masters/LBcustMaster.h"
#include "masters/LBprodMaster.h"
#include "masters/WcustMaster.h"
#include "masters/WcustMasterEdit.h"
#include "masters/WprodMaster.h"
#include "masters/tests/ProdMasterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/SlowRelay.h"
#include "testsupport/WaitingDialog.h"

namespace {

const QString kWaitLine = QStringLiteral("データベースサーバーの応答を待っています");

// A company on the server, reached through a line that can be slowed.
class SlowLineWindows : public ProdMasterTest {
protected:
    void SetUp() override {
        relay_ = std::make_unique<SlowRelay>(MariaDbServer::instance().port(), 0);
        ASSERT_NE(relay_->port(), 0);
        env_ = std::make_unique<EnvScope>(
            std::initializer_list<std::pair<const char*, std::optional<QByteArray>>>{
                {"TALVEX_DB_PORT", QByteArray::number(relay_->port())}});
        ProdMasterTest::SetUp();
        requireDone(app_->MSTstaff->checkTable(false));
    }
    void TearDown() override {
        relay_->setBytesPerSecond(0);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProdMasterTest::TearDown();
        env_.reset();
        relay_.reset();
    }
    std::unique_ptr<SlowRelay> relay_;
    std::unique_ptr<EnvScope> env_;
};

// What each drawing of a window other than `opener` showed: the wait lines over it and
// the rows of its list.
class Drawings : public QObject {
public:
    struct Drawing {
        QStringList lines;
        int rows = 0;
    };
    explicit Drawings(const QWidget* opener) : opener_(opener) { qApp->installEventFilter(this); }
    ~Drawings() override { qApp->removeEventFilter(this); }
    QList<Drawing> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || widget != widget->window() || widget == opener_)
            return false;
        Drawing d;
        for (const QLabel* line : widget->findChildren<QLabel*>())
            if (line->isVisible() && line->text().startsWith(kWaitLine)) d.lines << line->text();
        if (const auto* list = widget->findChild<QUBRAlistBox*>()) d.rows = list->ListCount();
        seen << d;
        return false;
    }

private:
    const QWidget* opener_;
};

// A master window opened while the line passes 64 KB a second is drawn, with the wait line
// over it, while its first load waits, its list empty meanwhile (nothing half read that
// could be edited); once loaded, its list holds every stored row.
TEST_P(SlowLineWindows, AMasterWindowOpeningOnASlowLineIsDrawnWithTheWaitLine) {
    const struct {
        const char* window;
        const char* fill;
        const char* table;
        std::function<QUBRAlistBox*()> open;
    } cases[] = {
        {"商品マスタ",
         "insert into TBLprod (Name, yomikana, PcatU_CODE, X_searchStr) "
         "select concat('品', seq), concat('しな', seq), 1, concat('品', seq) from seq_1_to_1500",
         "TBLprod", [] { return static_cast<QUBRAlistBox*>(WprodMaster::open()->LBlist); }},
        {"取引先マスタ",
         "insert into TBLcust (name, yomikana, X_searchStr) "
         "select concat('取引先', seq), concat('とりひきさき', seq), concat('取引先', seq) from "
         "seq_1_to_1500",
         "TBLcust",
         [this] {
             auto* list = new WcustMaster;
             app_->WINcustMaster = list;
             list->Event_Open();
             return static_cast<QUBRAlistBox*>(list->LBlist);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QString::fromUtf8(c.fill)));
        DialogScript none;
        // The window in use when the new one is asked for, drawn and active.
        QUBRAwindow opener;
        opener.resize(500, 400);
        opener.show();
        opener.activateWindow();
        QApplication::processEvents();
        relay_->setBytesPerSecond(64 * 1024);
        Drawings drawings(&opener);
        QUBRAlistBox* list = c.open();
        relay_->setBytesPerSecond(0);
        ASSERT_FALSE(drawings.seen.isEmpty()) << "drawn while it loaded";
        QStringList lines;
        for (const Drawings::Drawing& d : drawings.seen) {
            lines << d.lines;
            EXPECT_EQ(d.rows, 0) << "drawn half loaded";
        }
        EXPECT_FALSE(lines.isEmpty()) << "the wait said over the new window";
        QList<qint32> shown;
        for (int r = 0; r < list->ListCount(); ++r) shown << list->Cell(r, 0).toInt();
        std::sort(shown.begin(), shown.end());
        QList<qint32> stored = codesOf(QString::fromUtf8(c.table));
        std::sort(stored.begin(), stored.end());
        EXPECT_GE(stored.size(), 1500);
        EXPECT_EQ(shown, stored);
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        list->window()->close();
        QApplication::processEvents();
    }
}

// Stops the server as a customer editor comes on the screen, types into the editor as soon as
// the window's thread waits on the server, as the window system hands the keys in, then lets
// the server go on a moment later (or, with `soon` false, when resume() is called).
class TypedWhileItOpens : public QObject {
public:
    TypedWhileItOpens(QString text, bool soon) : text_(std::move(text)), soon_(soon) {
        qApp->installEventFilter(this);
    }
    ~TypedWhileItOpens() override {
        qApp->removeEventFilter(this);
        if (resumer_.joinable()) resumer_.join();
        resume();
    }
    bool typed() const { return typed_; }
    void resume() {
        if (paused_.exchange(false)) {
            EXPECT_TRUE(MariaDbServer::instance().resume());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = qobject_cast<WcustMasterEdit*>(watched);
        if (editor && event->type() == QEvent::Show && !stopped_) {
            stopped_ = true;
            paused_ = MariaDbServer::instance().pause();
            EXPECT_TRUE(paused_);
            editor_ = editor;
            return false;
        }
        if (typed_ || !paused_ || !editor_ || !editor_->windowHandle() || !QUBRAwindowWait::current())
            return false;
        typed_ = true;
        for (const QChar c : text_) {
            QCoreApplication::postEvent(editor_->windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c));
            QCoreApplication::postEvent(
                editor_->windowHandle(),
                new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c));
        }
        // The server goes on a moment later, while the keys wait with the window's thread.
        if (soon_)
            resumer_ = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                resume();
            });
        return false;
    }

private:
    const QString text_;
    const bool soon_;
    std::atomic<bool> paused_{false};
    bool stopped_ = false;
    bool typed_ = false;
    QPointer<WcustMasterEdit> editor_;
    std::thread resumer_;
};

// A name typed into a new customer's editor while its opening reads wait on a server that has
// stopped answering is in the name field once the server answers, and is what is saved: the
// server back within the wait, or only after the read was given up on and the user asked.
TEST_P(SlowLineWindows, ANameTypedIntoANewCustomerWhileItsReadsWaitIsKept) {
    QUBRAstatementWatch::setSilenceSeconds(1);
    QUBRAstatementWatch::setGreetingSeconds(2);
    QUBRAsetReconnectSeconds(0.6);
    const struct {
        const char* name;
        bool backWithinTheWait;
    } cases[] = {
        {"back within the wait", true},
        {"back after the 接続エラー box", false},
    };
    const QString name = QStringLiteral("山田商店");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = new WcustMaster;
        app_->WINcustMaster = list;
        list->Event_Open();
        list->activateWindow();
        QApplication::processEvents();
        const int before = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLcust")).RecordCount();
        WcustMasterEdit* editor = nullptr;
        DialogScript dialogs;
        {
            TypedWhileItOpens typing(name, c.backWithinTheWait);
            // The box that asks about the outage is the real one, standing over the editor as
            // the keys kept for it are handed on.
            std::optional<RealDialogs> real;
            int asked = 0;
            if (!c.backWithinTheWait) {
                real.emplace(std::initializer_list<QUBRAdialogKind>{QUBRAdialogKind::LibraryDialog});
                whenWaiting([&](QUBRAdialog& box) {
                    ++asked;
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("接続エラー"));
                    typing.resume();
                    QTest::mouseClick(box.PByes, Qt::LeftButton);
                });
            }
            list->PBadd->click();
            real.reset();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = qobject_cast<WcustMasterEdit*>(w); e && e->isVisible()) editor = e;
            EXPECT_TRUE(typing.typed()) << "the editor's opening waited on the server";
            EXPECT_EQ(asked, c.backWithinTheWait ? 0 : 1);
        }
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(editor->EFcustName->text(), name);
        dialogs.button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
        const QPointer<WcustMasterEdit> open(editor);
        editor->PBreturn->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(open);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLcust")).RecordCount(),
                  before + 1);
        EXPECT_EQ(QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from TBLcust where name=?"), {name})
                      .RecordCount(),
                  1);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcust where name='山田商店'")));
        list->close();
        QApplication::processEvents();
    }
    QUBRAstatementWatch::setGreetingSeconds(60);
    QUBRAsetReconnectSeconds(15);
}

INSTANTIATE_TEST_SUITE_P(Server, SlowLineWindows, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
