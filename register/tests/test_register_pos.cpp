// The register screen through its real controls on both engines: the opening (required
// settings, layout, date, customer display), products and commands typed into the
// product field, the tender keys, a sale booked exactly, a refused booking that keeps
// the screen, the receipt printed from the screen, and the display that follows.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/MSTmotoK.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "data/SlipKindTraits.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/WposMode.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/RegisterTest.h"
#include "slips/SlipWindowBase.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

const QList<ScreenArea> kTwoScreens = {{QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878)},
                                       {QRect(1440, 0, 1280, 1024), QRect(1440, 0, 1280, 1024)}};

class RegisterPos : public RegisterTest {
protected:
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

    // SD 復帰 moves the display to the main screen; it closes with the register.
    pos_->PBresetSubDisplay->click();
    EXPECT_EQ(WsubDisplayPOS::current()->x(), 1440 - 20 - WsubDisplayPOS::current()->width());
    pos_->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return WsubDisplayPOS::current() == nullptr; }));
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
    for (const auto& line : window->document().lines)
        shown.append({line.prodName, line.prodPrice});
    EXPECT_EQ(shown, rungUp);
    window->close();
}

TEST_P(RegisterPos, TheReportButtonFollowsItsSwitchAndOpensTheReport) {
    setSettings(cust_, discount_, 1);
    expectReportButton<WposMode>([this] { return open(); });
}

TALVEX_BOTH_ENGINES(RegisterPos);
