// The main window's layout, its tab change and its timer, without a company.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "app/WmainMenu.h"
#include "app/tests/ShellTest.h"
#include "editions/EditionHooks.h"

namespace {

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        main_ = new WmainMenu;
        app_->WINmainMenu = main_;
    }
    void TearDown() override {
        AppContext::liveModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
        ShellTest::TearDown();
    }
    // Where the layout put a control, in the window's own coordinates.
    QRect inWindow(QWidget* w) const { return QRect(w->mapTo(main_, QPoint(0, 0)), w->size()); }
    void chooseTab(int index) {
        QTabBar* bar = main_->TPmain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(main_->TPmain->currentIndex(), index);
    }

    WmainMenu* main_ = nullptr;
};

TEST_F(MainWindowTest, LayoutOfTheGeneralEdition) {
    EXPECT_EQ(main_->size(), QSize(500, 514));
    EXPECT_EQ(main_->minimumSize(), main_->maximumSize());
    EXPECT_FALSE(main_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("汎用販売管理システム TALVEX NX"));
    ASSERT_EQ(main_->TPmain->count(), 3);
    EXPECT_EQ(main_->TPmain->tabText(0), QStringLiteral("日常"));
    EXPECT_EQ(main_->TPmain->tabText(1), QStringLiteral("集計"));
    EXPECT_EQ(main_->TPmain->tabText(2), QStringLiteral("管理"));
    EXPECT_EQ(main_->TPmain->currentIndex(), 0);
    EXPECT_EQ(main_->findChildren<QPushButton*>().size(), 48);
    EXPECT_EQ(main_->STversion->text(), QString()) << "nothing English before the version is read";
    EXPECT_EQ(main_->STtargetUser->text(), QString());
    EXPECT_FALSE(main_->PW01->isVisibleTo(main_));
    EXPECT_FALSE(main_->FLGnotInStartUp);

    // Window coordinates of the layout, also for controls on the pages.
    struct Place {
        QWidget* control;
        QRect rect;
    };
    for (const Place& p :
         {Place{main_->PBquit, {410, 10, 70, 30}}, Place{main_->TPmain, {15, 72, 470, 385}},
          Place{main_->PBmitsumori, {133, 108, 100, 30}}, Place{main_->PBmotoKsm, {245, 418, 100, 30}},
          Place{main_->PushButton34, {133, 277, 272, 30}}, Place{main_->PBloadZIPdata, {357, 297, 100, 30}},
          Place{main_->STtargetUser, {15, 479, 300, 15}}}) {
        const QRect r = inWindow(p.control);
        EXPECT_EQ(r, p.rect) << p.control->metaObject()->className() << " "
                             << p.control->property("text").toString().toStdString();
    }
    EXPECT_EQ(main_->PBprodMaster->toolTip(),
              QStringLiteral("「SHIFT」を押しながらクリックすると「一覧編集モード」になります"));
    EXPECT_EQ(main_->PBuriage->text(), QStringLiteral("売　上"));
    for (QPushButton* b : main_->findChildren<QPushButton*>()) EXPECT_FALSE(b->autoDefault());

    // Only the windows that exist are reachable; the rest wait, visible and disabled.
    for (QPushButton* b : {main_->PBquit, main_->PBchangeCompany, main_->PBloadZIPdata})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    for (QPushButton* b : main_->waitingButtons()) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        const bool editionOnly =
            b == main_->PBsryPriceMaster || b == main_->PBhdmrDATA1 || b == main_->PBhdmrDATA2;
        if (editionOnly)
            EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
        else
            EXPECT_FALSE(b->isHidden()) << b->text().toStdString();
    }
    for (QPushButton* b :
         {main_->PushButton7, main_->PBassistSales, main_->PBassistSales1, main_->PBrepairData})
        EXPECT_FALSE(b->isEnabled());
}

// Opened for each set of editions, the main window shows exactly the buttons of the editions
// that are on, each disabled until its edition gives it something to do, and the caption of the
// first; with every edition on, the buttons of all of them show.
TEST_F(MainWindowTest, OpeningShowsTheButtonsOfTheEditionsThatAreOn) {
    struct Opened : WmainMenu {
        using WmainMenu::Event_Open;
    };
    struct Case {
        EditionSet on;
        const char* caption;
        bool sryShown, hdmrShown;
    };
    EditionSet sry, hdmr, kthm;
    sry.sry = true;
    hdmr.hdmr = true;
    kthm.kthm = true;
    for (const Case& c : {Case{EditionSet::none(), "", false, false},
                          Case{sry, "有限会社青嶺精工さま向けバージョン", true, false},
                          Case{hdmr, "ひだまり堂さま向けバージョン", false, true},
                          Case{kthm, "株式会社北浜木工館さま向けバージョン", false, false},
                          Case{EditionSet::all(), "有限会社青嶺精工さま向けバージョン", true, true}}) {
        SCOPED_TRACE(c.caption);
        EditionScope scope(c.on);
        Opened opened;
        opened.Event_Open();
        EXPECT_EQ(opened.STtargetUser->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(!opened.PBsryPriceMaster->isHidden(), c.sryShown);
        EXPECT_EQ(opened.PBsryPriceMaster->isEnabled(), c.sryShown);
        EXPECT_EQ(!opened.PBhdmrDATA1->isHidden(), c.hdmrShown);
        EXPECT_EQ(opened.PBhdmrDATA1->isEnabled(), c.hdmrShown);
        EXPECT_EQ(!opened.PBhdmrDATA2->isHidden(), c.hdmrShown);
        EXPECT_EQ(opened.PBhdmrDATA2->isEnabled(), c.hdmrShown);
    }
}

// データ調整 follows the Shift key each time 管理 is chosen, and only then.
TEST_F(MainWindowTest, RepairButtonFollowsShiftWhenTheAdminTabIsChosen) {
    Qt::KeyboardModifiers held = Qt::ShiftModifier;
    AppContext::liveModifiers = [&] { return held; };
    chooseTab(2);
    EXPECT_TRUE(main_->PBrepairData->isEnabled());
    held = Qt::NoModifier;
    chooseTab(0);
    EXPECT_TRUE(main_->PBrepairData->isEnabled());
    chooseTab(1);
    EXPECT_TRUE(main_->PBrepairData->isEnabled());
    chooseTab(2);
    EXPECT_FALSE(main_->PBrepairData->isEnabled());
    held = Qt::ShiftModifier;
    chooseTab(1);
    EXPECT_FALSE(main_->PBrepairData->isEnabled());
}

// The timer and the activation reach the ledger recalculation only once the window is ready.
TEST_F(MainWindowTest, TimerAndActivationStartTheLedgerOnlyWhenReady) {
    int started = 0;
    main_->startLedgerPasses = [&] { ++started; };
    EXPECT_TRUE(main_->Timer1->isActive());
    EXPECT_EQ(main_->Timer1->interval(), 5000);
    main_->Timer1->setInterval(5);
    main_->activateWindow();
    QTest::qWait(60);
    EXPECT_EQ(started, 0);

    main_->FLGnotInStartUp = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return started > 0; }));
    main_->Timer1->stop();
    started = 0;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    main_->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return started == 1; })) << started;
}

}  // namespace
