// The register with a tender window of its own, through its real windows on both
// engines: the opening, the product field's commands, the basket buttons and the
// previous-sale boxes, the tender window's limits and keys, a sale booked and printed
// exactly, a refused booking that keeps everything, and the customer display.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/MSTprinterList.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterSwitches.h"
#include "register/WposModeTOVRIK.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/ReceiptOutputs.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"
#include "testsupport/UserTyping.h"
#include "testsupport/ZoneScopes.h"

namespace {

const QList<ScreenArea> kTwoScreens = {{QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878)},
                                       {QRect(1440, 0, 1280, 1024), QRect(1440, 0, 1280, 1024)}};
const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

class RegisterTovrik : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        setUpRegisterWindows(kTwoScreens);
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('2','駅前店',false)")));
        clerk_ = addStaff(QStringLiteral("田中"), 2);
        app_->DruntimeDefUnique->staffU_CODE = clerk_;
        cust_ = addCust(QStringLiteral("レジ客"));
        discount_ = addProd({.name = QStringLiteral("値引"), .price = 0});
        plate_ = addProd({.name = QStringLiteral("PLATE"), .price = 1500, .cost = 900});
        cup_ = addProd({.name = QStringLiteral("CUP"), .price = 1280, .cost = 600});
    }
    void TearDown() override {
        if (pos_) delete pos_.data();
        tearDownRegisterWindows();
        RegisterTest::TearDown();
    }
    void setSettings(int cust, int discount, int cat1, int cat2 = 0, bool anytime = false) {
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POScustU_CODE = cust;
        s.POSnebikiProdU_CODE = discount;
        s.POSincomeCat1 = cat1;
        s.POSincomeCat2 = cat2;
        s.POSflgNEBIKIanytime = anytime;
        requireDone(app_->MSTdefParam->updateRecord(
            s, {&DMSTdefParm::POScustU_CODE, &DMSTdefParm::POSnebikiProdU_CODE, &DMSTdefParm::POSincomeCat1,
                &DMSTdefParm::POSincomeCat2, &DMSTdefParm::POSflgNEBIKIanytime}));
    }
    // The register as the sales button opens it, the settings window closed with "完了".
    WposModeTOVRIK* open() {
        pos_ = new WposModeTOVRIK;
        openScreen(pos_.data());
        return pos_;
    }
    void ring(const QString& text) {
        typeText(pos_->EFprod, text);
        QTest::keyClick(pos_->EFprod, Qt::Key_Return);
    }
    QStringList names() const {
        QStringList out;
        for (const auto& r : pos_->LBlist->basket().rows()) out << r.shownName;
        return out;
    }
    // "." on the empty product field (or `trigger`) opens the tender window; `act` runs
    // in it once it shows and ends it. False when no tender window came.
    bool tender(const std::function<void(WposModeTOVRIKrecipt&)>& act,
                const std::function<void()>& trigger = {}) {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
            if (ran || !w || !w->isVisible()) return;
            ran = true;
            act(*w);
            if (WposModeTOVRIKrecipt::current() && WposModeTOVRIKrecipt::current()->isVisible()) {
                ADD_FAILURE() << "the tender window was left open";
                WposModeTOVRIKrecipt::current()->hide();
            }
        });
        poll.start(10);
        if (trigger)
            trigger();
        else
            QTest::keyClick(pos_->EFprod, '.');
        return ran;
    }
    static void pay(WposModeTOVRIKrecipt& w, const QString& amount) {
        typeText(w.EFincome[0], amount);
        QTest::keyClick(w.EFincome[0], Qt::Key_Space);
    }
    QString box(int n) const {
        return (n == 1 ? pos_->STbeforeInfo1 : n == 2 ? pos_->STbeforeInfo2 : pos_->STbeforeInfo3)->text();
    }

    QPointer<WposModeTOVRIK> pos_;
    int clerk_ = 0, cust_ = 0, discount_ = 0, plate_ = 0, cup_ = 0;
};

}  // namespace

// Any of the three required settings missing closes the register silently, with no
// display; complete settings fit it to the main screen with the day's date line.
TEST_P(RegisterTovrik, OpensFittedOrClosesSilently) {
    QUBRAsetClock(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    setSettings(cust_, discount_, 1);
    open();
    ASSERT_TRUE(pos_->isVisible());
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2024年5月7日（火）"));
    EXPECT_EQ(pos_->height(), 878 - 60);
    EXPECT_EQ(pos_->width(), 800);
    EXPECT_EQ(pos_->STbeforeInfo1->geometry().bottom() + 1, pos_->height() - 20);
    // The basket ends where laid out, less what would show only part of a row.
    const int listEnd = pos_->LBlist->geometry().bottom() + 1;
    EXPECT_LE(listEnd, pos_->STbeforeInfo1->y() - 20);
    EXPECT_GT(listEnd, pos_->STbeforeInfo1->y() - 20 - pos_->LBlist->DefaultRowHeight());
    EXPECT_EQ(pos_->STtotalPrice->y(), pos_->STbeforeInfo1->y() + 42);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(box(n).isEmpty());
    ASSERT_NE(WsubDisplayPOS::current(), nullptr);
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    pos_->PBreturn->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return WsubDisplayPOS::current() == nullptr; }));
    delete pos_.data();

    expectMissingSettingsClose(
        [this](bool cust, bool discount, int cat1) {
            setSettings(cust ? cust_ : 0, discount ? discount_ : 0, cat1);
        },
        [this] { return open(); });
}

// The product field's commands, one step after another, with discounts kept at any
// time and without.
TEST_P(RegisterTovrik, CommandsChangeTheBasket) {
    const int slash = addProd({.name = QStringLiteral("／特価"), .price = 50});
    for (const bool anytime : {false, true}) {
        SCOPED_TRACE(anytime);
        setSettings(cust_, discount_, 1, 0, anytime);
        open();
        EFstring* f = pos_->EFprod;
        const auto count = [&] { return pos_->LBlist->basket().count(); };
        struct Step {
            const char* what;
            std::function<void()> act;
            int rows;
            const char* total;
            const char* field;
        };
        const std::vector<Step> steps = {
            {"\".\" on an empty field and an empty basket", [&] { QTest::keyClick(f, '.'); }, 0, "0", ""},
            {"PLATE", [&] { ring(QStringLiteral("PLATE")); }, 1, "1,500", ""},
            {"\".\" typed into a filled field", [&] { typeText(f, QStringLiteral("PL.")); }, 1, "1,500",
             "PL."},
            {"\"/\" then Return",
             [&] {
                 f->clear();
                 ring(QStringLiteral("/"));
             },
             0, "0", ""},
            {"PLATE again", [&] { ring(QStringLiteral("PLATE")); }, 1, "1,500", ""},
            {"\"/\" then Backspace",
             [&] {
                 typeText(f, QStringLiteral("/"));
                 QTest::keyClick(f, Qt::Key_Backspace);
             },
             0, "0", ""},
            {"Tab and Return on an empty field are swallowed",
             [&] {
                 QTest::keyClick(f, Qt::Key_Tab);
                 QTest::keyClick(f, Qt::Key_Return);
             },
             0, "0", ""},
            {"\"／\" is searched", [&] { ring(QStringLiteral("／特価")); }, 1, "50", ""},
            {"a subtotal", [&] { ring(QStringLiteral("+")); }, 2, "50", ""},
            {"\"+3\" after the subtotal", [&] { ring(QStringLiteral("+3")); }, 2, "150", ""},
            {"PLATE after the subtotal", [&] { ring(QStringLiteral("PLATE")); }, 3, "1,650", ""},
            {"\"-5\"", [&] { ring(QStringLiteral("-5")); }, 4, "1,575", ""},
            {"\"-10\" leaves one discount", [&] { ring(QStringLiteral("-10")); }, 4, "1,500", ""},
            {"\"-12.5\" is 12 %", [&] { ring(QStringLiteral("-12.5")); }, 4, "1,455", ""},
            {"\"-0\" adds nothing", [&] { ring(QStringLiteral("-0")); }, 4, "1,455", ""},
            {"\"-\" removes the last line", [&] { ring(QStringLiteral("-")); }, 3, "1,650", ""},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(count(), s.rows);
            EXPECT_EQ(pos_->STtotalPrice->text(), QString::fromUtf8(s.total));
            EXPECT_EQ(f->text(), QString::fromUtf8(s.field));
            EXPECT_EQ(WposModeTOVRIKrecipt::current(), nullptr);
        }
        ring(QStringLiteral("-5"));
        ring(QStringLiteral("-12.5"));
        EXPECT_EQ(names().last(), QStringLiteral("値引き（12 %)"));
        EXPECT_EQ(
            names().count(QStringLiteral("値引き（12 %)")) + names().count(QStringLiteral("値引き（5 %)")),
            1);
        EXPECT_EQ(pos_->LBlist->basket().rows()[0].code, slash);
        EXPECT_EQ(pos_->LBlist->basket().rows()[0].quantity, QUBRAcurrency::fromWhole(3));
        delete pos_.data();
    }
}

// The four buttons: a second subtotal refused, delete-last-line taking a subtotal, the
// tender ignored on an empty basket; a registered sale of 1,280 paid with 2,000 fills
// the previous-sale boxes and empties the basket; the display shows the running total,
// or with the previous-sale switch that sale until the next command.
TEST_P(RegisterTovrik, BasketButtonsAndThePreviousSale) {
    for (const bool previousSale : {false, true}) {
        SCOPED_TRACE(previousSale);
        registerSwitches().previousSale = previousSale;
        setSettings(cust_, discount_, 1);
        open();
        pos_->PBexecSubAdd->click();
        EXPECT_EQ(pos_->LBlist->basket().count(), 0);
        pos_->PBexecMoneyExchange->click();
        EXPECT_EQ(WposModeTOVRIKrecipt::current(), nullptr);
        ring(QStringLiteral("CUP"));
        pos_->PBexecSubAdd->click();
        pos_->PBexecSubAdd->click();
        EXPECT_EQ(names(), (QStringList{"CUP", "【 小計 】"}));
        pos_->PBexecDelLastLine->click();
        EXPECT_EQ(names(), (QStringList{"CUP"}));
        EXPECT_TRUE(pos_->EFprod->hasFocus() || QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));

        EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("2000")); }));
        EXPECT_EQ(pos_->LBlist->basket().count(), 0);
        EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("0"));
        EXPECT_EQ(box(1), QStringLiteral("前回売上\n￥1,280-"));
        EXPECT_EQ(box(2), QStringLiteral("前回入金\n￥2,000-"));
        EXPECT_EQ(box(3), QStringLiteral("前回おつり\n￥720-"));
        WsubDisplayPOS* d = WsubDisplayPOS::current();
        ASSERT_NE(d, nullptr);
        const QStringList shown{d->STtotalPrice->text(), d->STincome->text(), d->STleft->text()};
        EXPECT_EQ(shown, previousSale ? QStringList({"1,280", "2,000", "720"}) : QStringList({"0", "", ""}));
        // The next command shows the running total again; the boxes stay.
        ring(QStringLiteral("CUP"));
        EXPECT_EQ(d->STtotalPrice->text(), QStringLiteral("1,280"));
        EXPECT_TRUE(d->STincome->text().isEmpty());
        EXPECT_EQ(box(2), QStringLiteral("前回入金\n￥2,000-"));
        delete pos_.data();
    }
}

// The tender window's limits on the change, its keys, and the display it writes and
// blanks when it closes.
TEST_P(RegisterTovrik, TenderLimitsKeysAndDisplay) {
    setSettings(cust_, discount_, 1, 2);
    open();
    // A category gone since the register opened: its tender field is not offered.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcatMoney where U_CODE=2")));
    ring(QStringLiteral("PLATE"));
    EXPECT_TRUE(tender([&](WposModeTOVRIKrecipt& w) {
        EXPECT_TRUE(w.STincomeCat[0]->text() == QStringLiteral("現金"));
        EXPECT_TRUE(w.EFincome[1]->isHidden());
        EXPECT_TRUE(w.STincomeCat[1]->text().isEmpty());
        EXPECT_EQ(w.PBregist->text(), QStringLiteral("登録してクリア「＋」または「space」"));
        EXPECT_EQ(w.STchangeAmount->text(), QStringLiteral("-1,500"));
        const struct {
            const char* typed;
            const char* change;
            bool enabled;
        } cases[] = {{"1499", "-1", false},
                     {"1500", "0", true},
                     {"11500", "10,000", true},
                     {"11501", "10,001", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            retype(w.EFincome[0], QString::fromLatin1(c.typed));
            EXPECT_EQ(w.STchangeAmount->text(), QString::fromUtf8(c.change));
            EXPECT_EQ(w.PBregist->isEnabled(), c.enabled);
            EXPECT_EQ(WsubDisplayPOS::current()->STleft->text(), QString::fromUtf8(c.change));
        }
        // Space or "+" on a disabled button does nothing.
        QTest::keyClick(w.EFincome[0], Qt::Key_Space);
        QTest::keyClick(w.EFincome[0], '+');
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
        QTest::keyClick(w.EFincome[0], Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.EFincome[0]->hasFocus(); }));
        QTest::keyClick(w.EFincome[0], Qt::Key_Escape);
    }));
    EXPECT_EQ(pos_->LBlist->basket().count(), 1);
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("1,500"));
    EXPECT_TRUE(WsubDisplayPOS::current()->STincome->text().isEmpty());
    EXPECT_TRUE(WsubDisplayPOS::current()->STleft->text().isEmpty());

    // "＋" committed by the input method registers.
    EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) {
        typeText(w.EFincome[0], QStringLiteral("1500"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("＋"));
        QCoreApplication::sendEvent(w.EFincome[0], &commit);
    }));
    EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 2);
}

// A sale booked and printed: the slip and its receipt exact, print only with
// "【未登録】", printing on registration with the new number, an awkward name exact in
// the slip and the receipt's PDF; a refused insert keeps the window and the basket.
TEST_P(RegisterTovrik, ASaleIsBookedAndPrinted) {
    const int odd = addProd({.name = kHostile, .price = 10});
    setSettings(cust_, discount_, 1);
    std::shared_ptr<QUBRArecorderGraphics> paper;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(200, 600);
        return paper;
    });
    open();
    ring(QStringLiteral("PLATE"));
    ring(QStringLiteral("PLATE"));
    ring(QStringLiteral("-10"));
    pos_->PBexecSubAdd->click();
    ASSERT_EQ(pos_->STtotalPrice->text(), QStringLiteral("2,700"));

    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLhead"));
    EXPECT_TRUE(tender([&](WposModeTOVRIKrecipt& w) {
        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            pay(w, QStringLiteral("3000"));
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.EFincome[0]->text(), QStringLiteral("3000"));
        EXPECT_EQ(w.globalDno, QStringLiteral("【未登録】"));
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            QTest::keyClicks(w.EFincome[0], QStringLiteral("*"));
        }
        ASSERT_TRUE(paper);
        EXPECT_NE(paper->findText(1, QStringLiteral("【未登録】")), nullptr);
        EXPECT_NE(paper->findText(1, QStringLiteral("¥-300")), nullptr);
        EXPECT_EQ(paper->findText(1, QStringLiteral("終わり")), nullptr);
        QTest::keyClick(w.EFincome[0], '.');
    }));
    EXPECT_EQ(pos_->LBlist->basket().count(), 3);
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
    EXPECT_TRUE(box(1).isEmpty());
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));

    registerSwitches().printOnRegistration = true;
    registerSwitches().receiptEndMark = true;
    paper.reset();
    EXPECT_TRUE(tender([&](WposModeTOVRIKrecipt& w) {
        EXPECT_EQ(w.PBregist->text(), QStringLiteral("印刷＆登録してクリア「＋」または「space」"));
        pay(w, QStringLiteral("3000"));  // the printer set-up is kept: no dialog
    }));
    EXPECT_EQ(pos_->LBlist->basket().count(), 0);
    ASSERT_TRUE(paper);
    EXPECT_NE(paper->findText(1, QStringLiteral("26-00001")), nullptr);
    EXPECT_NE(paper->findText(1, QStringLiteral("終わり")), nullptr);

    const auto heads =
        rows(QStringLiteral("select U_CODE,Dcat,price1,staff1U_CODE,staff2U_CODE,staff3U_CODE,"
                            "X_shitenU_CODE,X_Dno from TBLhead order by U_CODE"));
    ASSERT_EQ(heads.size(), 2);
    const QString sale = heads[0][0], clerk = QString::number(clerk_);
    EXPECT_EQ(heads[0].mid(1), (QStringList{"4", "2700", clerk, "0", clerk, "2", "26-00001"}));
    EXPECT_EQ(heads[1].mid(1), (QStringList{"5", "2700", clerk, "0", clerk, "2", "26-00001"}));
    EXPECT_EQ(rows(QStringLiteral("select uniqueIPu_code from TBLhead where U_CODE=?"), {heads[1][0]}),
              (QVector<QStringList>{{sale}}));
    EXPECT_EQ(rows(QStringLiteral("select prodName,prodCount,prodTanka,prodPrice from TBLmeisai where "
                                  "U_U_CODE=? order by no"),
                   {sale}),
              (QVector<QStringList>{{"PLATE", "2", "1500", "3000"}, {"値引き（10 %)", "1", "-300", "-300"}}));
    EXPECT_EQ(rows(QStringLiteral("select prodName,prodPrice,prodMemo from TBLmeisai where U_U_CODE=? "
                                  "order by no"),
                   {heads[1][0]}),
              (QVector<QStringList>{{"現金", "3000", ""}, {"現金", "-300", "おつり"}}));

    // An awkward name exact in the slip and on the receipt's PDF.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    QUBRAprintJob::setTarget(
        [&](const PageSetup& setup) { return std::make_shared<PdfGraphics>(pdf, setup.pageLayout()); });
    ring(QStringLiteral("O'Brien"));
    EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("10")); }));
    EXPECT_EQ(rows(QStringLiteral("select prodName from TBLmeisai where prodU_CODE=?"), {odd}),
              (QVector<QStringList>{{kHostile}}));
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.isNull()) {
        EXPECT_TRUE(folded(text).contains(folded(kHostile))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("26-00002"))) << text.toStdString();
    }
}

// Three sales in a row through the tender window: keypad "*" (印刷のみ), the 印刷のみ
// button, then 印刷＆登録 by "+" typed with Shift. Only the first receipt asks the two
// dialogs; every one lands where its printer dialog sent the first, a new file beside a
// chosen file or a job of the chosen queue; each booked sale is what the screen showed.
TEST_P(RegisterTovrik, ThreeReceiptsInARowLandWhereSent) {
    setSettings(cust_, discount_, 1);
    QTemporaryDir dir;
    for (const QString& output : {dir.filePath(QStringLiteral("receipt.pdf")), ReceiptOutputs::queue()}) {
        SCOPED_TRACE(output.toStdString());
        registerSwitches().printOnRegistration = false;
        open();
        QStringList totals;
        for (int n = 1; n <= 3; ++n) {
            ring(QStringLiteral("PLATE"));
            for (int i = 0; i < n; ++i) ring(QStringLiteral("CUP"));
            const QStringList shown = ReceiptOutputs::lines(pos_->LBlist->basket());
            totals << pos_->STtotalPrice->text();
            registerSwitches().printOnRegistration = n == 3;
            EXPECT_TRUE(tender([&](WposModeTOVRIKrecipt& w) {
                typeText(w.EFincome[0], QStringLiteral("6000"));
                DialogScript dialogs;
                if (n == 1)
                    dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
                if (n == 1) QTest::keyClick(w.EFincome[0], Qt::Key_Asterisk, Qt::KeypadModifier);
                if (n == 2) QTest::mouseClick(w.PBprintRecipt, Qt::LeftButton);
                w.EFincome[0]->setFocus();
                if (n == 3)
                    typeWithShift(w.EFincome[0], '+');
                else
                    QTest::keyClick(w.EFincome[0], Qt::Key_Space);
                EXPECT_EQ(dialogs.pending(), 0);
            }));
            ASSERT_EQ(pos_->LBlist->basket().count(), 0);
            EXPECT_EQ(ReceiptOutputs::lastSale(&rows), shown);
        }
        ReceiptOutputs::expectPrinted(output, totals, QStringLiteral("CUP"));
        delete pos_.data();
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
    }
}

// A sale of fifty rows printed with 印刷のみ in the tender window and booked, to a chosen
// file and to a queue: its receipt goes on over further pages and says every row, the
// total, the tender, the change and the bottom message, in order; the booked sale is
// what the screen showed.
TEST_P(RegisterTovrik, AFiftyRowReceiptIsWholeInAFileAndAQueue) {
    setSettings(cust_, discount_, 1);
    const QString message = QStringLiteral("またお越しください\r定休日 水曜");
    const QStringList items = addLongSale(50, message);
    QTemporaryDir dir;
    for (const QString& output : {dir.filePath(QStringLiteral("receipt.pdf")), ReceiptOutputs::queue()}) {
        SCOPED_TRACE(output.toStdString());
        registerSwitches().printOnRegistration = false;
        open();
        for (const QString& item : items) ring(item);
        ASSERT_EQ(pos_->LBlist->basket().count(), 50);
        const QStringList shown = ReceiptOutputs::lines(pos_->LBlist->basket());
        const qint64 total = pos_->LBlist->basket().totalPrice().roundedWhole();
        QStringList printed;
        EXPECT_TRUE(tender([&](WposModeTOVRIKrecipt& w) {
            printed = ReceiptOutputs::printedInOrder(
                pos_->LBlist->basket(), total, {{w.STincomeCat[0]->text(), 10000}}, 10000 - total, message);
            typeText(w.EFincome[0], QStringLiteral("10000"));
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
            QTest::keyClick(w.EFincome[0], Qt::Key_Asterisk, Qt::KeypadModifier);
            EXPECT_EQ(dialogs.pending(), 0);
            w.EFincome[0]->setFocus();
            QTest::keyClick(w.EFincome[0], Qt::Key_Space);
        }));
        ASSERT_EQ(pos_->LBlist->basket().count(), 0);
        EXPECT_EQ(ReceiptOutputs::lastSale(&rows), shown);
        ReceiptOutputs::expectWhole(output, printed);
        delete pos_.data();
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
    }
}

// A quantity left by a click on 金銭授受 counts before the tender window opens: it asks
// for the total shown, and that is what is booked. An empty basket opens no tender
// window, and a basket without a product is refused with a beep.
TEST_P(RegisterTovrik, AnEditLeftByAClickIsWhatTheTenderWindowTakes) {
    setSettings(cust_, discount_, 1);
    open();
    const int beeps = QUBRAseam::beepCount();
    EXPECT_FALSE(tender([](WposModeTOVRIKrecipt&) {}));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    LBmvtkBuyList* list = pos_->LBlist;
    ring(QStringLiteral("PLATE"));
    ring(QStringLiteral("-10"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 5)).center());
    ASSERT_EQ(names(), QStringList{QStringLiteral("値引き（10 %)")});
    EXPECT_FALSE(tender([](WposModeTOVRIKrecipt&) {},
                        [&] { QTest::mouseClick(pos_->PBexecMoneyExchange, Qt::LeftButton); }));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
    ring(QStringLiteral("/"));

    ring(QStringLiteral("PLATE"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 2)).center());
    ASSERT_NE(list->ActiveCell(), nullptr);
    list->ActiveCell()->selectAll();
    typeText(list->ActiveCell(), QStringLiteral("2"));
    EXPECT_TRUE(tender(
        [](WposModeTOVRIKrecipt& w) {
            EXPECT_EQ(w.STtotalPrice->text(), QStringLiteral("3,000"));
            pay(w, QStringLiteral("3000"));
        },
        [&] { QTest::mouseClick(pos_->PBexecMoneyExchange, Qt::LeftButton); }));
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead order by U_CODE")),
              (QVector<QStringList>{{"3000"}, {"3000"}}));
    EXPECT_EQ(box(1), QStringLiteral("前回売上\n￥3,000-"));

    // An amount beyond 32 bits is the tender window's total exactly, shown whole, and booked.
    addProd({.name = QStringLiteral("BIG"), .price = 37999999962.0});
    ring(QStringLiteral("BIG"));
    EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) {
        EXPECT_EQ(w.STtotalPrice->text(), QStringLiteral("37,999,999,962"));
        typeText(w.EFincome[0], QStringLiteral("38000000000"));
        EXPECT_EQ(w.STchangeAmount->text(), QStringLiteral("38"));
        expectShownWhole(w.STtotalPrice);
        QTest::keyClick(w.EFincome[0], Qt::Key_Space);
    }));
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=4 order by U_CODE desc limit 1")),
              (QVector<QStringList>{{"37999999962"}}));
    EXPECT_EQ(box(3), QStringLiteral("前回おつり\n￥38-"));
    for (QLabel* l : {pos_->STbeforeInfo1, pos_->STbeforeInfo2, pos_->STtotalPrice}) expectShownWhole(l);
    ring(QStringLiteral("/"));

    // SD 復帰 leaves the product field ready for the next code.
    QTest::mouseClick(pos_->PBresetSubDisplay, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CUP"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(names(), QStringList{QStringLiteral("CUP")});
}

// Tab out of a basket cell counts it and opens no other cell: the next scan, typed at
// once, is a product; a click on the customer display ends the edit as well.
TEST_P(RegisterTovrik, AScanAfterTabOutOfABasketCellRingsUpAProduct) {
    const int towel = addProd({.name = QStringLiteral("HN-01005"), .price = 50});
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    ring(QStringLiteral("PLATE"));
    clickCell(list, 0, 2);
    ASSERT_NE(list->ActiveCell(), nullptr);
    list->ActiveCell()->selectAll();
    typeText(list->ActiveCell(), QStringLiteral("2"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Tab);
    EXPECT_EQ(list->ActiveCell(), nullptr);
    typeAtFocus(QStringLiteral("HN-01005"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(list->basket().count(), 2);
    EXPECT_EQ(list->basket().rows()[0].quantity, QUBRAcurrency::fromWhole(2));
    EXPECT_EQ(list->basket().rows()[0].unitPrice, QUBRAcurrency::fromWhole(1500));
    EXPECT_EQ(list->basket().rows()[1].code, towel);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("3,050"));

    clickCell(list, 1, 2);
    ASSERT_NE(list->ActiveCell(), nullptr);
    list->ActiveCell()->selectAll();
    typeText(list->ActiveCell(), QStringLiteral("3"));
    QTest::mouseClick(WsubDisplayPOS::current(), Qt::LeftButton);
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("3,150"));
    EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), QStringLiteral("3,150"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
}

// A register left open past midnight shows the new day from the next change of its
// basket on, and books the sale with the day it shows, numbered in the new year.
TEST_P(RegisterTovrik, ARegisterOpenPastMidnightShowsTheDayItBooks) {
    setSettings(cust_, discount_, 1);
    QUBRAsetClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    open();
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2026年12月31日（木）"));
    QUBRAsetClock(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)));
    ring(QStringLiteral("PLATE"));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("2000")); }));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    EXPECT_EQ(rows(QStringLiteral("select substr(date1,1,10),X_Dno from TBLhead where Dcat=4")),
              (QVector<QStringList>{{"2027-01-01", "27-00001"}}));
}

// A register whose own clock is behind the server's dates a sale the server enters after
// midnight on the new day, as its number and entry time have it, and shows that day.
TEST_P(RegisterTovrik, ARegisterDatesItsSaleByTheClockItIsNumberedBy) {
    if (!server()) GTEST_SKIP() << "the local file has no clock but this machine's";
    const WorkstationZone tokyo("Asia/Tokyo");
    clocksApart(kWorkstationBeforeMidnight, kServerPastMidnight);
    setSettings(cust_, discount_, 1);
    open();
    ring(QStringLiteral("PLATE"));
    EXPECT_EQ(pos_->STdate->text(), QStringLiteral("2027年1月1日（金）"));
    EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("2000")); }));
    EXPECT_EQ(bookedSales(), (QVector<QStringList>{{"2027-01-01", "27-00001", "2027-01-01"}}));
}

// The report opened from the register warns of a line outside its categories in the
// library's own box over the report: the box shows, is answered, and the report and the
// register take the keys again.
TEST_P(RegisterTovrik, TheReportsWarningOverTheRegisterShowsAndIsAnswered) {
    setSettings(cust_, discount_, 1);
    const bool built = WreportTOVRIK::offered();
    WreportTOVRIK::offered() = true;
    open();
    ring(QStringLiteral("PLATE"));
    ASSERT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("2000")); }));
    const RealDialogs real({QUBRAdialogKind::LibraryDialog});
    // A window thread caught in the toolkit never comes back to a wait: a guard ends the
    // test process with the reason instead of leaving it hanging.
    std::atomic<bool> over{false};
    std::thread guard([&over] {
        for (int i = 0; i < 600 && !over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (over) return;
        std::fputs("the register froze while the report's warning showed\n", stderr);
        std::_Exit(1);
    });
    bool ran = false, warned = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        WreportTOVRIK* r = WreportTOVRIK::current();
        if (!r || !r->isVisible()) return;
        QUBRAdialog& box = QUBRAdialog::shared();
        if (box.isVisible() && QApplication::activeModalWidget() == &box) {
            warned = box.PByes->isVisible();
            box.PByes->click();
        } else if (!ran && r->PBexecCalc->isEnabled()) {
            ran = true;
            r->PBexecCalc->click();
        } else if (warned && r->PBclose->isEnabled()) {
            r->PBclose->click();
        }
    });
    answer.start(20);
    pos_->PBexecCalc->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }, 5000));
    over = true;
    guard.join();
    WreportTOVRIK::offered() = built;
}

TEST_P(RegisterTovrik, TheReportButtonFollowsItsSwitchAndOpensTheReport) {
    setSettings(cust_, discount_, 1);
    expectReportButton<WposModeTOVRIK>([this] { return open(); });
}

// 印刷＆登録 books the sale before its receipt prints: a receipt that does not come out
// (ページ設定 cancelled) is told with the slip number and offered again until the cashier
// says no; the sale stays booked either way.
TEST_P(RegisterTovrik, ABookedSaleWhoseReceiptDidNotPrintIsToldAndOfferedAgain) {
    setSettings(cust_, discount_, 1);
    registerSwitches().printOnRegistration = true;
    std::shared_ptr<QUBRArecorderGraphics> paper;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(200, 600);
        return paper;
    });
    open();
    const struct {
        const char* answer;
        int button;  // to the question: 1 はい, 2 いいえ
        bool printed;
    } cases[] = {{"いいえ", 2, false}, {"は　い", 1, true}};
    int sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        paper.reset();
        ring(QStringLiteral("PLATE"));
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), false)
            .button(QStringLiteral("レシートは印刷されていません"), c.button);
        if (c.printed) dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { pay(w, QStringLiteral("2000")); }));
        ++sales;
        const QString dno = QStringLiteral("26-%1").arg(sales, 5, 10, QLatin1Char('0'));
        EXPECT_EQ(dialogs.pending(), 0);
        ASSERT_TRUE(dialogs.wasShown(QStringLiteral("レシートは印刷されていません")));
        EXPECT_TRUE(dialogs.wasShown(dno));
        EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=4 and X_Dno=?"), {dno}),
                  (QVector<QStringList>{{"1500"}}));
        EXPECT_EQ(bool(paper), c.printed);
        if (paper) {
            EXPECT_NE(paper->findText(1, dno), nullptr);
        }
        EXPECT_EQ(pos_->LBlist->basket().count(), 0);
        EXPECT_EQ(box(1), QStringLiteral("前回売上\n￥1,500-"));
    }
}

// A scan taken out of a basket cell that opens the look-up (a code of two products) ends
// the edit first: while the look-up asks, the cell is closed and what was typed by hand
// before the scan is counted; chosen or cancelled, the quantity stays and the product
// field is ready for the next scan.
TEST_P(RegisterTovrik, AScanFromACellThatOpensTheLookUpEndsTheEditFirst) {
    addProd({.name = QStringLiteral("TWINA"), .price = 10});
    const int twinB = addProd({.name = QStringLiteral("TWINB"), .price = 20});
    setSettings(cust_, discount_, 1);
    open();
    LBmvtkBuyList* list = pos_->LBlist;
    const struct {
        const char* answer;
        QString chosen;
        int rows;
    } cases[] = {{"TWINB chosen", QStringLiteral("TWINB"), 2}, {"cancelled", QString(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ring(QStringLiteral("/"));
        ring(QStringLiteral("PLATE"));
        clickCell(list, 0, 2);
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->selectAll();
        typeText(list->ActiveCell(), QStringLiteral("2"));
        bool asked = false;
        DialogScript dialogs;
        dialogs.path(QStringLiteral("商品検索"), c.chosen).whenShown([&](const QUBRAdialogRequest&) {
            asked = true;
            EXPECT_EQ(list->ActiveCell(), nullptr);
            EXPECT_EQ(pos_->STtotalPrice->text(), QStringLiteral("3,000"));
        });
        scan(QStringLiteral("TWIN"));
        // A scan's look-up opens once no key has come for a moment.
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked && list->basket().count() == c.rows; }));
        const auto& lines = list->basket().rows();
        ASSERT_EQ(lines.size(), c.rows);
        EXPECT_EQ(lines[0].quantity, QUBRAcurrency::fromWhole(2));
        if (c.rows == 2) {
            EXPECT_EQ(lines[1].code, twinB);
        }
        EXPECT_EQ(pos_->STtotalPrice->text(),
                  c.rows == 2 ? QStringLiteral("3,020") : QStringLiteral("3,000"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pos_->EFprod->hasFocus(); }));
        EXPECT_TRUE(pos_->EFprod->text().isEmpty());
    }
}

TALVEX_BOTH_ENGINES(RegisterTovrik);
