// The remark text that prints, and the register's customer display: opened on a
// second screen, placed, and its position kept in the settings row.
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <memory>

#include "lib/ScreenArea.h"
#include "app/TALVEX.h"
#include "register/WsubDisplayPOS.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"

namespace {

TEST(MemoTest, PrintedRemarkFollowsTheMemoSetting) {
    struct Case {
        QString memo;
        QString printedWhenOnlyMarked;  // FLGmemoPrint true
        QString printedOtherwise;       // FLGmemoPrint false
    };
    const Case cases[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("/"), QString(), QString()},
        {QStringLiteral("/社内用メモ"), QStringLiteral("社内用メモ"), QString()},
        {QStringLiteral("／社内用メモ"), QStringLiteral("社内用メモ"), QString()},  // full-width slash
        {QStringLiteral("／ＡＢＣ　１"), QStringLiteral("ＡＢＣ　１"), QString()},  // the rest is not folded
        {QStringLiteral("納品は午前中"), QString(), QStringLiteral("納品は午前中")},
        {QStringLiteral(" /先頭に空白"), QString(), QStringLiteral(" /先頭に空白")},
        {QStringLiteral("　/全角空白"), QString(), QStringLiteral("　/全角空白")},
        {QStringLiteral("a/b"), QString(), QStringLiteral("a/b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TALVEX::makeMemoString(c.memo, true), c.printedWhenOnlyMarked) << c.memo.toStdString();
        EXPECT_EQ(TALVEX::makeMemoString(c.memo, false), c.printedOtherwise) << c.memo.toStdString();
    }
}

// A company open with its settings row loaded, as after the main window's start-up.
class DisplayTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TALVEX>();
        app_->createTableObjects();
        requireDone(app_->MSTdefParam->checkTable(true));
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
        ASSERT_EQ(app_->MSTdefParam->recordCount, 1);
        dialogs_ = std::make_unique<DialogScript>();  // a database error would fail the test
    }
    void TearDown() override {
        setScreenAreasForTests(std::nullopt);
        if (app_->WINsubDisplayPOS) delete app_->WINsubDisplayPOS.data();
        // Displays closed by the test go, with the moves still queued for them, while
        // the application object they report to exists.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs_.reset();
        app_.reset();
        CompanyTest::TearDown();
    }
    // A main screen of 1280 x 800 with a menu bar of 25, and a 1024 x 768 screen to its right or left.
    static void twoScreens(bool secondOnTheLeft = false) {
        const int left = secondOnTheLeft ? -1024 : 1280;
        setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)},
                                                 {QRect(left, 0, 1024, 768), QRect(left, 22, 1024, 746)}});
    }
    QPoint stored() {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select POSsubDisplayX,POSsubDisplayY from TBLdefParam where U_CODE='1'"));
        EXPECT_EQ(rs.RecordCount(), 1);
        return QPoint(int(rs.Field(QStringLiteral("POSsubDisplayX")).IntegerValue()),
                      int(rs.Field(QStringLiteral("POSsubDisplayY")).IntegerValue()));
    }
    QPoint inMemory() const {
        return QPoint(app_->MSTdefParam->dat[0].POSsubDisplayX, app_->MSTdefParam->dat[0].POSsubDisplayY);
    }

    std::unique_ptr<TALVEX> app_;
    std::unique_ptr<DialogScript> dialogs_;
};

TEST_P(DisplayTest, MemoRuleReadsTheLoadedSettingsRow) {
    app_->MSTdefParam->dat[0].FLGmemoPrint = true;
    EXPECT_EQ(app_->makeMemoString(QStringLiteral("／内部")), QStringLiteral("内部"));
    app_->MSTdefParam->dat[0].FLGmemoPrint = false;
    EXPECT_EQ(app_->makeMemoString(QStringLiteral("／内部")), QString());
}

TEST_P(DisplayTest, OneScreenHasNoDisplay) {
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}});
    app_->MSTdefParam->dat[0].POSsubDisplayX = 1500;
    WsubDisplayPOS::WINopenSubDisplay(false);
    WsubDisplayPOS::WINopenSubDisplay(true);
    EXPECT_FALSE(app_->WINsubDisplayPOS);
}

TEST_P(DisplayTest, OpensOnTheMainScreenThenRemembersWhereItWasMoved) {
    twoScreens();
    WsubDisplayPOS::WINopenSubDisplay(true);  // "SD 復帰"
    ASSERT_TRUE(app_->WINsubDisplayPOS);
    WsubDisplayPOS* display = WsubDisplayPOS::current();
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->windowTitle(), QStringLiteral("レジモード"));
    EXPECT_EQ(display->STtotalPrice->text(), QStringLiteral("-"));
    EXPECT_EQ(display->size(), QSize(819, 596));  // 0.8 of the second screen's free area
    EXPECT_EQ(display->pos(), QPoint(1280 - 20 - 819, 25 + 20));
    EXPECT_EQ(display->STtotalPrice->geometry(), QRect(335, 37, 444, 149));
    EXPECT_EQ(display->STlabel03->geometry(), QRect(40, 409, 295, 149));
    EXPECT_EQ(inMemory(), QPoint(441, 45));
    EXPECT_EQ(stored(), QPoint(441, 45));

    // Dropped wholly right of the main screen: centred on the second screen.
    display->move(1400, 300);
    EXPECT_EQ(display->pos(), QPoint(1382, 86));
    EXPECT_EQ(stored(), QPoint(1382, 86));
    // A left edge exactly on the main screen's right edge stays where it is.
    display->move(1280, 10);
    EXPECT_EQ(display->pos(), QPoint(1280, 10));
    EXPECT_EQ(stored(), QPoint(1280, 10));
    display->move(1390, 86);
    EXPECT_EQ(display->pos(), QPoint(1382, 86));

    // Closed, and opened again by a register: where it was last.
    display->close();
    EXPECT_FALSE(app_->WINsubDisplayPOS);
    WsubDisplayPOS::WINopenSubDisplay(false);
    ASSERT_TRUE(app_->WINsubDisplayPOS);
    EXPECT_NE(app_->WINsubDisplayPOS.data(), display);
    EXPECT_EQ(app_->WINsubDisplayPOS->pos(), QPoint(1382, 86));

    // A company's start-up lets go of a display still open; when that one closes the
    // slot of a newer display stays.
    WsubDisplayPOS* old = WsubDisplayPOS::current();
    app_->resetWindowRegistry();
    WsubDisplayPOS::WINopenSubDisplay(false);
    WsubDisplayPOS* current = WsubDisplayPOS::current();
    ASSERT_NE(current, old);
    old->close();
    EXPECT_EQ(app_->WINsubDisplayPOS.data(), current);
}

TEST_P(DisplayTest, SecondScreenOnTheLeftGivesANegativePosition) {
    twoScreens(true);
    WsubDisplayPOS::WINopenSubDisplay(true);
    WsubDisplayPOS* display = WsubDisplayPOS::current();
    ASSERT_TRUE(display);
    display->move(-900, 0);  // its right edge left of 0
    EXPECT_EQ(display->pos(), QPoint(-921, 86));
    EXPECT_EQ(stored(), QPoint(-921, 86));
}

TALVEX_BOTH_ENGINES(DisplayTest);

}  // namespace
