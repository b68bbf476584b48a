// The start-up road end to end on both engines, the main window's close, the
// company switch and the orderly quit.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QEventLoop>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThread>
#include <QSqlQuery>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <optional>
#include <utility>

#include "lib/Wgage.h"
#include "data/MSTtableRegistry.h"
#include "app/WmainMenu.h"
#include "app/tests/ShellTest.h"
#include "editions/EditionHooks.h"
#include "data/DruntimeDefUniqueFile.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverRights.h"
#include "lib/QUBRAwindow.h"
#include "lib/QUBRAwindowWait.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/WqubraZIPload.h"
#include "maintenance/WrepairData.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "slips/Westimate.h"
#include "slips/WlistDENPYO.h"
#include "slips/Wuriage.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/FileFaults.h"
#include "testsupport/QtJapaneseScope.h"
#include "testsupport/WaitInput.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/TablesHeld.h"

namespace {

// A window that may refuse to close, as a slip with unsaved changes does.
class Refusing : public QWidget {
public:
    bool refuse = true;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

// Closes `w` as the main window's close closes the windows before its own: from the event
// loop, with the close's wait (one that lets the program's timers run) standing before the
// window's deletion. What the window's thread read once the window had closed.
QStringList readsWhileItsDeletionWaits(QWidget* w) {
    QStringList reads;
    const Qt::HANDLE windows = QThread::currentThreadId();
    const QPointer<QWidget> closed = w;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        closed->close();
        QUBRAsetSelectObserverForTesting([&](const QString& sql, const QVariantList&) {
            if (QThread::currentThreadId() == windows) reads << sql.left(80);
        });
        QUBRAwindowWait wait(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Free);
        wait.answer(150);
        loop.quit();
    });
    loop.exec();
    QUBRAsetSelectObserverForTesting(nullptr);
    return reads;
}

class StartUpTest : public ShellTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // One company: a fresh local data folder, or a fresh database on the test server.
        if (GetParam() == Engine::MariaDB) {
            MariaDbServer& server = MariaDbServer::instance();
            ASSERT_TRUE(server.running()) << server.error().toStdString();
            ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_03")));
            writeList("1\t東京商事\t127.0.0.1\t1\t3\n");
        } else {
            ASSERT_TRUE(data_.isValid());
            writeList("1\t東京商事\t" + data_.path().toUtf8() + "/\t0\t0\n");
        }
        QFile defaults(settingsFolder() + QStringLiteral("_def01.dat"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("2\n3\n2023\n4\n5\n");
    }

    void startUp() {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();  // a new local file is announced
        app_->Event_Open();
        ASSERT_TRUE(app_->WINmainMenu);
        ASSERT_TRUE(QUBRAdbIsOpen());
    }

    static void chooseAdminTab(WmainMenu* main) {
        QTabBar* bar = main->TPmain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    }

    QTemporaryDir data_;
};

TEST_P(StartUpTest, OneCompanyStartsStraightIntoItsMainWindow) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->FLGnotInStartUp);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("東京商事"));
    EXPECT_EQ(main->STversion->text(), QStringLiteral(TALVEX_VERSION "D078"));
    EXPECT_EQ(QUBRAruntimeDefSys.systemID, 1);
    EXPECT_FALSE(QUBRAnwIPaddress.isEmpty());

    ASSERT_TRUE(app_->DruntimeDefUnique);
    EXPECT_EQ(app_->DruntimeDefUnique->shitenU_CODE, 2);
    EXPECT_EQ(app_->DruntimeDefUnique->staffU_CODE, 3);
    EXPECT_EQ(app_->DruntimeDefUnique->useYear, 2023);
    ASSERT_TRUE(app_->MSTversion && app_->MSTcust && app_->MSTprinterList);
    EXPECT_EQ(app_->MSTversion->dat[0].versionSerial, 78);
    EXPECT_EQ(app_->MSTdefParam->recordCount, 1);
    EXPECT_EQ(app_->MSTdefParam->dat[0].U_CODE, 1);
    EXPECT_EQ(app_->WINcounter, 0);
    for (const char* table : {"TBLcust", "TBLmotoP", "TBLprintTEMP", "TBLprinterList"})
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("select count(*) from ") + QLatin1String(table)))
            << table;

    // Closing is refused while a watched window is open; otherwise the settings file
    // is written and the database closed.
    QWidget customers;
    customers.show();
    app_->WINcustMaster = &customers;
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(QUBRAdbIsOpen());
    customers.hide();
    app_->DruntimeDefUnique->useDay = 9;
    // The main window runs the ledger passes that other windows ask for, until it is gone.
    EXPECT_EQ(app_->ledgerJobs(), static_cast<LedgerJobs*>(main));
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(QUBRAdbIsOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->WINmainMenu; }));
    EXPECT_EQ(app_->ledgerJobs(), nullptr);
    EXPECT_EQ(readFile(settingsFolder() + QStringLiteral("_def01.dat")), QByteArray("2\n3\n2023\n4\n9\n"));
}

// The product master button opens the general editor, or the HDMR edition's model-number
// editor where that edition is on: one at a time, holding the company while it is open.
TEST_P(StartUpTest, ProductButtonOpensTheEditionsEditor) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    {
        EditionSet hdmr;
        hdmr.hdmr = true;
        EditionScope scope(hdmr);
        QTest::mouseClick(main->PBprodMaster, Qt::LeftButton);
        QPointer<QWidget> editor = app_->WINhdmrProdMasterEdit;
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(app_->WINprodMaster);
        QTest::mouseClick(main->PBprodMaster, Qt::LeftButton);
        EXPECT_EQ(app_->WINhdmrProdMasterEdit, editor);
        EXPECT_FALSE(main->close());
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->WINhdmrProdMasterEdit; }));
    }
    QTest::mouseClick(main->PBprodMaster, Qt::LeftButton);
    ASSERT_TRUE(app_->WINprodMaster);
    EXPECT_FALSE(app_->WINhdmrProdMasterEdit);
    app_->WINprodMaster->close();
}

TEST_P(StartUpTest, SlipButtonsOpenTheSlipListOfTheirKindOnce) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    ASSERT_TRUE(main->PBuriage->isEnabled());
    QTest::mouseClick(main->PBuriage, Qt::LeftButton);
    ASSERT_TRUE(app_->WINlistU);
    QPointer<QWidget> list = app_->WINlistU;
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->windowTitle().contains(QStringLiteral("売上")));
    QTest::mouseClick(main->PBuriage, Qt::LeftButton);
    EXPECT_EQ(app_->WINlistU, list);  // the open list comes forward, no second one
    EXPECT_FALSE(main->close());      // and it holds the company open

    // 新規 on the sales list opens a new sales slip window through the registry.
    auto* salesList = qobject_cast<WlistDENPYO*>(list.data());
    ASSERT_NE(salesList, nullptr);
    QTest::mouseClick(salesList->PBnew, Qt::LeftButton);
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    QPointer<QWidget> slip = app_->WINdenpyo(4, 0)->asWidget();
    EXPECT_NE(qobject_cast<Wuriage*>(slip.data()), nullptr);
    EXPECT_TRUE(slip->isVisible());
    slip->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->WINdenpyoCount(4) == 0; })) << app_->WINdenpyoCount(4);
    list->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->WINlistU || !app_->WINlistU->isVisible(); }));

    // 新規 on the estimates list opens a new estimate window the same way.
    QTest::mouseClick(main->PBmitsumori, Qt::LeftButton);
    auto* estimates = qobject_cast<WlistDENPYO*>(app_->WINlistM.data());
    ASSERT_NE(estimates, nullptr);
    QTest::mouseClick(estimates->PBnew, Qt::LeftButton);
    ASSERT_EQ(app_->WINdenpyoCount(1), 1);
    QPointer<QWidget> estimate = app_->WINdenpyo(1, 0)->asWidget();
    EXPECT_NE(qobject_cast<Westimate*>(estimate.data()), nullptr);
    EXPECT_TRUE(estimate->isVisible());
    estimate->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->WINdenpyoCount(1) == 0; })) << app_->WINdenpyoCount(1);
    estimates->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->WINlistM || !app_->WINlistM->isVisible(); }));
    EXPECT_TRUE(main->close());
}

// 取引先 opens the customer list once; it holds the company open, and closing it
// enables the button again, whose next press makes a fresh list.
// With the register preferred (or Shift held against it) the sales button shows the
// register settings and waits for "完了"; no sales list opens.
TEST_P(StartUpTest, TheSalesButtonShowsTheRegisterSettingsWhenTheRegisterIsPreferred) {
    EditionScope general(EditionSet::none());
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLdefParam set POSflgUstart=true")));
    app_->MSTdefParam->dat[0].POSflgUstart = true;
    bool shown = false;
    QTimer waiting;
    int ticks = 0;
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<WselectPOSinfo*>(top);
            if (!w || !w->isInModalWait()) continue;
            shown = w->isVisible();
            waiting.stop();
            QTest::mouseClick(w->PBclose, Qt::LeftButton);
            return;
        }
        // A window left waiting fails the test instead of holding it.
        if (++ticks > 500) {
            waiting.stop();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<WselectPOSinfo*>(top)) top->hide();
        }
    });
    waiting.start(20);
    QTest::mouseClick(main->PBuriage, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(app_->WINlistU);
    EXPECT_EQ(app_->MSTdefParam->dat[0].POSincomeCat1, 1) << "the settings were written";
    // The general register opened, and closed itself on the incomplete settings.
    EXPECT_NE(qobject_cast<WposMode*>(app_->WINposMode.data()), nullptr);
    EXPECT_FALSE(app_->WINposModeTOVRIK);

    // With the TOVRIK edition the same button opens that edition's register instead.
    EditionSet tovrik;
    tovrik.tovrik = true;
    EditionScope edition(tovrik);
    shown = false;
    ticks = 0;
    waiting.start(20);
    QTest::mouseClick(main->PBuriage, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_NE(qobject_cast<WposModeTOVRIK*>(app_->WINposModeTOVRIK.data()), nullptr);
    EXPECT_FALSE(app_->WINposModeTOVRIK->isVisible());
}

TEST_P(StartUpTest, CustomerButtonOpensTheCustomerListOnce) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    ASSERT_TRUE(main->PBcustMaster->isEnabled());
    main->PBcustMaster->click();
    QPointer<QWidget> list = app_->WINcustMaster;
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("取引先マスタ"));
    main->PBcustMaster->click();
    EXPECT_EQ(app_->WINcustMaster, list);
    EXPECT_FALSE(main->close());
    list->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
    EXPECT_TRUE(main->PBcustMaster->isEnabled());
    main->PBcustMaster->click();
    ASSERT_TRUE(app_->WINcustMaster);
    app_->WINcustMaster->close();
}

// The four statement buttons open the statement window in their modes, each once; the
// button captioned 売上元帳 opens 得意先元帳.
TEST_P(StartUpTest, StatementButtonsOpenTheirModes) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    struct Button {
        QPushButton* button;
        QPointer<QWidget>* slot;
        const char* title;
    };
    for (const Button& b : {Button{main->PBseikyu, &app_->WINdemand, "請求書"},
                            Button{main->PBseikyu1, &app_->WINdemand2, "得意先元帳"},
                            Button{main->PBkaikake, &app_->WINpayment, "仕入台帳"},
                            Button{main->PBkaikake1, &app_->WINpayment2, "仕入元帳"}}) {
        ASSERT_TRUE(b.button->isEnabled());
        b.button->click();
        QPointer<QWidget> w = *b.slot;
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(b.title));
        b.button->click();
        EXPECT_EQ(*b.slot, w);
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(*b.slot);
    }
    EXPECT_TRUE(main->close());
}

TEST_P(StartUpTest, CompanySwitchShowsTheSelectionEvenForOneCompany) {
    startUp();
    QPointer<WmainMenu> first = app_->WINmainMenu;

    // Refused while an editor window is counted: a beep, and the main window stays.
    app_->WINcounter = 1;
    const int beeps = QUBRAseam::beepCount();
    QTest::mouseClick(first->PBchangeCompany, Qt::LeftButton);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(first->isVisible());
    app_->WINcounter = 0;

    DialogScript dialogs;
    ModalSteps steps;
    steps.inSelect("the one company, selected", [](WcompanySelect& w) {
        EXPECT_EQ(w.LBlist->ListCount(), 1);
        EXPECT_EQ(w.LBlist->ListIndex(), 0);
        QTest::keyClick(w.LBlist, Qt::Key_Return);
    });
    QTest::mouseClick(first->PBchangeCompany, Qt::LeftButton);
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());  // the program lives on meanwhile
    ASSERT_TRUE(QTest::qWaitFor([&] { return anotherMainWindowReady(first); }, 15000));
    EXPECT_TRUE(steps.done());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());  // only 終了 ends it
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }));  // the old main window is gone
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_EQ(app_->WINcounter, 0);
}

// 切替 asked for again while the selection it opened is shown (a press handed on late to the
// main window that has closed): the selection stays the one answer, the company is not closed
// twice and the program does not end as if the selection's 終了 had been pressed.
TEST_P(StartUpTest, ASwitchAskedAgainWhileItsSelectionIsShownIsTheSameSwitch) {
    startUp();
    QPointer<WmainMenu> first = app_->WINmainMenu;
    DialogScript dialogs;
    ModalSteps steps;
    bool quit = false;
    steps.inSelect("asked again, then the company chosen", [&](WcompanySelect& w) {
        app_->switchCompany();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.LBlist, Qt::Key_Return);
    });
    try {
        QTest::mouseClick(first->PBchangeCompany, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return app_->WINmainMenu && app_->WINmainMenu != first.data() &&
                       app_->WINmainMenu->FLGnotInStartUp;
            },
            15000));
    } catch (const QUBRAquitRequested&) {
        quit = true;
    }
    EXPECT_FALSE(quit) << "the program ended at the selection";
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A window of the company that is open holds 切替 and the main window's close, wherever the
// program keeps it (a slot of the application, a slot of its own, none): once the company were
// closed under it, it would read a company that is gone, or the next one. Closed, it holds
// nothing.
TEST_P(StartUpTest, EveryOpenWindowOfTheCompanyHoldsTheSwitch) {
    startUp();
    const QPointer<WmainMenu> main = app_->WINmainMenu;
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"棚卸 CHK 表",
         [&] {
             main->PBmotoPcheck->click();
             return app_->WINmotoPcount.data();
         }},
        {"売上粗利推移グラフ",
         [&] {
             main->PushButton34->click();
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->isVisible() && w->inherits("WcalcSellProfitGraph")) return w;
             return static_cast<QWidget*>(nullptr);
         }},
        {"a window kept in no slot",
         [] {
             auto* w = new QUBRAwindow;
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->show();
             return static_cast<QWidget*>(w);
         }},
    };
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        const QPointer<QWidget> window = c.open();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());
        QTest::mouseClick(main->PBchangeCompany, Qt::LeftButton);
        EXPECT_TRUE(main && main->isVisible());
        EXPECT_TRUE(QUBRAdbIsOpen());
        EXPECT_TRUE(window && window->isVisible());
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(QUBRAdbIsOpen());
        window->close();
        deleteTheClosedWindows();
        EXPECT_FALSE(app_->openCompanyWindow());
    }
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(QUBRAdbIsOpen());
}

// Every button of the main window's pages, pressed, then 切替: while a window it opened stays
// open the switch is refused (the window brought forward, the company open); once that window
// is closed, 切替 reaches 会社選択, and with the company chosen again the program goes on in it:
// nothing of the windows and watches of before reads the company closed meanwhile (an error
// box would fail the test), and the main window's buttons work again.
TEST_P(StartUpTest, EachWindowOfTheMenusHoldsTheSwitchUntilClosedAndNothingReadsTheClosedCompany) {
    // The watches of the ledger lists look often enough to be seen while a close waits.
    const QScopedValueRollback<int> changes(LedgerChangeWatch::pollMs, 20);
    const QScopedValueRollback<int> holds(LedgerHoldWatch::pollMs, 20);
    startUp();
    const auto buttons = [](WmainMenu* main) {
        QList<QPushButton*> out;
        for (QPushButton* b : main->TPmain->findChildren<QPushButton*>())
            if (b->isEnabled() && !b->isHidden()) out.append(b);
        return out;
    };
    const qsizetype count = buttons(app_->WINmainMenu).size();
    ASSERT_GT(count, 30);
    // A window that waits modally (a backup's, a restore's) is let go as its own cancel would.
    // Deleted once its button's press has returned, as its own end would: not under its loop.
    QStringList modal;
    QList<QPointer<QWidget>> letGo;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<QUBRAwindow*>(w); q && q->isInModalWait() &&
                                                         !qobject_cast<WcompanySelect*>(q) &&
                                                         !qobject_cast<WcompanyEdit*>(q)) {
                modal << q->windowTitle();
                letGo << q;
                q->hide();
            }
    });
    cancel.start(10);
    int held = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointer<WmainMenu> main = app_->WINmainMenu;
        ASSERT_TRUE(main);
        QPushButton* button = buttons(main)[i];
        SCOPED_TRACE(button->text().toStdString());
        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            // The files a restore and the postal dictionary's load read: none chosen.
            if (button == main->PBrestore) dialogs.path(QStringLiteral("データ復旧"), QString());
            if (button == main->PBloadZIPdata) dialogs.path(QStringLiteral("郵便番号辞書"), QString());
            main->TPmain->setCurrentWidget(button->parentWidget());
            button->click();
            QTest::qWait(50);
        }
        for (const QPointer<QWidget>& w : std::exchange(letGo, {}))
            if (w) w->deleteLater();
        deleteTheClosedWindows();
        if (const QPointer<QWidget> open = app_->openCompanyWindow()) {
            ++held;
            QTest::mouseClick(main->PBchangeCompany, Qt::LeftButton);
            EXPECT_TRUE(main && main->isVisible());
            EXPECT_TRUE(QUBRAdbIsOpen());
            EXPECT_TRUE(open && open->isVisible());
            for (int n = 0; n < 10; ++n) {
                QWidget* w = app_->openCompanyWindow();
                if (!w) break;
                const QString title = w->windowTitle();
                // Its timers (a watch's look) read nothing once it is closed, its deletion waiting.
                EXPECT_EQ(readsWhileItsDeletionWaits(w), QStringList()) << title.toStdString();
                deleteTheClosedWindows();
            }
            ASSERT_FALSE(app_->openCompanyWindow());
        }
        // Nothing acknowledged from here: a read of the closed company is an error box, a failure.
        DialogScript dialogs;
        ModalSteps steps;
        steps.inSelect("the company chosen again", [](WcompanySelect& w) {
            QTest::qWait(200);  // what would read the closed company has its time to
            QTest::keyClick(w.LBlist, Qt::Key_Return);
        });
        QTest::mouseClick(main->PBchangeCompany, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return anotherMainWindowReady(main); }, 15000));
        EXPECT_TRUE(steps.done());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main; }));
        EXPECT_TRUE(QUBRAdbIsOpen());
        QTest::qWait(100);
    }
    EXPECT_GT(held, 20);
    EXPECT_EQ(modal, (QStringList{QStringLiteral("データ退避"), QStringLiteral("データ復旧")}));
    // What データ退避 wrote goes: the Desktop as the test found it.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                  QStringLiteral("/BKUP.DAT"));
}

TEST_P(StartUpTest, QuitAsksEveryWindowAndStopsTheJobsBeforeTheDatabaseCloses) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    Refusing slip;
    slip.show();

    QUBRAjobRunner runner;
    std::atomic<bool> stopped{false};
    ASSERT_TRUE(runner.start([&](QUBRAjobContext& job) {
        while (!job.stopRequested()) QThread::msleep(5);
        stopped = true;
        return QUBRAresult();
    }));

    // A window that stays open keeps the program running.
    QTest::mouseClick(main->PBquit, Qt::LeftButton);
    EXPECT_TRUE(slip.isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(runner.running());
    // So does a quit that the platform asks for.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_TRUE(slip.isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QUBRAdbIsOpen());
    // And so does the window manager's close of the main window (×, Alt+F4): it is the quit.
    const int asked = slip.asked;
    postCloseRequest(main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slip.asked > asked; }, 5000));
    EXPECT_TRUE(slip.isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QUBRAdbIsOpen());

    // Ctrl+W on the main window is its quit button.
    slip.refuse = false;
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QPointer<WmainMenu> gone = main;
    app_->DruntimeDefUnique->useMonth = 11;
    QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(slip.isVisible());
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(runner.running());
    EXPECT_FALSE(QUBRAdbIsOpen());
    EXPECT_EQ(readFile(settingsFolder() + QStringLiteral("_def01.dat")), QByteArray("2\n3\n2023\n11\n5\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gone; }));
}

// The stored print font is checked at every start: one not installed is warned
// about and cleared in memory only.
TEST_P(StartUpTest, PrintFontNotInstalledIsWarnedAboutAndClearedInMemory) {
    startUp();
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    struct Case {
        QString stored;
        bool warns;
    };
    for (const Case& c : {Case{QString(), false}, Case{installed, false},
                          Case{QStringLiteral("存在しない明朝"), true}, Case{QStringLiteral("   "), true}}) {
        SCOPED_TRACE(c.stored.toStdString());
        ASSERT_TRUE(app_->WINmainMenu->close());
        QUBRA_SYS_DBopen();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLdefParam set printerFont=? where U_CODE='1'"), {c.stored}));
        QUBRA_SYS_DBclose();

        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        app_->mainLoop(true);
        ASSERT_TRUE(app_->WINmainMenu && app_->WINmainMenu->FLGnotInStartUp);
        const QString warning = QStringLiteral("設定されていた印刷用のフォント「") + c.stored +
                                QStringLiteral("」は，このパソコンではインストールされていません。");
        EXPECT_EQ(dialogs.shown().size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("警告"));
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(warning));
        }
        EXPECT_EQ(app_->MSTdefParam->dat[0].printerFont, c.warns ? QString() : c.stored);
        MSTdefParam stored;
        stored.searchData(QString(), QStringLiteral("where U_CODE='1'"));
        EXPECT_EQ(stored.dat[0].printerFont, c.stored);
    }
}

// A database left by a newer program ends the start-up before any table is made;
// a version changed behind the running program ends it at the next button.
TEST_P(StartUpTest, SchemaVersionOtherThanTheProgramsEndsTheProgram) {
    startUp();
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLversion set versionSerial='77' where U_CODE='1'")));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const int beeps = QUBRAseam::beepCount();
        EXPECT_QUITS_FATALLY(app_->WINmainMenu->PBloadZIPdata_Action());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text,
                  QStringLiteral("登録データのバージョンが古くなっています。処理が続行できません。"
                                 "理由が不明な場合は開発元にご連絡ください。"));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_FALSE(QUBRAdbIsOpen());
        EXPECT_FALSE(WqubraZIPload::exists());
    }
    delete app_->WINmainMenu.data();
    QUBRA_SYS_DBopen();
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLversion set versionSerial='79' where U_CODE='1'")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLunit")));
    QUBRA_SYS_DBclose();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const int beeps = QUBRAseam::beepCount();
    EXPECT_QUITS_FATALLY(app_->mainLoop(true));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(
        dialogs.shown()[0].text,
        QStringLiteral("新しいプログラムが公開されました。最新のプログラムを入手してそれをご利用ください。"));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_FALSE(QUBRAdbIsOpen());
    ASSERT_TRUE(app_->WINmainMenu);
    EXPECT_FALSE(app_->WINmainMenu->FLGnotInStartUp);
    QUBRA_SYS_DBopen();
    QUBRAsilenceErrors quiet;
    EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("select count(*) from TBLunit")));
}

// A schema set-up that fails ends the start-up with its reason: a version row that
// cannot be written, or a migration step the database refuses.
TEST_P(StartUpTest, FailedSchemaSetUpEndsTheProgramWithItsReason) {
    startUp();
    ASSERT_TRUE(app_->WINmainMenu->close());
    const bool server = GetParam() == Engine::MariaDB;
    struct Case {
        const char* what;
        QStringList prepare;
        const char* table;
        const char* refused;
        QString message;
    };
    // The last case leaves the company without its version row.
    const Case cases[] = {
        {"step 52",
         {QStringLiteral("update TBLversion set versionSerial='51' where U_CODE='1'"),
          QStringLiteral("insert into TBLhead(Dcat) values('4')")},
         "TBLhead",
         "update",
         QStringLiteral(
             "バージョンアップのためのデータ更新に失敗しました（ステップ 52）。処理が続行できません。\n")},
        {"version row",
         {QStringLiteral("delete from TBLversion")},
         "TBLversion",
         "insert",
         QStringLiteral("データベースの準備に失敗しました。処理が続行できません。\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QUBRA_SYS_DBopen();
        for (const QString& sql : c.prepare) ASSERT_DONE(QUBRA_SYS_DBsqlExecute(sql));
        const QString table = QLatin1String(c.table), refused = QLatin1String(c.refused);
        QSqlQuery trigger(QUBRAdbConnection());
        ASSERT_TRUE(trigger.exec(
            server
                ? QStringLiteral("create trigger TRGrefuse before %1 on %2 for each row signal sqlstate "
                                 "'45000' set message_text='refused by test'")
                      .arg(refused, table)
                : QStringLiteral("create trigger TRGrefuse before %1 on %2 begin select raise(abort,'refused "
                                 "by test'); end")
                      .arg(refused, table)));
        QUBRA_SYS_DBclose();

        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();  // the library may report the refused statement first
            const int beeps = QUBRAseam::beepCount();
            EXPECT_QUITS_FATALLY(app_->mainLoop(true));
            ASSERT_FALSE(dialogs.shown().isEmpty());
            const QString shown = dialogs.shown().last().text;
            EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("refused by test"))) << shown.toStdString();
            // Each message, the library's report included, comes with its beep.
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + dialogs.shown().size());
            EXPECT_FALSE(QUBRAdbIsOpen());
            ASSERT_TRUE(app_->WINmainMenu);
            EXPECT_FALSE(app_->WINmainMenu->FLGnotInStartUp);
            delete app_->WINmainMenu.data();
        }
        QUBRA_SYS_DBopen();
        ASSERT_TRUE(QSqlQuery(QUBRAdbConnection()).exec(QStringLiteral("drop trigger TRGrefuse")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLversion set versionSerial='78'")));
        QUBRA_SYS_DBclose();
    }
}

// A new local company on a disk that fills up while it is made: the start ends with
// the one message of the failed preparation (not one per table or row) and leaves no
// table of the company behind; the next start, with room again, makes all of it.
TEST_P(StartUpTest, ACompanyMadeOnAFullDiskEndsTheStartWithOneMessageAndIsMadeAtTheNext) {
    if (GetParam() == Engine::MariaDB) GTEST_SKIP() << "the page limit is the local file's";
    QUBRAsetExtraSessionStatementsForTesting({QStringLiteral("PRAGMA max_page_count=20")});
    const auto noLimitLeft = qScopeGuard([] { QUBRAsetExtraSessionStatementsForTesting({}); });
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_THROW(app_->Event_Open(), QUBRAquitRequested);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[0].text,
                  QStringLiteral("データベースファイルが存在しないため新規に作成します"));
        const QString shown = dialogs.shown()[1].text;
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("データベースの準備に失敗しました。処理が続行できません。\n")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("full"))) << shown.toStdString();
        EXPECT_FALSE(QUBRAdbIsOpen());
        delete app_->WINmainMenu.data();
    }
    QUBRAsetExtraSessionStatementsForTesting({});  // room again
    QUBRA_SYS_DBopen();
    const QUBRArecordSet left = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select name from sqlite_master where type='table' and name like 'TBL%'"));
    ASSERT_EQ(left.RecordCount(), 1);
    EXPECT_EQ(left.IdxField(1).StringValue(), QStringLiteral("TBLqubraZIP"));
    QUBRA_SYS_DBclose();

    startUp();
    EXPECT_EQ(app_->MSTversion->dat[0].versionSerial, 78);
    EXPECT_EQ(app_->MSTdefParam->recordCount, 1);
    for (const auto& [table, rows] :
         {std::pair{"TBLunit", 19}, {"TBLcatMoney", 10}, {"TBLtax", 4}, {"TBLstaff", 1}, {"TBLprintTEMP", 0}})
        EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + QLatin1String(table))
                      .IdxField(1)
                      .IntegerValue(),
                  rows)
            << table;
}

// A ledger pass of this workstation keeps backup and restore from starting; a
// company switch asks it to stop and waits until it has, then closes the company.
TEST_P(StartUpTest, RunningLedgerPassRefusesBackupAndIsWaitedForBySwitch) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    int ledgerStarts = 0;
    main->startLedgerPasses = [&] { ++ledgerStarts; };
    std::atomic<bool> started{false};
    std::atomic<bool> stoppedByRequest{false};
    ASSERT_TRUE(main->ThreadCalcMotoP->start([&](QUBRAjobContext& context) {
        started = true;
        while (!context.stopRequested()) QThread::msleep(20);
        stoppedByRequest = true;
        return QUBRAresult();
    }));
    while (!started) QThread::msleep(2);
    const int beeps = QUBRAseam::beepCount();
    bool ran = false;
    EXPECT_FALSE(main->runHoldingLedger([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(main->FLGnotInStartUp);

    app_->DruntimeDefUnique->useDay = 17;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(stoppedByRequest);
    EXPECT_FALSE(main->ledgerPassRunning());
    EXPECT_FALSE(QUBRAdbIsOpen());
    EXPECT_EQ(readFile(settingsFolder() + QStringLiteral("_def01.dat")), QByteArray("2\n3\n2023\n4\n17\n"));
    EXPECT_EQ(ledgerStarts, 0);
}

// While the backup or restore window runs, the timer starts no pass.
TEST_P(StartUpTest, HeldLedgerStartsNoPass) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    int ledgerStarts = 0;
    main->startLedgerPasses = [&] { ++ledgerStarts; };
    bool ran = false;
    EXPECT_TRUE(main->runHoldingLedger([&] {
        ran = true;
        EXPECT_FALSE(main->FLGnotInStartUp);
        main->Timer1_Action();
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ledgerStarts, 0);
    EXPECT_TRUE(main->FLGnotInStartUp);
    main->Timer1_Action();
    EXPECT_EQ(ledgerStarts, 1);
}

// The postal-code loader holds the company open while it loads, so its rows
// cannot land in the next company's database.
TEST_P(StartUpTest, PostalLoaderAtWorkHoldsTheCompanyOpen) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    QByteArray big = "200000\n";
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i % 1000) + '\t' + QByteArray::number(i) + "\tX\n";
    const QString path = data_.path() + QStringLiteral("/zip.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    DialogScript dialogs;
    dialogs.path(QStringLiteral("郵便番号辞書"), path);
    chooseAdminTab(main);
    QTest::mouseClick(main->PBloadZIPdata, Qt::LeftButton);
    ASSERT_TRUE(WqubraZIPload::exists());
    QPointer<WqubraZIPload> loader = WqubraZIPload::instance();
    ASSERT_TRUE(loader->isWorking());
    // A second press starts no second load.
    QTest::mouseClick(main->PBloadZIPdata, Qt::LeftButton);
    EXPECT_EQ(dialogs.pending(), 0);

    QTest::mouseClick(main->PBchangeCompany, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_FALSE(main->close());
    loader->close();
    // Closed, it stops and goes: the next test starts with no loader of this one's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.isNull(); }));
}

// Backup and restore work on the whole company: refused while another window is open.
TEST_P(StartUpTest, BackupAndRestoreWaitUntilEveryOtherWindowIsClosed) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    chooseAdminTab(main);
    QPointer<WrepairData> repair = WrepairData::instance();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const int beeps = QUBRAseam::beepCount();
    for (QPushButton* button : {main->PBbackUp, main->PBrestore}) QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("ほかのウィンドウをすべて閉じてから実行してください。")));
    EXPECT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                                   QStringLiteral("/BKUP.DAT")));
    EXPECT_TRUE(main->FLGnotInStartUp);
    repair->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return repair.isNull(); }));
}

// The KTHM stock file: opening stock plus purchases minus sales before July 2009,
// the supplier's name when it exists, whole prices; an old file is replaced.
TEST_P(StartUpTest, EditionStockFileListsEveryProductWithItsOldStock) {
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString path = desktop + QStringLiteral("/ZAIKO.DAT");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content\n");
    old.close();

    main->prodListKTHM();
    EXPECT_EQ(readFile(path), QByteArray());  // no products, no lines
    EXPECT_FALSE(Wgage::isOpen());

    MSTcust cust;
    ASSERT_DONE(cust.insertDataP(QStringLiteral("name"), {QStringLiteral("大阪仕入")}));
    cust.searchData(QString(), QStringLiteral("where name='大阪仕入'"));
    const qint32 supplier = cust.dat[0].U_CODE;
    MSTprod prod;
    const QString columns = QStringLiteral("name,kataban,ScustU_CODE,ZAIKOstartNum,Uprice1,Uprice2,Sprice");
    ASSERT_DONE(prod.insertDataP(
        columns, {QStringLiteral("角材"), QStringLiteral("K-1"), supplier, 10, 1200.6, -5.4, 0.0}));
    ASSERT_DONE(prod.insertDataP(columns, {QStringLiteral("板"), QString(), 0, 0, 300.0, 280.0, 150.0}));
    ASSERT_DONE(prod.insertDataP(columns, {QStringLiteral("柱"), QString(), supplier + 5, 4, 1.0, 1.0, 1.0}));
    prod.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(prod.recordCount, 3);
    const qint32 p1 = prod.dat[0].U_CODE, p2 = prod.dat[1].U_CODE;

    MSTmeisai lines;
    const QString lineColumns = QStringLiteral("prodU_CODE,X_Ddate,X_Dcat,prodCount");
    struct Line {
        qint32 prod;
        const char* date;
        int kind;
        double count;
    };
    for (const Line& l : {Line{p1, "2009-06-30 23:59:59", 4, 3}, Line{p1, "2009-07-01 00:00:00", 4, 100},
                          Line{p1, "2009-01-05 00:00:00", 6, 2}, Line{p1, "2009-01-05 00:00:00", 1, 50},
                          Line{p1, "2009-01-05 00:00:00", 5, 50}, Line{p2, "2008-12-01 00:00:00", 4, 5}})
        ASSERT_DONE(lines.insertDataP(lineColumns, {l.prod, QString::fromLatin1(l.date), l.kind, l.count}));

    main->prodListKTHM();
    QStringList written = QString::fromUtf8(readFile(path)).split(u'\n');
    EXPECT_EQ(written.takeLast(), QString());
    written.sort();
    const QStringList expected = {
        QString::number(p1) + QStringLiteral("\t大阪仕入\tK-1\t角材\t9\t\t1201\t-5\t0\t"),
        QString::number(p2) + QStringLiteral("\t-----\t\t板\t-5\t\t300\t280\t150\t"),
        QString::number(prod.dat[2].U_CODE) + QStringLiteral("\t-----\t\t柱\t4\t\t1\t1\t1\t"),
    };
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(written, sortedExpected);

    // On a full disk the file of the last run stays as it was, and the user is told why.
    expectFullDiskTold(
        path,
        QStringLiteral("在庫データファイルを作成できませんでした。\nディスクの空き容量が不足しています。"),
        {0, 40}, [&] { main->prodListKTHM(); });

    // A file that cannot be created is reported, and nothing is read.
    ASSERT_TRUE(QDir().mkpath(path));
    expectToldOnce(
        QStringLiteral("在庫データファイルを作成できませんでした。\n同じ名前のフォルダがあります。"),
        [&] { main->prodListKTHM(); });
    QDir(path).removeRecursively();
}

// The head office files on a full disk: the user is told once with the reason, and the
// files of the last run stay as they were.
TEST_P(StartUpTest, HeadOfficeFilesOnAFullDiskAreTold) {
    EditionScope hdmr(EditionSet::all());
    startUp();
    WmainMenu* main = app_->WINmainMenu;
    expectFullDiskTold(QUBRAexportWriter::desktopPath(QStringLiteral("BUNRUI.DAT")),
                       QStringLiteral("エラーです\nディスクの空き容量が不足しています。"), {0, 10},
                       [&] { main->editionButton_Action(EditionButton::HdmrHeadOffice); });
}

// A server would keep a dead machine's sessions, with their rows, for as long as its TCP
// keep-alive takes (the system's hours where it is unset). Where the sessions keep their
// leases, the other workstations end them within seconds: nothing is told at the start, in
// any keep-alive setting, and nothing needs to be set on the server's machine.
TEST_P(StartUpTest, AServerWhereTheLeasesAreKeptIsNotToldOfItsKeepAliveAtTheStart) {
    if (GetParam() != Engine::MariaDB) GTEST_SKIP() << "the local file has no sessions";
    MariaDbServer& server = MariaDbServer::instance();
    const auto keepAlive = [&server](int time, int interval, int probes) {
        for (const auto& [name, value] :
             {std::pair{"time", time}, std::pair{"interval", interval}, std::pair{"probes", probes}})
            EXPECT_TRUE(
                server.adminExec(QStringLiteral("SET GLOBAL tcp_keepalive_%1=%2").arg(name).arg(value)));
    };
    const auto asTheTestServerHasIt = qScopeGuard([&] { keepAlive(60, 10, 5); });
    const struct {
        const char* what;
        int time, interval, probes;
    } cases[] = {
        {"about two minutes", 60, 10, 5},
        {"unset", 0, 0, 0},
        {"longer than two minutes", 600, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keepAlive(c.time, c.interval, c.probes);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        app_->Event_Open();
        ASSERT_TRUE(app_->WINmainMenu);
        EXPECT_TRUE(app_->WINmainMenu->FLGnotInStartUp) << "the start goes on";
        EXPECT_FALSE(dialogs.wasShown(QStringLiteral("tcp_keepalive")));
        delete app_->WINmainMenu.data();
        QUBRA_SYS_DBclose();
    }
}

// Another workstation's save holds its tables locked while this one starts (a machine that died
// in it holds them until its session is ended): the start reaches its menu while they are still
// held, and asks the server for no lock on them, so that no third workstation's read queues
// behind it. The default rows stay as they were; a table whose default rows are gone gets them,
// at this start where it is free, at the next where it was held.
TEST_P(StartUpTest, AStartBesideASaveReachesItsMenuWhileTheSaveHoldsItsTables) {
    if (GetParam() != Engine::MariaDB) GTEST_SKIP() << "the local file has no table locks";
    MariaDbServer& server = MariaDbServer::instance();
    const QString database = QStringLiteral("qubra_talvex_03");
    const auto rows = [&](const QString& table) {
        return server.adminValue(QStringLiteral("select count(*) from %1.%2").arg(database, table)).toInt();
    };
    const auto close = [this] {
        delete app_->WINmainMenu.data();
        QUBRA_SYS_DBclose();
    };
    const struct {
        const char* what;
        const char* locks;    // what the save holds
        const char* emptied;  // a table with default rows, its rows gone
        bool heldEmptied;     // ... among the tables the save holds
    } cases[] = {
        {"a customer save", "TBLcust WRITE, TBLqubraZIP WRITE", "TBLtax", false},
        {"a sales-slip save", "TBLhead WRITE, TBLmeisai WRITE, TBLcust WRITE, TBLprod WRITE, TBLstaff READ",
         "TBLunit", false},
        {"a unit save", "TBLunit WRITE, TBLqubraZIP WRITE", "TBLunit", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startUp();
        close();
        QMap<QString, int> defaults;
        for (const MSTregisteredTable& t : MSTtableRegistry::tables())
            if (t.withDefaults) defaults[t.schema->table()] = rows(t.schema->table());
        const QString emptied = QLatin1String(c.emptied);
        ASSERT_GT(defaults.value(emptied), 0);
        ASSERT_TRUE(server.adminExec(QStringLiteral("delete from %1.%2").arg(database, emptied)));
        {
            TablesHeld save(database, QLatin1String(c.locks), 6,
                            {QStringLiteral("TBLshiten"), QStringLiteral("TBLstaff")});
            ASSERT_TRUE(save.held());
            startUp();
            EXPECT_TRUE(app_->WINmainMenu->FLGnotInStartUp);
            EXPECT_TRUE(save.stillHeld()) << "the menu came only once the save had let go";
            save.letGo();
            QStringList requests;
            for (const QString& waiting : save.waitsSeen())
                if (!waiting.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) requests << waiting;
            EXPECT_EQ(requests, QStringList()) << "waited for a lock on the save's tables";
            EXPECT_EQ(save.readsRefused(), QStringList()) << "a third workstation's read queued";
        }
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            if (it.key() == emptied) continue;
            EXPECT_EQ(rows(it.key()), it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(rows(emptied), c.heldEmptied ? 0 : defaults.value(emptied)) << "filled where it was free";
        close();
        startUp();
        EXPECT_EQ(rows(emptied), defaults.value(emptied)) << "filled once it is free";
        close();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StartUpTest, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         engineName);

// A local company whose database file is there but empty is made a new company only
// when the user says so; otherwise nothing is written and the program ends.
class EmptyFileStartUpTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(data_.isValid());
        QFile empty(file());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        writeList("1\t東京商事\t" + data_.path().toUtf8() + "/\t0\t0\n");
    }

    QString file() const { return data_.path() + QStringLiteral("/TALVEX.rsd"); }
    QString question() const {
        return QStringLiteral(
                   "データベースファイル %1 は空です（0 バイト）。\n新しい会社のデータベースとして初期化し"
                   "ますか？")
            .arg(file());
    }
    static QStringList tables() {
        QStringList names;
        QSqlQuery q(QUBRAdbConnection());
        EXPECT_TRUE(
            q.exec(QStringLiteral("select name from sqlite_master where type='table' order by name")));
        while (q.next()) names << q.value(0).toString();
        return names;
    }

    QTemporaryDir data_;
};

TEST_F(EmptyFileStartUpTest, WithoutAYesNothingIsWrittenAndTheProgramEnds) {
    for (const int answer : {1, 0}) {  // "中止", and a question closed without an answer
        SCOPED_TRACE(answer);
        DialogScript dialogs;
        dialogs.button(QStringLiteral("は空です"), answer);
        EXPECT_QUITS_FATALLY(app_->Event_Open());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, QUBRAdialogKind::LibraryDialog);
        EXPECT_EQ(dialogs.shown()[0].text, question());
        EXPECT_EQ(dialogs.shown()[0].buttons,
                  (QStringList{QStringLiteral("中止"), QStringLiteral("初期化する"), QString()}));
        EXPECT_FALSE(QUBRAdbIsOpen());
        EXPECT_EQ(QFileInfo(file()).size(), 0);
        // Not even the engine's journal files beside it.
        EXPECT_EQ(QDir(data_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("TALVEX.rsd")});
        if (app_->WINmainMenu) delete app_->WINmainMenu.data();
    }
}

TEST_F(EmptyFileStartUpTest, WithAYesItBecomesACompleteCompany) {
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("は空です"), 2);
        app_->Event_Open();
        EXPECT_EQ(dialogs.shown().size(), 1);  // the question only: no notice of a missing file
    }
    ASSERT_TRUE(app_->WINmainMenu && app_->WINmainMenu->FLGnotInStartUp);
    EXPECT_EQ(app_->MSTversion->dat[0].versionSerial, 78);
    EXPECT_EQ(app_->MSTdefParam->recordCount, 1);
    const QStringList initialised = tables();
    ASSERT_TRUE(app_->WINmainMenu->close());
    EXPECT_GT(QFileInfo(file()).size(), 0);

    // The same tables as a company whose file did not exist at all.
    QTemporaryDir fresh;
    writeList("1\t大阪商事\t" + fresh.path().toUtf8() + "/\t0\t0\n");
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        app_->mainLoop(true);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("データベースファイルが存在しないため新規に作成します")));
    }
    ASSERT_TRUE(app_->WINmainMenu && app_->WINmainMenu->FLGnotInStartUp);
    EXPECT_FALSE(initialised.isEmpty());
    EXPECT_EQ(initialised, tables());
}

// A program ended while it tells that it creates the company's file (the notice on
// screen) leaves what the next start opens as the company's file, asking nothing; what a
// program ended sooner still left while it made its file is cleared.
TEST_F(ShellTest, AStartEndedAtTheCreationNoticeLeavesAWholeFile) {
    QTemporaryDir data, atTheNotice;
    writeList("1\t東京商事\t" + data.path().toUtf8() + "/\t0\t0\n");
    const QString leftover = data.filePath(QStringLiteral("TALVEX.rsd.4242-1-1.making"));
    ASSERT_TRUE(QFile(leftover).open(QIODevice::WriteOnly));
    {
        DialogScript dialogs;
        // What a program killed now leaves: the folder as it stands.
        dialogs.whenShown([&](const QUBRAdialogRequest& r) {
            if (!r.text.contains(QStringLiteral("新規に作成します"))) return;
            for (const QString& name : QDir(data.path()).entryList(QDir::Files | QDir::Hidden))
                EXPECT_TRUE(QFile::copy(data.filePath(name), atTheNotice.filePath(name)))
                    << name.toStdString();
        });
        dialogs.acknowledgeNotices();
        app_->mainLoop(true);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("データベースファイルが存在しないため新規に作成します")));
    }
    ASSERT_TRUE(app_->WINmainMenu && app_->WINmainMenu->FLGnotInStartUp);
    EXPECT_FALSE(QFile::exists(leftover));
    ASSERT_TRUE(app_->WINmainMenu->close());
    const QStringList left = QDir(atTheNotice.path()).entryList({QStringLiteral("TALVEX.rsd*")}, QDir::Files);
    ASSERT_TRUE(left.contains(QStringLiteral("TALVEX.rsd")));
    EXPECT_GT(QFileInfo(atTheNotice.filePath(QStringLiteral("TALVEX.rsd"))).size(), 0);
    for (const QString& name : left)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".making"))) << name.toStdString();

    // Started again on what was left: the company opens whole, with nothing asked.
    app_.reset();
    QUBRA_SYS_DBclose();
    app_ = std::make_unique<TALVEX>();
    writeList("1\t東京商事\t" + atTheNotice.path().toUtf8() + "/\t0\t0\n");
    {
        DialogScript none;
        app_->mainLoop(true);
        EXPECT_TRUE(none.shown().isEmpty());
    }
    ASSERT_TRUE(app_->WINmainMenu && app_->WINmainMenu->FLGnotInStartUp);
    ASSERT_FALSE(app_->MSTversion->dat.isEmpty());
    EXPECT_EQ(app_->MSTversion->dat[0].versionSerial, 78);
    EXPECT_EQ(app_->MSTdefParam->recordCount, 1);
}

// A company on the server that cannot be opened: the start-up says which of the
// usual causes it is, with the engine's text, and ends the program.
class ServerStartUpTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MariaDbServer& server = MariaDbServer::instance();
        ASSERT_TRUE(server.running()) << server.error().toStdString();
    }

    // Starts the program on the one company of the list and returns what it said
    // before it ended; a start-up that goes on fails the test.
    QVector<QUBRAdialogRequest> failedStartUp(const QByteArray& list) {
        writeList(list);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_QUITS_FATALLY(app_->Event_Open());
        EXPECT_FALSE(QUBRAdbIsOpen());
        EXPECT_TRUE(!app_->WINmainMenu || !app_->WINmainMenu->FLGnotInStartUp);
        if (app_->WINmainMenu) delete app_->WINmainMenu.data();
        return dialogs.shown();
    }

    static int portNobodyListensOn() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();  // free again once the probe is gone
    }
};

TEST_F(ServerStartUpTest, OpenFailuresAreToldApartWithTheEnginesText) {
    MariaDbServer& server = MariaDbServer::instance();
    ASSERT_TRUE(server.adminExec(QStringLiteral("DROP DATABASE IF EXISTS qubra_talvex_42")));
    // A server whose anonymous accounts were removed, as its setup asks.
    for (const QString& drop : {QStringLiteral("DROP USER IF EXISTS ''@'localhost'"),
                                QStringLiteral("DROP USER IF EXISTS ''@'127.0.0.1'"),
                                QStringLiteral("EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ''''@', "
                                               "QUOTE(@@hostname))")})
        ASSERT_TRUE(server.adminExec(drop));
    struct Case {
        const char* what;
        std::optional<QByteArray> password;  // none: the test server's
        std::optional<QByteArray> port;
        QByteArray list;
        QString message;
        QString engine;
    };
    const QByteArray password = qgetenv("TALVEX_DB_PASSWORD");
    const QString portFrom = QStringLiteral("ポート番号 %1 は環境変数 TALVEX_DB_PORT から読み込みました。");
    const int nobody = portNobodyListensOn();
    const Case cases[] = {
        {"wrong password", QByteArray("not") + password, std::nullopt, "1\t東京商事\t127.0.0.1\t1\t3\n",
         QStringLiteral(
             "データベースサーバーに接続できませんでした。ユーザー名またはパスワードが正しくありません。"
             "\nユーザー名 qubra は環境変数 TALVEX_DB_USER から読み込みました。"
             "\nパスワードは環境変数 TALVEX_DB_PASSWORD から読み込みました。"
             "\n（サーバー接続の設定を確認してください）\n　プログラムを終了します。"),
         QStringLiteral("Access denied for user 'qubra'")},
        {"port nobody listens on", std::nullopt, QByteArray::number(nobody), "1\t東京商事\t127.0.0.1\t1\t3\n",
         QStringLiteral("データベースサーバー 127.0.0.1 のポート %1 に接続できませんでした。サーバーが動いて"
                        "いるか，ホスト名とポート番号が正しいか，ネットワークを確認してください。\n")
                 .arg(nobody) +
             portFrom.arg(nobody) + QStringLiteral("\n　プログラムを終了します。"),
         QStringLiteral("Can't connect to server on '127.0.0.1'")},
        {"database that does not exist", std::nullopt, std::nullopt, "1\t東京商事\t127.0.0.1\t1\t42\n",
         QStringLiteral(
             "ネットワーク上にデータベース qubra_talvex_42（データベース番号 42）が作成されていません。\n"
             "データベースサーバー 127.0.0.1 上で作成するか，会社一覧のデータ場所のデータベース番号を"
             "確認してください。\n　プログラムを終了します。"),
         QStringLiteral("Unknown database 'qubra_talvex_42'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvScope env({{"TALVEX_DB_PASSWORD", c.password ? c.password : qgetenv("TALVEX_DB_PASSWORD")},
                      {"TALVEX_DB_PORT", c.port ? c.port : qgetenv("TALVEX_DB_PORT")}});
        const QVector<QUBRAdialogRequest> shown = failedStartUp(c.list);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(c.message + QStringLiteral("\n\n")))
            << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(c.engine)) << shown[0].text.toStdString();
        EXPECT_FALSE(
            shown[0].text.contains(QStringLiteral("QMYSQL")));  // the engine's words, not the driver's
    }
}

// An account whose name and password are right, refused because the server's anonymous
// accounts come first for a connection from its own machine: the notice names that cause
// beside a wrong password, and the statements that remove them.
TEST_F(ServerStartUpTest, AnAccountShadowedByAnonymousAccountsIsToldHowToRemoveThem) {
    MariaDbServer& server = MariaDbServer::instance();
    ASSERT_TRUE(
        server.adminExec(QStringLiteral("CREATE USER IF NOT EXISTS 'tanaka'@'%' IDENTIFIED BY 'pw7'")));
    ASSERT_TRUE(
        server.adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `qubra\\_talvex%`.* TO 'tanaka'@'%'")));
    ASSERT_TRUE(server.adminExec(QStringLiteral("CREATE USER IF NOT EXISTS ''@'localhost'")));
    ASSERT_TRUE(server.adminExec(QStringLiteral("CREATE USER IF NOT EXISTS ''@'127.0.0.1'")));
    const auto dropAfter = qScopeGuard([&] {
        for (const QString& user : {QStringLiteral("'tanaka'@'%'"), QStringLiteral("''@'localhost'"),
                                    QStringLiteral("''@'127.0.0.1'")})
            EXPECT_TRUE(server.adminExec(QStringLiteral("DROP USER IF EXISTS ") + user));
    });
    ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_03")));
    EnvScope env({{"TALVEX_DB_USER", "tanaka"}, {"TALVEX_DB_PASSWORD", "pw7"}});
    const QVector<QUBRAdialogRequest> shown = failedStartUp("1\t東京商事\t127.0.0.1\t1\t3\n");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral(
        "データベースサーバーに接続できませんでした。原因は次のどちらかです。\n"
        "・ユーザー名またはパスワードが正しくない\n"
        "・サーバーに匿名ユーザー（ユーザー名が空のアカウント）が残っていて，このパソコンからの"
        "接続は正しいユーザー名とパスワードでも拒否される\n"
        "ユーザー名 tanaka は環境変数 TALVEX_DB_USER から読み込みました。\n"
        "パスワードは環境変数 TALVEX_DB_PASSWORD から読み込みました。\n"
        "匿名ユーザーは，サーバー上で次の 2 行を実行して削除してください（mariadb-secure-installation "
        "でも削除できます）。\n"
        "DROP USER IF EXISTS ''@'localhost';\n"
        "EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ''''@', QUOTE(@@hostname));\n"
        "　プログラムを終了します。\n\n")))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Access denied for user 'tanaka'")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("pw7")));
}

// An account without a right the program's statements need (a hosted server's tick-list) is
// told at the open, once, by the right's name and the grant to ask for, and the program ends
// before it has made or changed anything; each right the program needs, missing alone, and
// the tick-list of the four data rights.
TEST_F(ServerStartUpTest, AnAccountMissingARightIsToldItAtTheOpenByName) {
    MariaDbServer& server = MariaDbServer::instance();
    const auto dropAfter = qScopeGuard(
        [&] { EXPECT_TRUE(server.adminExec(QStringLiteral("DROP USER IF EXISTS 'hosted'@'%'"))); });
    QStringList all;
    for (const QUBRAserverRights::Right& r : QUBRAserverRights::needed()) all << r.name;
    QList<QStringList> cases;
    for (const QString& right : all) cases << QStringList{right};
    cases << all.mid(4);  // only SELECT, INSERT, UPDATE, DELETE granted
    ASSERT_EQ(all.mid(0, 4), (QStringList{"SELECT", "INSERT", "UPDATE", "DELETE"}));
    EnvScope env({{"TALVEX_DB_USER", "hosted"}, {"TALVEX_DB_PASSWORD", "pw9"}});
    for (const QStringList& missing : cases) {
        SCOPED_TRACE(missing.join(u',').toStdString());
        ASSERT_TRUE(server.adminExec(QStringLiteral("DROP USER IF EXISTS 'hosted'@'%'")));
        ASSERT_TRUE(server.adminExec(QStringLiteral("CREATE USER 'hosted'@'%' IDENTIFIED BY 'pw9'")));
        ASSERT_TRUE(
            server.adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `qubra\\_talvex%`.* TO 'hosted'@'%'")));
        ASSERT_TRUE(server.adminExec(QStringLiteral("REVOKE %1 ON `qubra\\_talvex%`.* FROM 'hosted'@'%'")
                                         .arg(missing.join(QStringLiteral(", ")))));
        ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_03")));
        const QVector<QUBRAdialogRequest> shown = failedStartUp("1\t東京商事\t127.0.0.1\t1\t3\n");
        ASSERT_EQ(shown.size(), 1);
        const QString& text = shown[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral(
            "データベースサーバーのアカウント hosted@% には，データベース qubra_talvex_03 に対する次の権限が"
            "ないため，会社を開けません。\n")))
            << text.toStdString();
        for (const QString& right : all)
            EXPECT_EQ(text.contains(QStringLiteral("・") + right + QStringLiteral("：")),
                      missing.contains(right))
                << right.toStdString() << "\n"
                << text.toStdString();
        EXPECT_TRUE(
            text.endsWith(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, "
                                         "CREATE TEMPORARY TABLES, LOCK TABLES ON `qubra\\_talvex\\_03`.* "
                                         "TO 'hosted'@'%';\n　プログラムを終了します。")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("pw9")));
        EXPECT_EQ(
            server
                .adminValue(QStringLiteral(
                    "select count(*) from information_schema.tables where table_schema='qubra_talvex_03'"))
                .toInt(),
            0);
    }
}

// A server company's database number is used only when it is one from 1 to 99; any other
// is refused as the list writes it, and no other company's database is opened instead.
TEST_F(ServerStartUpTest, DatabaseNumberOutsideOneTo99IsRefusedAsWritten) {
    MariaDbServer& server = MariaDbServer::instance();
    // The database of company 2, which a number made up from the list position would open.
    ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_02")));
    const auto tablesOfCompany2 = [&] {
        const QVariant n = server.adminValue(QStringLiteral(
            "select count(*) from information_schema.tables where table_schema='qubra_talvex_02'"));
        return n.isValid() ? n.toInt() : -1;
    };
    struct Case {
        QByteArray field;  // the fifth field of the line, as written
        QString shown;
    };
    const Case cases[] = {{"\tx", QStringLiteral("x")},
                          {"\t0", QStringLiteral("0")},
                          {"\t", QString()},
                          {"", QString()},  // no fifth field at all
                          {"\t100", QStringLiteral("100")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const QVector<QUBRAdialogRequest> shown = failedStartUp("2\t札幌商事\t127.0.0.1\t1" + c.field + "\n");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text,
                  QStringLiteral(
                      "データベース番号 %1 は使用できません（1 から 99 まで）。\n　プログラムを終了します。")
                      .arg(c.shown));
        EXPECT_EQ(tablesOfCompany2(), 0);
    }
}

// Settings folder unusable: its own reason, then the start-up's, and the end.
TEST_F(ShellTest, BlockedSettingsFolderEndsTheProgramWithTwoMessages) {
    QDir().mkpath(documents());
    QFile blocker(documents() + QStringLiteral("/QUBRA"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_QUITS_FATALLY(app_->Event_Open());
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("QUBRA という名前のファイルが存在します。")));
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("プログラムが起動できませんでした。処理を終了します。"));
    EXPECT_FALSE(WcompanySelect::shared().isVisible());
}

// Nothing English meets a new user at the start: with Qt's Japanese texts in place as the
// program puts them, every notice the start can show answers in Japanese, and no window
// shown under one carries a placeholder text.
TEST_F(ShellTest, StartUpNoticesAndTheWindowsUnderThemSpeakJapanese) {
    const QtJapaneseScope japanese;
    ASSERT_TRUE(japanese.installed()) << QtJapaneseScope::kMissing;
    QStringList shown, faults;
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const auto look = [&](const QUBRAdialogRequest& r) {
        shown << r.text;
        if (r.buttons.join(QString()).trimmed().isEmpty())
            faults << r.text + QStringLiteral(": no button text");
        for (const QString& b : r.buttons)
            if (b.contains(latin)) faults << r.text + QStringLiteral(": button ") + b;
        for (const QWidget* w : QApplication::topLevelWidgets())
            for (const QLabel* l : w->findChildren<QLabel*>())
                if (w->isVisible() && l->isVisibleTo(w) && l->text().contains(QLatin1String("Untitled")))
                    faults << w->windowTitle() + QStringLiteral(" under \"") + r.text + u'"';
    };
    const auto start = [&](const std::function<void(DialogScript&)>& answer) {
        DialogScript dialogs;
        dialogs.acknowledgeNotices().whenShown(look);
        if (answer) answer(dialogs);
        try {
            app_->Event_Open();
        } catch (const QUBRAquitRequested&) {
        }
        if (app_->WINmainMenu) delete app_->WINmainMenu.data();
        QUBRA_SYS_DBclose();
    };

    {  // no company registered yet: the program is left at once
        DialogScript quiet;
        ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
        ModalSteps steps;
        steps.inSelect("leave", [](WcompanySelect& w) { QTest::mouseClick(w.PBend, Qt::LeftButton); });
        start({});
    }
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    writeList("1\t東京商事\t" + data.path().toUtf8() + "/\t0\t0\n");
    start({});  // a new company's file is made under the main window
    QFile blocker(data.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writeList("1\t東京商事\t" + blocker.fileName().toUtf8() + "/sub/\t0\t0\n");
    start({});  // the file cannot be made
    removeSettings();
    QDir().mkpath(documents());
    QFile settings(documents() + QStringLiteral("/QUBRA"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    start({});  // the settings folder cannot be made

    for (const QString& notice : {QStringLiteral("処理する会社を新規登録してください"),
                                  QStringLiteral("データベースファイルが存在しないため新規に作成します"),
                                  QStringLiteral("データベースファイルが作成できません"),
                                  QStringLiteral("QUBRA という名前のファイルが存在します"),
                                  QStringLiteral("プログラムが起動できませんでした")})
        EXPECT_TRUE(
            std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return t.contains(notice); }))
            << notice.toStdString() << " in " << shown.join(u'|').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
