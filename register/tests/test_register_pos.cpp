// The register screen through its real controls on both engines: the opening (required
// settings, layout, date, customer display), products and commands typed into the
// product field, the tender keys, a sale booked exactly, a refused booking that keeps
// the screen, the receipt printed from the screen, and the display that follows.
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/EFprod.h"
#include "controls/WsearchProd.h"
#include "data/MSTmotoK.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "data/SlipKindTraits.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowWait.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/WposMode.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/ReceiptOutputs.h"
#include "register/tests/RegisterTest.h"
#include "slips/SlipWindowBase.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FiguresWhole.h"
#include "testsupport/HookScope.h"
#include "testsupport/UserTyping.h"
#include "testsupport/ZoneScopes.h"

namespace {

const QList<ScreenArea> kTwoScreens = {{QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878)},
                                       {QRect(1440, 0, 1280, 1024), QRect(1440, 0, 1280, 1024)}};

class RegisterPos : public RegisterTest {
protected:
    // From the product field to 現金, `cash` typed there and the sale booked with Space.
    void bookPaying(const QString& cash) {
        key(pos_->EFprod, Qt::Key_Tab);
        typeText(pos_->EFincome[0], cash);
        QTest::keyClick(pos_->EFincome[0], Qt::Key_Space);
        EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    }
    void SetUp() override {
        RegisterTest::SetUp();
        app_->MSTprinterList->checkTable();
        setScreenAreasForTests(kTwoScreens);
        staff_ = addStaff(QStringLiteral("店員"), 1);
        cust_ = addCust(QStringLiteral("レジ客"), staff_);
        discount_ = addProd({.name = QStringLiteral("値引"), .price = 0});
        apple_ = addProd({.name = QStringLiteral("APPLE"), .price = 1200, .cost = 700});
        pear_ = addProd({.name = QStringLiteral("PEAR"), .price = 150, .cost = 100, .noDiscount = true});
    }
    void TearDown() override {
        if (pos_) delete pos_.data();
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
        QUBRAprintJob::setTarget({});
        setScreenAreasForTests(std::nullopt);
        RegisterTest::TearDown();
    }
    void setSettings(int cust, int discount, int cat1, int cat2 = 0, int cat3 = 0, int cat4 = 0,
                     bool anytime = false) {
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POScustU_CODE = cust;
        s.POSnebikiProdU_CODE = discount;
        s.POSincomeCat1 = cat1;
        s.POSincomeCat2 = cat2;
        s.POSincomeCat3 = cat3;
        s.POSincomeCat4 = cat4;
        s.POSflgNEBIKIanytime = anytime;
        requireDone(app_->MSTdefParam->updateRecord(
            s, {&DMSTdefParm::POScustU_CODE, &DMSTdefParm::POSnebikiProdU_CODE, &DMSTdefParm::POSincomeCat1,
                &DMSTdefParm::POSincomeCat2, &DMSTdefParm::POSincomeCat3, &DMSTdefParm::POSincomeCat4,
                &DMSTdefParm::POSflgNEBIKIanytime}));
    }
    // The register as the sales button opens it: shown, then its opening with the
    // settings window, which is closed with "完了" as soon as it shows.
    WposMode* open() {
        pos_ = new WposMode;
        openScreen(pos_.data());
        return pos_;
    }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    void ring(const QString& text) {
        typeText(pos_->EFprod, text);
        key(pos_->EFprod, Qt::Key_Return);
    }
    QStringList basketNames() const {
        QStringList out;
        for (const auto& r : pos_->LBlist->basket().rows()) out << r.shownName;
        return out;
    }

    QPointer<WposMode> pos_;
    int staff_ = 0, cust_ = 0, discount_ = 0, apple_ = 0, pear_ = 0;
};

}  // namespace

TEST_P(RegisterPos, MissingSettingsCloseTheRegister) {
    expectMissingSettingsClose(
        [this](bool cust, bool discount, int cat1) {
            setSettings(cust ? cust_ : 0, discount ? discount_ : 0, cat1);
        },
        [this] { return open(); });
}

// What is typed or scanned into a tender field or a quantity or price cell arrives as
// typed, with a Japanese input method on: each puts the keyboard into Roman input when it
// gets the focus. The product field, where a name or reading is typed too, keeps the input
// method, which starts there in Roman input (never as a hidden field, which takes no Japanese).
TEST_P(RegisterPos, ItsFieldsTakeKeysInRomanInput) {
    setSettings(cust_, discount_, 1);
    open();
    ring(QStringLiteral("APPLE"));
    LBmvtkBuyList* list = pos_->LBlist;
    const struct {
        const char* what;
        std::function<QWidget*()> enter;
    } cases[] = {
        {"quantity cell", [&] { return list->EditCell(0, 2), list->ActiveCell(); }},
        {"price cell", [&] { return list->EditCell(0, 3), list->ActiveCell(); }},
        {"cash", [&] { return pos_->EFincome[0]->setFocus(), pos_->EFincome[0]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = c.enter();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->hasFocus());
        EXPECT_TRUE(QUBRAimeIsOff(w));
    }
    pos_->EFprod->setFocus();
    EXPECT_FALSE(QUBRAimeIsOff(pos_->EFprod));
    EXPECT_TRUE(pos_->EFprod->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(pos_->EFprod->inputMethodHints() & (Qt::ImhHiddenText | Qt::ImhSensitiveData));
}

// The rows below the basket stand from the bottom up for the categories in use; the
// date comes from the clock; the display opens on the second screen.
TEST_P(RegisterPos, OpensWithItsLayoutDateAndDisplay) {
    const QRect area(0, 22, 1440, 878);
    const struct {
        std::array<qint32, 4> cats;
        std::array<int, 4> tenderY;
        std::array<bool, 4> placed;
        int totalY, help, list;
    } cases[] = {
        {{1, 2, 3, 4}, {588, 628, 668, 708}, {true, true, true, true}, 548, 260, 427},
        {{1, 0, 0, 0}, {708, 0, 0, 0}, {true, false, false, false}, 668, 140, 547},
        {{1, 2, 0, 4}, {628, 668, 0, 708}, {true, true, false, true}, 588, 220, 467},
    };
    for (const auto& c : cases) {
        const WposMode::Placement p = WposMode::placementFor(area, c.cats);
        EXPECT_EQ(p.contentTop, 52);
        EXPECT_EQ(p.height, 828);
        EXPECT_EQ(p.buttonsY, 788);
        EXPECT_EQ(p.changeY, 748);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(p.placed[n], c.placed[n]) << n;
            if (c.placed[n]) {
                EXPECT_EQ(p.tenderY[n], c.tenderY[n]) << n;
            }
        }
        EXPECT_EQ(p.totalY, c.totalY);
        EXPECT_EQ(p.helpHeight, c.help);
        EXPECT_EQ(p.listHeight, c.list);
    }

    QUBRAsetClock(QDateTime(QDate(2009, 4, 5), QTime(10, 0)));
    setSettings(cust_, discount_, 1, 0, 3);
    open();
    ASSERT_TRUE(pos_->isVisible());
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2009年4月5日（日）"));
    EXPECT_EQ(pos_->EFincome[0]->y(), 668);
    EXPECT_EQ(pos_->EFincome[2]->y(), 708);
    EXPECT_TRUE(pos_->EFincome[1]->isHidden());
    EXPECT_EQ(pos_->EFincome[1]->x(), 810);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("0"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("0"));
    ASSERT_NE(WsubDisplayPOS::current(), nullptr);
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("0"));
    EXPECT_TRUE(pos_->EFprod->hasFocus() || QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    expectShownWhole(pos_->STlabel02);

    // A short screen with one tender leaves the help least room: it still shows whole.
    delete pos_.data();
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}});
    setSettings(cust_, discount_, 1);
    open();
    EXPECT_EQ(pos_->STlabel02->height(), 140);
    expectShownWhole(pos_->STlabel02);
}

// A register left open past midnight shows the new day from the next change of its
// basket or tender on, and books the sale with the day it shows, numbered in the new year.
TEST_P(RegisterPos, ARegisterOpenPastMidnightShowsTheDayItBooks) {
    setSettings(cust_, discount_, 1);
    QUBRAsetClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    open();
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2026年12月31日（木）"));
    QUBRAsetClock(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)));
    ring(QStringLiteral("APPLE"));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    bookPaying(QStringLiteral("2000"));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    EXPECT_EQ(rows(QStringLiteral("select substr(date1,1,10),X_Dno from TBLhead where Dcat=4")),
              (QVector<QStringList>{{"2027-01-01", "27-00001"}}));
}

// A register whose own clock is behind the server's dates a sale the server enters after
// midnight on the new day, as its number and entry time have it, and shows that day.
TEST_P(RegisterPos, ARegisterDatesItsSaleByTheClockItIsNumberedBy) {
    if (!server()) GTEST_SKIP() << "the local file has no clock but this machine's";
    const WorkstationZone tokyo("Asia/Tokyo");
    clocksApart(kWorkstationBeforeMidnight, kServerPastMidnight);
    setSettings(cust_, discount_, 1);
    open();
    ring(QStringLiteral("APPLE"));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    bookPaying(QStringLiteral("2000"));
    EXPECT_EQ(bookedSales(), (QVector<QStringList>{{"2027-01-01", "27-00001", "2027-01-01"}}));
}

// Commands typed into the product field, with and without discounts at any time.
TEST_P(RegisterPos, CommandsChangeTheBasket) {
    for (const bool anytime : {false, true}) {
        SCOPED_TRACE(anytime);
        setSettings(cust_, discount_, 1, 0, 0, 0, anytime);
        open();
        ring(QStringLiteral("APPLE"));
        ring(QStringLiteral("APPLE"));
        ring(QStringLiteral("PEAR"));
        EXPECT_EQ(pos_->LBlist->basket().count(), 2);
        EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("2,550"));
        ring(QStringLiteral("-10"));
        EXPECT_EQ(basketNames().last(), QStringLiteral("値引き（10 %)"));
        EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("2,310"));
        ring(QStringLiteral("-5"));
        EXPECT_EQ(pos_->LBlist->basket().count(), 3);  // replaced either way
        ring(QStringLiteral("PEAR"));
        // Without free discounts the discount goes and PEAR counts up; with them PEAR starts a row.
        EXPECT_EQ(pos_->LBlist->basket().count(), anytime ? 4 : 2);
        ring(QStringLiteral("+"));
        ring(QStringLiteral("+"));
        EXPECT_EQ(basketNames().count(QStringLiteral("【 小計 】")), 1);
        ring(QStringLiteral("+３"));
        EXPECT_EQ(pos_->LBlist->basket().rows()[anytime ? 3 : 1].quantity, QUBRAcurrency::fromWhole(3));
        ring(QStringLiteral("-12.5"));  // after a subtotal: nothing added
        EXPECT_FALSE(basketNames().last().startsWith(QStringLiteral("値引き（12")));
        ring(QStringLiteral("-"));
        EXPECT_NE(basketNames().last(), QStringLiteral("【 小計 】"));
        EXPECT_TRUE(pos_->EFprod->text().isEmpty());
        // A search that ends without a product adds nothing.
        DialogScript none;
        typeText(pos_->EFprod, QStringLiteral("/"));
        key(pos_->EFprod, Qt::Key_Backspace);
        EXPECT_EQ(pos_->LBlist->basket().count(), 0);
        EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("0"));
        typeText(pos_->EFprod, QStringLiteral("4901"));
        key(pos_->EFprod, Qt::Key_Tab);
        EXPECT_TRUE(pos_->EFincome[0]->hasFocus());
        EXPECT_TRUE(pos_->EFprod->text().isEmpty());
        delete pos_.data();
    }
}

// The tender keys: Return walks the visible fields, Escape keeps the amount, "*" prints
// without clearing, "+" books; the change and the shortage follow, on the display too.
TEST_P(RegisterPos, TenderKeysBookAndPrint) {
    setSettings(cust_, discount_, 1, 0, 3);
    open();
    ring(QStringLiteral("APPLE"));
    // A quantity typed into the basket counts once Return confirms it, and the figures follow.
    LBmvtkBuyList* list = pos_->LBlist;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 2)).center());
    ASSERT_NE(list->ActiveCell(), nullptr);
    list->ActiveCell()->selectAll();
    typeText(list->ActiveCell(), QStringLiteral("2"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("2,400"));
    ring(QStringLiteral("+1"));
    key(pos_->EFprod, Qt::Key_Tab);
    EFnumINT* cash = pos_->EFincome[0];
    typeText(cash, QStringLiteral("1000"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("不足 200"));
    EXPECT_EQ(WsubDisplayPOS::current()->STleft->text(), QStringLiteral("不足 200"));
    key(cash, Qt::Key_Return);
    EXPECT_TRUE(pos_->EFincome[2]->hasFocus());
    typeText(pos_->EFincome[2], QStringLiteral("500"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("300"));
    EXPECT_EQ(WsubDisplayPOS::current()->STincome->text(), QStringLiteral("1,500"));
    key(pos_->EFincome[2], Qt::Key_Return);
    EXPECT_TRUE(pos_->EFprod->hasFocus());
    cash->setFocus();
    key(cash, Qt::Key_Escape);
    EXPECT_TRUE(pos_->EFprod->hasFocus());
    EXPECT_EQ(cash->text(), QStringLiteral("1000"));

    std::shared_ptr<QUBRArecorderGraphics> paper;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(200, 600);
        return paper;
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        cash->setFocus();
        QTest::keyClicks(cash, QStringLiteral("*"));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_TRUE(paper);
    EXPECT_NE(paper->findText(1, QStringLiteral("APPLE")), nullptr);
    EXPECT_NE(paper->findText(1, QStringLiteral("¥300")), nullptr);
    EXPECT_EQ(cash->text(), QStringLiteral("1000"));
    EXPECT_EQ(pos_->LBlist->basket().count(), 1);

    // "＋" committed by the input method books the sale like "+".
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("＋"));
    QCoreApplication::sendEvent(cash, &commit);
    EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    EXPECT_TRUE(cash->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 2);
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("0"));

    // SD 復帰 moves the display to the main screen and leaves the product field ready for
    // the next code; it closes with the register.
    QTest::mouseClick(pos_->PBresetSubDisplay, Qt::LeftButton);
    EXPECT_EQ(WsubDisplayPOS::current()->x(), 1440 - 20 - WsubDisplayPOS::current()->width());
    EXPECT_TRUE(pos_->EFprod->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("APPLE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pos_->LBlist->basket().count(), 1);
    // A character that no control takes beeps and finds the product field again.
    const int beeps = QUBRAseam::beepCount();
    pos_->PBreturn->setFocus();
    QTest::keyClick(pos_->PBreturn, 'A');
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(pos_->EFprod->hasFocus());
    pos_->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return WsubDisplayPOS::current() == nullptr; }));
}

// Three sales in a row, each receipt printed once its tenders are typed (keypad "*", the
// print button, "*" typed with Shift) and the sale booked: only the first receipt asks the two
// dialogs; every one lands where its printer dialog sent the first, a new file beside a
// chosen file or a job of the chosen queue; each booked sale is what the screen showed.
TEST_P(RegisterPos, ThreeReceiptsInARowLandWhereSent) {
    setSettings(cust_, discount_, 1);
    QTemporaryDir dir;
    for (const QString& output : {dir.filePath(QStringLiteral("receipt.pdf")), ReceiptOutputs::queue()}) {
        SCOPED_TRACE(output.toStdString());
        open();
        QStringList totals;
        for (int n = 1; n <= 3; ++n) {
            ring(QStringLiteral("APPLE"));
            for (int i = 0; i < n; ++i) ring(QStringLiteral("PEAR"));
            const QStringList shown = ReceiptOutputs::lines(pos_->LBlist->basket());
            totals << pos_->STtotalPrice->text();
            key(pos_->EFprod, Qt::Key_Tab);
            EFnumINT* cash = pos_->EFincome[0];
            typeText(cash, QStringLiteral("5000"));
            {
                DialogScript dialogs;
                if (n == 1)
                    dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
                if (n == 1) QTest::keyClick(cash, Qt::Key_Asterisk, Qt::KeypadModifier);
                if (n == 2) QTest::mouseClick(pos_->PBprintRecipt, Qt::LeftButton);
                if (n == 3) typeWithShift(cash, '*');
                EXPECT_EQ(dialogs.pending(), 0);
            }
            cash->setFocus();
            QTest::keyClick(cash, Qt::Key_Space);
            ASSERT_EQ(pos_->LBlist->basket().count(), 0);
            EXPECT_EQ(ReceiptOutputs::lastSale(&rows), shown);
        }
        ReceiptOutputs::expectPrinted(output, totals, QStringLiteral("PEAR"));
        delete pos_.data();
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
    }
}

// A sale of fifty rows printed with 印刷 and booked, to a chosen file and to a queue:
// its receipt goes on over further pages and says every row, the total, the tender, the
// change and the bottom message, in order; the booked sale is what the screen showed.
TEST_P(RegisterPos, AFiftyRowReceiptIsWholeInAFileAndAQueue) {
    setSettings(cust_, discount_, 1);
    const QString message = QStringLiteral("またお越しください\r定休日 水曜");
    const QStringList items = addLongSale(50, message);
    QTemporaryDir dir;
    for (const QString& output : {dir.filePath(QStringLiteral("receipt.pdf")), ReceiptOutputs::queue()}) {
        SCOPED_TRACE(output.toStdString());
        open();
        for (const QString& item : items) ring(item);
        ASSERT_EQ(pos_->LBlist->basket().count(), 50);
        const QStringList shown = ReceiptOutputs::lines(pos_->LBlist->basket());
        const qint64 total = pos_->LBlist->basket().totalPrice().roundedWhole();
        const QStringList printed = ReceiptOutputs::printedInOrder(
            pos_->LBlist->basket(), total, {{pos_->STincomeCat[0]->text(), 10000}}, 10000 - total, message);
        EFnumINT* cash = pos_->EFincome[0];
        QTest::mouseClick(cash, Qt::LeftButton);
        typeText(cash, QStringLiteral("10000"));
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
            QTest::keyClick(cash, Qt::Key_Asterisk, Qt::KeypadModifier);
            EXPECT_EQ(dialogs.pending(), 0);
        }
        QTest::keyClick(cash, Qt::Key_Space);
        ASSERT_EQ(pos_->LBlist->basket().count(), 0);
        EXPECT_EQ(ReceiptOutputs::lastSale(&rows), shown);
        ReceiptOutputs::expectWhole(output, printed);
        delete pos_.data();
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
    }
}

// Twenty products booked as the screen shows them, an awkward name stored exactly; a
// booking the database refuses keeps basket and tenders.
TEST_P(RegisterPos, BooksExactlyAndKeepsARefusedSale) {
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    const int oddCode = addProd({.name = odd, .price = 99});
    QVector<int> codes;
    for (int i = 0; i < 19; ++i)
        codes << addProd(
            {.name = QStringLiteral("ITEM%1X").arg(i, 2, 10, QChar('0')), .price = double(100 + i)});
    setSettings(cust_, discount_, 1);
    open();
    for (int i = 0; i < 19; ++i) ring(QStringLiteral("ITEM%1X").arg(i, 2, 10, QChar('0')));
    ring(QStringLiteral("O'Brien"));
    ASSERT_EQ(pos_->LBlist->basket().count(), 20);
    const QString total = pos_->STtotalPrice->text();
    QVector<std::pair<QString, QUBRAcurrency>> rungUp;
    for (const RegisterBasket::Row& r : pos_->LBlist->basket().rows()) rungUp.append({r.name, r.amount});

    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLhead"));
    key(pos_->EFprod, Qt::Key_Tab);
    typeText(pos_->EFincome[0], QStringLiteral("5000"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QTest::keyClick(pos_->EFincome[0], Qt::Key_Space);
    }
    EXPECT_EQ(pos_->LBlist->basket().count(), 20);
    EXPECT_EQ(pos_->EFincome[0]->text(), QStringLiteral("5000"));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);

    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
    QTest::keyClick(pos_->EFincome[0], Qt::Key_Space);
    EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    const auto lines =
        rows(QStringLiteral("select prodName, prodPrice from TBLmeisai where X_Dcat=4 order by no"));
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.last().value(0), odd);
    const auto head = rows(QStringLiteral("select price1 from TBLhead where Dcat=4"));
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(QUBRAcurrency::fromText(head[0].value(0)).roundedWhole(),
              QUBRAcurrency::fromText(QString(total).remove(u',')).roundedWhole());
    Q_UNUSED(oddCode)

    // The booked sale opens in the sales slip window with the lines the register showed.
    app_->MSTprice->checkTable();
    app_->MSTmotoK->checkTable();
    app_->registerSlipWindows();
    const int sale = rows(QStringLiteral("select U_CODE from TBLhead where Dcat=4"))[0].value(0).toInt();
    app_->WINdenpyoOpen(storedValue(SlipKind::Sale), sale);
    ASSERT_EQ(app_->WINdenpyoCount(storedValue(SlipKind::Sale)), 1);
    auto* window = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(storedValue(SlipKind::Sale), 0));
    ASSERT_NE(window, nullptr);
    QVector<std::pair<QString, QUBRAcurrency>> shown;
    for (const auto& line : window->document().lines) shown.append({line.prodName, line.prodPrice});
    EXPECT_EQ(shown, rungUp);
    window->close();
}

// A quantity or price left by a click, not by Return, counts before anything else: the
// figures follow at once, the product field takes the focus back, and what is booked is
// what was shown and paid. An empty basket is not booked.
TEST_P(RegisterPos, AnEditLeftByAClickIsShownAndBooked) {
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    auto typeIntoCell = [&](int column, const QString& text) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, column)).center());
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->selectAll();
        typeText(list->ActiveCell(), text);
    };
    auto saleOf = [&](const QString& dno) {
        return rows(QStringLiteral("select h.price1,m.prodCount,m.prodTanka,m.prodPrice from TBLhead h join "
                                   "TBLmeisai m on m.U_U_CODE=h.U_CODE where h.Dcat=4 and h.X_Dno=?"),
                    {dno});
    };
    EFnumINT* cash = pos_->EFincome[0];

    ring(QStringLiteral("APPLE"));
    typeIntoCell(2, QStringLiteral("3"));
    QTest::mouseClick(cash, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("3,600"));
    EXPECT_EQ(list->Cell(0, 4), QStringLiteral("3,600"));
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("3,600"));
    typeText(cash, QStringLiteral("4000"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("400"));
    QTest::keyClick(cash, Qt::Key_Space);
    EXPECT_EQ(saleOf(QStringLiteral("26-00001")), (QVector<QStringList>{{"3600", "3", "1200", "3600"}}));

    // A price typed and left by a click on the booking button: the first click shows the
    // figures it counted, the second books them.
    ring(QStringLiteral("APPLE"));
    typeText(cash, QStringLiteral("2000"));
    typeIntoCell(3, QStringLiteral("1500"));
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("500"));
    EXPECT_EQ(saleOf(QStringLiteral("26-00002")), QVector<QStringList>{});
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(saleOf(QStringLiteral("26-00002")), (QVector<QStringList>{{"1500", "1", "1500", "1500"}}));
    EXPECT_EQ(rows(QStringLiteral("select prodPrice from TBLmeisai where X_Dcat=5 and X_Dno='26-00002' "
                                  "order by no")),
              (QVector<QStringList>{{"2000"}, {"-500"}}));

    // Escape in the cell restores it, and the figures count the restored text.
    ring(QStringLiteral("APPLE"));
    typeIntoCell(2, QStringLiteral("7"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    QTest::mouseClick(cash, Qt::LeftButton);
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("1"));
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("1,200"));
    EXPECT_EQ(list->basket().totalPrice(), QUBRAcurrency::fromWhole(1200));

    // With no product rung up, the booking keys and the button beep and store nothing.
    ring(QStringLiteral("/"));
    const int heads = count(QStringLiteral("TBLhead"));
    const int beeps = QUBRAseam::beepCount();
    key(pos_->EFprod, Qt::Key_Tab);
    typeText(cash, QStringLiteral("100"));
    QTest::keyClick(cash, Qt::Key_Space);
    QTest::keyClick(pos_->EFincome[0], '+');
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 3);
    EXPECT_EQ(count(QStringLiteral("TBLhead")), heads);
    EXPECT_TRUE(pos_->STnotice->isVisible());
    EXPECT_EQ(pos_->STnotice->text(), QStringLiteral("商品がありません"));
    // The next sale takes the next number: none was drawn for the refused ones.
    ring(QStringLiteral("PEAR"));
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(saleOf(QStringLiteral("26-00003")), (QVector<QStringList>{{"150", "1", "150", "150"}}));
}

// However a basket edit ends (Tab, Shift+Tab, Return, Escape, a click on a tender field,
// on a name or on the customer display), the cell counts, no other cell opens, and the
// next scan, typed at once into whatever has the keys after a key, after a click once the
// focus has settled, rings up a product.
TEST_P(RegisterPos, AScanAfterABasketEditRingsUpAProduct) {
    const QString jan = QStringLiteral("4901234567894");
    const QString hn = QStringLiteral("HN-01005");
    const int janCode = addProd({.name = jan, .price = 300});
    const int hnCode = addProd({.name = hn, .price = 50});
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [&, k, m] { QTest::keyClick(list->ActiveCell(), k, m); };
    };
    auto click = [](std::function<QWidget*()> where) {
        return [where] { QTest::mouseClick(where(), Qt::LeftButton); };
    };
    const struct {
        const char* way;
        std::function<void()> leave;
        bool byKey;
        int quantity;
        const QString& scan;
    } cases[] = {
        {"Tab", press(Qt::Key_Tab), true, 2, jan},
        {"Tab", press(Qt::Key_Tab), true, 2, hn},
        {"Shift+Tab", press(Qt::Key_Backtab, Qt::ShiftModifier), true, 2, jan},
        {"Return", press(Qt::Key_Return), true, 2, hn},
        {"Escape", press(Qt::Key_Escape), true, 1, jan},
        {"tender field", click([&] { return pos_->EFincome[0]; }), false, 2, jan},
        {"customer display", click([] { return WsubDisplayPOS::current(); }), false, 2, hn},
        {"name", [&] { clickCell(list, 0, 1); }, false, 2, jan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, then %2").arg(QLatin1String(c.way), c.scan).toStdString());
        ring(QStringLiteral("/"));
        ring(QStringLiteral("APPLE"));
        clickCell(list, 0, 2);
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->selectAll();
        typeText(list->ActiveCell(), QStringLiteral("2"));
        c.leave();
        EXPECT_EQ(list->ActiveCell(), nullptr);
        if (c.byKey)
            EXPECT_TRUE(pos_->EFprod->hasFocus());
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
        const QUBRAcurrency apples = QUBRAcurrency::fromWhole(1200 * c.quantity);
        EXPECT_EQ(pos_->STtotalPrice->text(), QUBRAformat::number(apples, QUBRAformat::kWhole));
        typeAtFocus(c.scan);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        const auto& lines = list->basket().rows();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].quantity, QUBRAcurrency::fromWhole(c.quantity));
        EXPECT_EQ(lines[0].unitPrice, QUBRAcurrency::fromWhole(1200));
        EXPECT_EQ(lines[1].code, &c.scan == &jan ? janCode : hnCode);
        const QString total = QUBRAformat::number(
            apples + QUBRAcurrency::fromWhole(&c.scan == &jan ? 300 : 50), QUBRAformat::kWhole);
        EXPECT_EQ(pos_->STtotalPrice->text(), total);
        EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), total);
        EXPECT_TRUE(pos_->EFprod->text().isEmpty());
    }
}

// 登録 clicked with a basket cell still open books nothing when ending the edit moves the
// total: the screen shows the new total and change, and the next 登録 books them. 印刷
// keeps to the same rule; an edit that leaves the total as it was books at once.
TEST_P(RegisterPos, ABookingClickThatMovesTheTotalShowsItFirst) {
    addProd({.name = QStringLiteral("TEA"), .price = 1263});
    addProd({.name = QStringLiteral("GUM"), .price = 22});
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    EFnumINT* cash = pos_->EFincome[0];
    auto typeIntoCell = [&](int row, const QString& text) {
        clickCell(list, row, 2);
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->selectAll();
        typeText(list->ActiveCell(), text);
    };
    auto expectShown = [&](const QString& total, const QString& change) {
        EXPECT_EQ(pos_->STtotalPrice->text(), total);
        EXPECT_EQ(pos_->STchangeAmount->text(), change);
        EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), total);
        EXPECT_EQ(WsubDisplayPOS::current()->STleft->text(), change);
    };
    for (const char* name : {"APPLE", "TEA", "GUM"}) ring(QLatin1String(name));
    key(pos_->EFprod, Qt::Key_Tab);
    typeText(cash, QStringLiteral("10000"));
    typeIntoCell(2, QStringLiteral("5"));
    expectShown(QStringLiteral("2,485"), QStringLiteral("7,515"));

    const int beeps = QUBRAseam::beepCount();
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(pos_->STnotice->isVisible());
    EXPECT_EQ(pos_->STnotice->text(),
              QStringLiteral("合計が変わりました。確かめてからもう一度押してください"));
    expectShown(QStringLiteral("2,573"), QStringLiteral("7,427"));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->basket().count(), 3);
    EXPECT_EQ(cash->text(), QStringLiteral("10000"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=4")),
              (QVector<QStringList>{{"2573"}}));
    EXPECT_EQ(rows(QStringLiteral("select prodPrice from TBLmeisai where X_Dcat=5 order by no")),
              (QVector<QStringList>{{"10000"}, {"-7427"}}));
    expectShown(QStringLiteral("0"), QStringLiteral("0"));

    // 印刷: the first click shows the figures it counted, the second prints them.
    std::shared_ptr<QUBRArecorderGraphics> paper;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(200, 600);
        return paper;
    });
    ring(QStringLiteral("APPLE"));
    typeText(cash, QStringLiteral("5000"));
    typeIntoCell(0, QStringLiteral("3"));
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        QTest::mouseClick(pos_->PBprintRecipt, Qt::LeftButton);
        EXPECT_FALSE(paper);
        expectShown(QStringLiteral("3,600"), QStringLiteral("1,400"));
        QTest::mouseClick(pos_->PBprintRecipt, Qt::LeftButton);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_TRUE(paper);
    EXPECT_NE(paper->findText(1, QStringLiteral("¥3,600")), nullptr);
    EXPECT_NE(paper->findText(1, QStringLiteral("¥1,400")), nullptr);

    // The same quantity typed again leaves the total: booked at once.
    typeIntoCell(0, QStringLiteral("3"));
    QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=4 order by U_CODE")),
              (QVector<QStringList>{{"2573"}, {"3600"}}));
    EXPECT_EQ(list->basket().count(), 0);
}

// Twelve-digit amounts are held exactly, typed whole into a tender field and shown whole.
TEST_P(RegisterPos, TwelveDigitAmountsAreExactAndShownWhole) {
    addProd({.name = QStringLiteral("BIG"), .price = 37999999962.0});
    setSettings(cust_, discount_, 1);
    open();
    ring(QStringLiteral("BIG"));
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("37,999,999,962"));
    key(pos_->EFprod, Qt::Key_Tab);
    EFnumINT* cash = pos_->EFincome[0];
    typeText(cash, QStringLiteral("1000"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("不足 37,999,998,962"));
    for (QLabel* l : {pos_->STtotalPrice, pos_->STchangeAmount, WsubDisplayPOS::current()->STleft})
        expectShownWhole(l);
    retype(cash, QStringLiteral("999999999999"));
    EXPECT_EQ(cash->text(), QStringLiteral("999999999999"));
    EXPECT_EQ(pos_->STchangeAmount->text(), QStringLiteral("962,000,000,037"));
    expectShownWhole(pos_->STchangeAmount);
    QTest::keyClick(cash, Qt::Key_Space);
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=4")),
              (QVector<QStringList>{{"37999999962"}}));
    EXPECT_EQ(rows(QStringLiteral("select prodPrice from TBLmeisai where X_Dcat=5 order by no")),
              (QVector<QStringList>{{"999999999999"}, {"-962000000037"}}));
}

// A tender typed of any width its field takes shows whole in it, and every figure of the
// window with it.
TEST_P(RegisterPos, ATenderOfEveryWidthShowsWholeInItsField) {
    addProd({.name = QStringLiteral("BIG"), .price = 37999999962.0});
    setSettings(cust_, discount_, 1);
    open();
    ring(QStringLiteral("BIG"));
    key(pos_->EFprod, Qt::Key_Tab);
    EFnumINT* cash = pos_->EFincome[0];
    for (const QString& typed :
         {QStringLiteral("1"), QStringLiteral("999999999999"), QStringLiteral("99999999999999")}) {
        SCOPED_TRACE(typed.toStdString());
        retype(cash, typed);
        EXPECT_EQ(cash->text(), typed);
        EXPECT_EQ(figuresCut(pos_), QStringList());
    }
}

TEST_P(RegisterPos, TheReportButtonFollowsItsSwitchAndOpensTheReport) {
    setSettings(cust_, discount_, 1);
    expectReportButton<WposMode>([this] { return open(); });
}

// A click in the basket that opens no cell (a name, the empty rows) gives the keys back to
// the product field by itself: what the cashier types next by hand is a product. The
// scans from each place are the registers' shared cases (test_register_scans.cpp).
TEST_P(RegisterPos, AClickThatOpensNoCellLeavesTheKeysToTheProductField) {
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    ring(QStringLiteral("APPLE"));
    for (const QPoint at : {list->visualRect(list->model()->index(0, 1)).center(),
                            QPoint(40, list->viewport()->height() - 4)}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
        typeAtFocus(QStringLiteral("PEAR"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(list->basket().count(), 2);
    EXPECT_EQ(list->basket().rows()[1].code, pear_);
    EXPECT_EQ(list->basket().rows()[1].quantity, QUBRAcurrency::fromWhole(2));
}

// An entry in a cell or 現金 counts what the field shows, however it ends: a letter typed
// by hand is refused with a beep as it is typed, and Return, Tab, a click on 登録 and
// keypad + then take the same digits the same way.
TEST_P(RegisterPos, AnEntryCountsWhatItShowsHoweverItEnds) {
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    EFnumINT* cash = pos_->EFincome[0];
    enum class End { Return, Tab, ClickRegister, KeypadPlus };
    const struct {
        const char* what;
        End end;
    } ends[] = {{"Return", End::Return},
                {"Tab", End::Tab},
                {"a click on 登録", End::ClickRegister},
                {"keypad +", End::KeypadPlus}};
    int sales = 0;
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        ring(QStringLiteral("APPLE"));
        clickCell(list, 0, 2);
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->selectAll();
        int beeps = QUBRAseam::beepCount();
        typeText(list->ActiveCell(), QStringLiteral("2a5"));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(list->ActiveCell()->text(), QStringLiteral("25"));
        QWidget* into = list->ActiveCell();
        switch (e.end) {
            case End::Return:
            case End::Tab:
            case End::KeypadPlus:
                QTest::keyClick(into, e.end == End::Tab ? Qt::Key_Tab : Qt::Key_Return);
                break;
            case End::ClickRegister:
                break;  // the click below ends it
        }
        if (e.end != End::ClickRegister) {
            EXPECT_EQ(list->Cell(0, 2), QStringLiteral("25"));
        } else {
            QTest::mouseClick(pos_->PBregist, Qt::LeftButton);  // the changed total is shown first
            EXPECT_EQ(count(QStringLiteral("TBLhead")), sales * 2);
        }
        EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("30,000"));

        QTest::mouseClick(cash, Qt::LeftButton);
        cash->selectAll();
        beeps = QUBRAseam::beepCount();
        typeText(cash, QStringLiteral("30a000"));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(cash->text(), QStringLiteral("30000"));
        switch (e.end) {
            case End::Return:
            case End::Tab:
                QTest::keyClick(cash, e.end == End::Tab ? Qt::Key_Tab : Qt::Key_Return);
                EXPECT_EQ(cash->text(), QStringLiteral("30000"));
                QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
                break;
            case End::ClickRegister:
                QTest::mouseClick(pos_->PBregist, Qt::LeftButton);
                break;
            case End::KeypadPlus:
                QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
                break;
        }
        ++sales;
        EXPECT_EQ(
            rows(QStringLiteral("select h.price1,m.prodCount,m.prodTanka from TBLhead h join TBLmeisai m on "
                                "m.U_U_CODE=h.U_CODE where h.Dcat=4 and h.X_Dno=?"),
                 {QStringLiteral("26-%1").arg(sales, 5, 10, QLatin1Char('0'))}),
            (QVector<QStringList>{{"30000", "25", "1200"}}));
        EXPECT_EQ(
            rows(QStringLiteral("select prodPrice from TBLmeisai where X_Dcat=5 and X_Dno=? order by no"),
                 {QStringLiteral("26-%1").arg(sales, 5, 10, QLatin1Char('0'))}),
            (QVector<QStringList>{{"30000"}}));
        EXPECT_EQ(list->basket().count(), 0);
    }
}

// A code that finds nothing opens no empty look-up: a beep and a line say so, and the
// next scan rings up. A scan that comes while a look-up is open is kept and rung once
// the cashier has chosen.
TEST_P(RegisterPos, ACodeThatFindsNothingIsToldAndNoScanIsLost) {
    addProd({.name = QStringLiteral("TWINA"), .price = 10});
    const int twinB = addProd({.name = QStringLiteral("TWINB"), .price = 20});
    const QString jan = QStringLiteral("4901234567894");
    const int janCode = addProd({.name = jan, .price = 300});
    const QString cc = QStringLiteral("CC-01023");
    const int ccCode = addProd({.name = cc, .price = 50});
    setSettings(cust_, discount_, 1);
    open();
    const int beeps = QUBRAseam::beepCount();
    {
        DialogScript noDialog;
        scan(QStringLiteral("4909999999999"));
    }
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(pos_->STnotice->isVisible());
    EXPECT_EQ(pos_->STnotice->text(), QStringLiteral("「4909999999999」の商品は見つかりません"));
    EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    EXPECT_TRUE(pos_->EFprod->hasFocus());
    EXPECT_TRUE(pos_->EFprod->text().isEmpty());
    // The next scan at once rings up and leaves the line to be read; a Return once it has
    // had its time clears it.
    scan(jan);
    EXPECT_TRUE(pos_->STnotice->isVisible());
    ASSERT_EQ(pos_->LBlist->basket().count(), 1);
    keyTime_ += 3000;
    QTest::keyClick(pos_->EFprod, Qt::Key_Return);
    EXPECT_FALSE(pos_->STnotice->isVisible());

    {
        DialogScript dialogs;
        dialogs.whenShown([&](const QUBRAdialogRequest& r) {
            if (r.title == QStringLiteral("商品検索")) {
                scan(cc, WsearchProd::shared().LBlist());
            }
        });
        dialogs.path(QStringLiteral("商品検索"), QStringLiteral("TWINB"));
        ring(QStringLiteral("TWIN"));
    }

    const auto& lines = pos_->LBlist->basket().rows();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].code, janCode);
    EXPECT_EQ(lines[1].code, twinB);
    EXPECT_EQ(lines[2].code, ccCode);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("370"));
    EXPECT_TRUE(pos_->EFprod->hasFocus());
}

// Return on the empty product field straight after a product has rung, read before the basket
// has given the focus back to the field: at once, or kept through a wait on the server as the
// product was looked up, as the wait keeps the keys typed meanwhile. The focus goes to 現金 and
// stays there, so the amount typed next is the tender, not a product.
TEST_P(RegisterPos, AReturnOnTheEmptyFieldStraightAfterAProductMovesToCash) {
    setSettings(cust_, discount_, 1);
    open();
    enum class How { Typed, Scanned, KeptThroughAWait };
    const struct {
        const char* how;
        How ring;
    } cases[] = {
        {"after a code typed", How::Typed},
        {"after a scan", How::Scanned},
        {"kept through a wait on the server as the code typed is looked up", How::KeptThroughAWait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.ring == How::KeptThroughAWait) {
            // The look-up waits for the server, and the cashier's Return comes meanwhile.
            const HookScope<EFprod::SearchHook> search(
                &EFprod::searchHook, &EFprod::setSearchHook, [this](const QString&, int) {
                    // As a statement waiting for the server's answer keeps them.
                    QUBRAwindowWait wait(QUBRAwindowWait::Keys::KeptForTheWindow);
                    for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                        QCoreApplication::postEvent(
                            pos_->windowHandle(), new QKeyEvent(t, Qt::Key_Return, {}, QStringLiteral("\r")));
                    wait.answer(20);
                    return apple_;
                });
            ring(QStringLiteral("APPLE"));
        } else {
            if (c.ring == How::Scanned)
                scan(QStringLiteral("APPLE"));
            else
                ring(QStringLiteral("APPLE"));
            key(pos_->EFprod, Qt::Key_Return);  // before the event loop has run again
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(pos_->LBlist->basket().count(), 1);
        EXPECT_TRUE(pos_->EFincome[0]->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        typeText(QApplication::focusWidget(), QStringLiteral("3000"));
        EXPECT_EQ(pos_->EFincome[0]->text(), QStringLiteral("3000"));
        EXPECT_TRUE(pos_->EFprod->text().isEmpty()) << pos_->EFprod->text().toStdString();
        EXPECT_FALSE(pos_->STnotice->isVisible()) << pos_->STnotice->text().toStdString();
        pos_->EFincome[0]->clear();
        pos_->LBlist->resetData();
        QCoreApplication::processEvents();
        pos_->EFprod->setFocus();
    }
}

TALVEX_BOTH_ENGINES(RegisterPos);
