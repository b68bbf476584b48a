// The order-received window through its real controls: the customer's terms and prices,
// line amounts, Shift+Return, saving, numbering and reopening, refusals that write
// nothing, texts kept exactly, the invalid flag, Return chains and resizing.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QThread>

#include "controls/EFcustU.h"
#include "controls/PMstaff.h"
#include "data/DMSTshiten.h"
#include "data/DMSTstaff.h"
#include "data/MSTshiten.h"
#include "data/MSTdefParam.h"
#include "data/MSTstaff.h"
#include "lib/EFdate.h"
#include "lib/MSTqubraZIP.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

class JyuchuWindow : public SlipWindowTest {
protected:
    Wjyuchu* openOrder(int code = 0) { return dynamic_cast<Wjyuchu*>(open(SlipKind::Order, code)); }

    static void pick(Wjyuchu* w, int code, const QString& name) { w->EFcust1()->setCustData(code, name); }

    // A staff member of a branch of their own, as the staff popups list them.
    int addStaff(const QString& name) {
        DMSTshiten office;
        office.Name = name + QStringLiteral("の支店");
        DMSTstaff s;
        s.Name = name;
        s.shitenU_CODE = insertedKey(app_->MSTshiten->insertRecord(office));
        return insertedKey(app_->MSTstaff->insertRecord(s));
    }

    // A new order of customer `cust` with one line per (price, quantity), saved.
    int storedOrder(int cust, int prod, std::initializer_list<std::pair<QString, QString>> lines) {
        Wjyuchu* w = openOrder();
        pick(w, cust, QStringLiteral("得意先"));
        for (const auto& [price, count] : lines)
            enterProductLine(w, prod, QStringLiteral("品"), price, count);
        EXPECT_EQ(save(w), 1);
        const int code = w->editU_CODE;
        w->FLGdataChanged = false;
        w->close();
        return code;
    }

    static int count(const QString& sql) {
        return int(QUBRA_SYS_DBsqlSelect(sql).IdxField(1).IntegerValue());
    }
    static QStringList stored() {
        return rows(
            {"select U_CODE,X_no,X_Dno,kenmei,price1,X_profit,DATEmodify from TBLhead order by U_CODE",
             "select U_CODE,U_U_CODE,no,prodName,prodPrice,FLGlastMeisai from TBLmeisai order by U_CODE"});
    }
};

// The billing customer sets the delivery customer, the first staff member, the price
// terms and the estimate transfer; a delivery customer chosen first is replaced. Without
// a customer the label says so and the transfer closes; the rest stays.
TEST_P(JyuchuWindow, TheChosenCustomerBringsItsDeliveryStaffAndPrices) {
    const int staff = addStaff(QStringLiteral("営業一郎"));
    const int cust = addCust({QStringLiteral("東商事"), 20, 1, 10, 2, 0.8, staff});
    const int other = addCust({QStringLiteral("西商店")});
    Wjyuchu* w = openOrder();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("受注伝票新規登録"));
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    EXPECT_TRUE(w->EFcust1()->hasFocus());
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-16"));
    for (EFstring* term : {w->EFestKIGEN(), w->EFestNOUKI(), w->EFestPLACE(), w->EFestPAYMENT()})
        EXPECT_TRUE(term->text().isEmpty());

    w->EFcust2()->setCustData(other, QStringLiteral("西商店"));
    EXPECT_EQ(w->STcust2()->text(), QStringLiteral("西商店"));
    pick(w, cust, QStringLiteral("東商事"));
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("東商事"));
    EXPECT_EQ(w->EFcust2()->custU_CODE, cust);
    EXPECT_EQ(w->STcust2()->text(), QStringLiteral("東商事"));
    EXPECT_EQ(w->PMstaff1()->getValue(), staff);
    EXPECT_EQ(w->custUpricePat, 2);
    EXPECT_DOUBLE_EQ(w->custUpriceRatio, 0.8);
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, cust);
    EXPECT_TRUE(w->PBtenki()->isEnabled());

    // The delivery customer alone changes nothing else.
    w->EFcust2()->setCustData(other, QStringLiteral("西商店"));
    EXPECT_EQ(w->PMstaff1()->getValue(), staff);
    EXPECT_EQ(w->custUpricePat, 2);

    pick(w, 0, QString());
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("（請求先指定なし）"));
    EXPECT_FALSE(w->PBtenki()->isEnabled());
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, 0);
    EXPECT_EQ(w->EFcust2()->custU_CODE, other);
    EXPECT_EQ(w->PMstaff1()->getValue(), staff);
    EXPECT_EQ(w->custUpricePat, 2);
}

// The unit price offered for a product by the customer's pattern; the cost is the
// purchase price whatever the pattern.
TEST_P(JyuchuWindow, ThePriceOfAProductFollowsTheCustomersPattern) {
    const int prod = addProd({QStringLiteral("ボルト"), 1000, 1234.5, 800});
    const struct {
        int pattern;
        double ratio;
        QString price;
    } cases[] = {
        {0, 0, QStringLiteral("700")},  // the newer of the customer's two remembered prices
        {1, 0, QStringLiteral("1,234.50")},
        {2, 0.8, QStringLiteral("988")},  // 1234.5 x 0.8 = 987.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const int cust = addCust({QStringLiteral("得意先"), 20, 1, 10, c.pattern, c.ratio});
        rememberPrice(cust, prod, 500, QStringLiteral("2026-01-10 09:00:00"));
        rememberPrice(cust, prod, 700, QStringLiteral("2026-02-10 09:00:00"));
        Wjyuchu* w = openOrder();
        pick(w, cust, QStringLiteral("得意先"));
        w->TPmain()->setCurrentIndex(0);
        pickProduct(w, prod, QStringLiteral("ボルト"));
        EXPECT_EQ(w->productLines()->EFm_tanka()->text(), c.price);
        EXPECT_EQ(w->productLines()->EFm_genka()->text(), QStringLiteral("800"));
        w->FLGdataChanged = false;
        w->close();
    }
}

// The line amount is price times quantity rounded to whole yen by the settings' code;
// any code but 1 and 2 rounds half away from zero.
TEST_P(JyuchuWindow, LineAmountsRoundByTheSettingsCode) {
    Wjyuchu* w = openOrder();
    w->TPmain()->setCurrentIndex(0);
    const struct {
        int code;
        QString count;
        QString amount;
    } cases[] = {
        {0, QStringLiteral("0.5"), QStringLiteral("167")},
        {0, QStringLiteral("-0.5"), QStringLiteral("-167")},
        {1, QStringLiteral("0.5"), QStringLiteral("166")},
        {1, QStringLiteral("-0.5"), QStringLiteral("-166")},
        {2, QStringLiteral("0.5"), QStringLiteral("167")},
        {2, QStringLiteral("-0.5"), QStringLiteral("-167")},
        {3, QStringLiteral("0.5"), QStringLiteral("167")},
        {3, QStringLiteral("-0.5"), QStringLiteral("-167")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " " << c.count.toStdString());
        app_->MSTdefParam->dat[0].UcalcRaise = c.code;
        w->productLines()->EFm_tanka()->setText(QString());
        w->productLines()->EFm_count()->setText(QString());
        typeInto(w->productLines()->EFm_tanka(), QStringLiteral("333"));
        typeInto(w->productLines()->EFm_count(), c.count);
        EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), c.amount);
    }
    w->FLGdataChanged = false;
}

// Shift+Return keeps the typed price for the customer (pattern 0) or as the selling price
// (pattern 1); without a customer under pattern 0, or without a product, nothing is stored
// and the user is told why.
TEST_P(JyuchuWindow, ShiftReturnStoresThePriceOrSaysWhy) {
    const int prod = addProd({QStringLiteral("ボルト"), 0, 1200});
    const auto remembered = [prod](int cust) {
        return count(QStringLiteral("select count(*) from TBLprice where U_CODEp=%1 and U_CODEc=%2")
                         .arg(prod)
                         .arg(cust));
    };
    const auto shiftReturn = [](Wjyuchu* w, const QString& price) {
        w->productLines()->EFm_tanka()->setFocus();
        w->productLines()->EFm_tanka()->selectAll();
        keys(w->productLines()->EFm_tanka(), price);
        press(w->productLines()->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
    };
    Wjyuchu* w = openOrder();
    w->TPmain()->setCurrentIndex(0);
    pickProduct(w, prod, QStringLiteral("ボルト"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        shiftReturn(w, QStringLiteral("999"));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("商品または請求先が指定されていないため")));
    }
    EXPECT_EQ(remembered(0), 0);
    EXPECT_NE(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));

    const int own = addCust({QStringLiteral("記憶"), 20, 1, 10, 0});
    pick(w, own, QStringLiteral("記憶"));
    pickProduct(w, prod, QStringLiteral("ボルト"));
    shiftReturn(w, QStringLiteral("1100"));
    EXPECT_EQ(remembered(own), 1);
    EXPECT_EQ(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));

    pick(w, addCust({QStringLiteral("通常"), 20, 1, 10, 1}), QStringLiteral("通常"));
    pickProduct(w, 0, QString());
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        shiftReturn(w, QStringLiteral("1300"));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("商品が指定されていないため，売価を登録できません")));
    }
    EXPECT_DOUBLE_EQ(app_->MSTprod->recordOf(prod)->Uprice2, 1200);
    w->FLGdataChanged = false;
}

// Lines are listed with every digit, saved under the kind's own first number of the year,
// renumbered 1..n with the last one flagged, and come back as they were shown; the
// profit of each line is cut to whole yen and the order's is their sum.
TEST_P(JyuchuWindow, LinesListSaveNumberAndReopenAsShown) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    // A sale saved first does not move the order's numbers.
    {
        Wuriage* sale = openNew();
        pickCustomer(sale, cust, QStringLiteral("東商事"));
        enterProductLine(sale, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"));
        ASSERT_EQ(SlipWindowTest::save(sale), 1);
        sale->FLGdataChanged = false;
        sale->close();
    }
    Wjyuchu* w = openOrder();
    pick(w, cust, QStringLiteral("東商事"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("1234567890"), QStringLiteral("1"));
    for (const QString& price : {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")}) {
        pickProduct(w, prod, QStringLiteral("ボルト"));
        press(w->productLines()->EFm_prod(), Qt::Key_Return);
        w->productLines()->EFm_tanka()->selectAll();
        keys(w->productLines()->EFm_tanka(), price);
        press(w->productLines()->EFm_tanka(), Qt::Key_Return);
        keys(w->productLines()->EFm_count(), QStringLiteral("3"));
        press(w->productLines()->EFm_count(), Qt::Key_Return);
        w->productLines()->EFm_genka()->setText(QStringLiteral("33.33"));
        press(w->productLines()->EFm_genka(), Qt::Key_Return);
        w->productLines()->EFm_memo()->setFocus();
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
    }
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 4);
    const int amount = w->lineModel()->columnOf(SlipLineField::Amount);
    EXPECT_EQ(list->Cell(0, amount).trimmed(), QStringLiteral("1,234,567,890"));
    EXPECT_EQ(w->STprodPriceX()->text(), QStringLiteral("【商品金額】1,234,569,690"));
    // Numbers typed in place: 1, 3, 3, 10.
    const int no = w->lineModel()->columnOf(SlipLineField::No);
    const QString numbers[] = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"),
                               QStringLiteral("10")};
    for (int r = 0; r < 4; ++r) w->lineModel()->setData(w->lineModel()->index(r, no), numbers[r]);
    const QStringList shown = rowTexts(w);

    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        ASSERT_EQ(w->saveData(), 1);
    }
    const int code = w->editU_CODE;
    ASSERT_GT(code, 0);
    const std::optional<DMSThead> head = app_->MSThead->recordOf(code);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(head->price1, 1234569690.0);
    // 300 - 99.99, 600 - 99.99 and 900 - 99.99 each cut to whole yen, after the first line's
    // 1,234,567,890 at no cost.
    EXPECT_EQ(head->X_profit, 1234569390.0);
    EXPECT_FALSE(head->X_FLGinvalidData);
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 4);
    const double profits[] = {1234567890, 200, 500, 800};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].no, i + 1.0);
        EXPECT_EQ(lines[i].X_profit, profits[i]);
        EXPECT_EQ(lines[i].FLGlastMeisai, i == 3);
        EXPECT_EQ(lines[i].X_Dcat, 2);
    }
    w->FLGdataChanged = false;
    w->close();

    Wjyuchu* again = openOrder(code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("受注伝票編集"));
    EXPECT_EQ(again->TPmain()->currentIndex(), 0);
    EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
    QStringList renumbered = shown;
    for (int r = 0; r < renumbered.size(); ++r)
        renumbered[r] = QString::number(r + 1) + renumbered[r].mid(renumbered[r].indexOf(u'|'));
    EXPECT_EQ(rowTexts(again), renumbered);
    EXPECT_EQ(again->STprofitX()->text(), QStringLiteral("【粗利】1,234,569,390"));
    EXPECT_FALSE(again->FLGdataChanged);
}

// "いいえ" writes nothing and closes; "戻　る" writes nothing and keeps the window open and
// registered with its lines.
TEST_P(JyuchuWindow, DecliningWritesNothingAndGoingBackStaysOpen) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    const QStringList before = stored();
    Wjyuchu* w = openOrder();
    pick(w, cust, QStringLiteral("東商事"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("2"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 3);
        EXPECT_FALSE(w->close());
    }
    EXPECT_EQ(app_->WINdenpyoCount(2), 1);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(stored(), before);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 2);
        EXPECT_TRUE(w->close());
    }
    EXPECT_EQ(app_->WINdenpyoCount(2), 0);
    EXPECT_EQ(stored(), before);
}

// A refused line insert, a slip deleted or saved meanwhile by another connection: the
// window keeps what it holds, the user is told, nothing is written over.
TEST_P(JyuchuWindow, NothingStoredIsWrittenOver) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    const int kept = storedOrder(cust, prod, {{QStringLiteral("100"), QStringLiteral("1")}});
    rejectLinesWithMemo(QStringLiteral("third"));
    const QStringList before = stored();

    Wjyuchu* w = openOrder();
    pick(w, cust, QStringLiteral("東商事"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"),
                     QStringLiteral("first"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"),
                     QStringLiteral("third"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(w->editU_CODE, 0);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 2);
    w->FLGdataChanged = false;
    w->close();

    // Another connection saves, then deletes the stored order while a window holds it.
    Wjyuchu* open = openOrder(kept);
    ASSERT_NE(open, nullptr);
    open->EFkenmei()->setText(QStringLiteral("mine"));
    SlipDocument theirs;
    theirs.head = app_->MSThead->recordOf(kept).value();
    theirs.lines = app_->MSTmeisai->LIBlinesOf(kept);
    theirs.head.kenmei = QStringLiteral("theirs");
    bool theirsSaved = false;
    QThread* other = QThread::create([&] {
        theirsSaved = SlipStore::save(theirs, theirs.head.DATEmodify, {}).is(SlipStore::Outcome::Saved);
    });
    other->start();
    other->wait();
    delete other;
    ASSERT_TRUE(theirsSaved);
    const QStringList savedElsewhere = stored();
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("他のパソコンまたは他のウィンドウで変更されました"), 3);
        EXPECT_EQ(open->saveData(), -1);
    }
    EXPECT_EQ(stored(), savedElsewhere);
    EXPECT_EQ(app_->MSThead->recordOf(kept)->kenmei, QStringLiteral("theirs"));

    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {kept}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE=?"), {kept}));
    const QStringList deleted = stored();
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_EQ(open->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("既に削除された可能性があります")));
    }
    EXPECT_EQ(stored(), deleted);
    open->FLGdataChanged = false;
}

// Quotes, a backslash and a character outside the basic plane come back exactly, in the
// header, the terms, the one-off address and a line with its own supplier; the address lines and terms are
// kept as typed, the postal code and telephone half-width without blanks once left.
TEST_P(JyuchuWindow, TextsAreKeptExactly) {
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    const int cust = addCust({odd});
    const int supplier = addSupplier({odd});
    const int prod = addProd({odd, 0, 100});
    Wjyuchu* w = openOrder();
    pick(w, cust, odd);
    w->EFkenmei()->setText(odd);
    w->EFmemo()->setPlainText(odd + QStringLiteral("\n２行目"));
    w->EFestPLACE()->setText(QStringLiteral(" 本社 ") + odd);
    w->CBtimeOut()->setChecked(true);
    w->TPmain()->setCurrentIndex(3);
    EXPECT_TRUE(w->EFaddZip1()->hasFocus());
    keys(w->EFaddZip1(), QStringLiteral("１２ ３"));
    w->EFtel()->setFocus();  // leaving the postal code
    keys(w->EFtel(), QStringLiteral("０３−１２３４−５６７８ "));
    w->EFfax()->setFocus();
    w->EFadd2()->setText(QStringLiteral("１丁目 ") + odd);
    w->CBcompany()->setChecked(true);
    EXPECT_EQ(w->EFaddZip1()->text(), QStringLiteral("123"));
    EXPECT_EQ(w->EFtel()->text(), QStringLiteral("03-1234-5678"));
    w->TPmain()->setCurrentIndex(0);
    pickProduct(w, prod, odd);
    press(w->productLines()->EFm_prod(), Qt::Key_Return);
    press(w->productLines()->EFm_tanka(), Qt::Key_Return);
    keys(w->productLines()->EFm_count(), QStringLiteral("1"));
    press(w->productLines()->EFm_count(), Qt::Key_Return);
    press(w->productLines()->EFm_genka(), Qt::Key_Return);
    EXPECT_TRUE(w->productLines()->EFm_shiire()->hasFocus());
    w->productLines()->EFm_shiire()->setCustData(supplier, odd);
    press(w->productLines()->EFm_shiire(), Qt::Key_Return);
    EXPECT_TRUE(w->productLines()->EFm_memo()->hasFocus());
    w->productLines()->EFm_memo()->setText(odd);
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    w->FLGdataChanged = false;
    w->close();

    const DMSThead h = app_->MSThead->recordOf(code).value();
    EXPECT_EQ(h.cust1Name, odd);
    EXPECT_EQ(h.cust2Name, odd);
    EXPECT_EQ(h.kenmei, odd);
    EXPECT_EQ(h.memo, odd + QStringLiteral("\n２行目"));
    EXPECT_EQ(h.ESTplace, QStringLiteral(" 本社 ") + odd);
    EXPECT_EQ(h.printTmpZip1, QStringLiteral("123"));
    EXPECT_EQ(h.printTmpTel, QStringLiteral("03-1234-5678"));
    EXPECT_EQ(h.printTmpAdd2, QStringLiteral("１丁目 ") + odd);
    EXPECT_TRUE(h.printTmpFLGcompany);
    EXPECT_TRUE(h.FLGtimeOut);
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].prodName, odd);
    EXPECT_EQ(lines[0].prodMemo, odd);
    EXPECT_EQ(lines[0].custU_CODE2, supplier) << "the line's own supplier, not the delivery customer";

    Wjyuchu* again = openOrder(code);
    EXPECT_EQ(again->EFkenmei()->text(), odd);
    EXPECT_EQ(again->EFestPLACE()->text(), QStringLiteral(" 本社 ") + odd);
    EXPECT_EQ(again->EFadd2()->text(), QStringLiteral("１丁目 ") + odd);
    EXPECT_TRUE(again->CBcompany()->isChecked());
    EXPECT_TRUE(again->CBtimeOut()->isChecked());
    EXPECT_FALSE(again->FLGdataChanged);
    // The line taken back into the editor shows its supplier.
    again->LBmeisai()->setListIndex(0);
    again->LBmeisai()->setFocus();
    press(again->LBmeisai(), Qt::Key_Return);
    EXPECT_EQ(again->productLines()->EFm_shiire()->custU_CODE, supplier);
    EXPECT_EQ(again->productLines()->EFm_shiire()->text(), odd);
}

// The checks before saving flag an incomplete order invalid instead of refusing it; only
// an order without its date, or with a day the calendar lacks, is refused, and told.
TEST_P(JyuchuWindow, AnOrderThatFailsTheChecksIsStoredFlaggedInvalid) {
    const int cust = addCust({QStringLiteral("東商事")});
    const struct {
        bool customer;
        QString date;
        int saved;
        bool invalid;
    } cases[] = {
        {true, QString(), -1, false},
        {true, QStringLiteral("　 "), -1, false},
        {true, QStringLiteral("2026-02-30"), -1, false},
        {true, QStringLiteral("1999-12-31"), 1, true},
        {true, QStringLiteral("2000-01-01"), 1, false},
        {false, QStringLiteral("2026-03-16"), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        Wjyuchu* w = openOrder();
        if (c.customer) pick(w, cust, QStringLiteral("東商事"));
        w->EFdate1()->setText(c.date);
        DialogScript dialogs;
        dialogs.button(w->saveQuestion(), 1);
        if (c.saved < 0) dialogs.button(QStringLiteral("「受注日」"), 1);
        ASSERT_EQ(w->saveData(), c.saved);
        EXPECT_EQ(dialogs.pending(), 0) << "a refusal is told";
        if (c.saved > 0) {
            const DMSThead h = app_->MSThead->recordOf(w->editU_CODE).value();
            EXPECT_EQ(h.X_FLGinvalidData, c.invalid);
        } else {
            EXPECT_LT(w->editU_CODE, 1) << "nothing is stored";
            EXPECT_EQ(w->EFdate1()->text(), c.date);
        }
        w->FLGdataChanged = false;
        w->close();
    }
}

// Return walks the header, the terms and the address as laid down; Return in the second
// postal-code field looks the address up.
TEST_P(JyuchuWindow, ReturnChainsAndThePostalLookUp) {
    MSTqubraZIPX->searchData(QString(), QString());  // the table exists
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values(?,?,?)"),
        {QStringLiteral("123"), QStringLiteral("4567"), QStringLiteral("東京都港区")}));
    Wjyuchu* w = openOrder();
    const struct {
        int tab;
        QWidget* from;
        QWidget* to;
    } chain[] = {
        {1, w->EFdate1(), w->EFestKIGEN()},    {1, w->EFestKIGEN(), w->EFestNOUKI()},
        {1, w->EFestNOUKI(), w->EFestPLACE()}, {1, w->EFestPLACE(), w->EFestPAYMENT()},
        {1, w->EFestPAYMENT(), w->EFkenmei()}, {1, w->EFkenmei(), w->EFmemo()},
        {3, w->EFaddZip1(), w->EFaddZip2()},   {3, w->EFadd1(), w->EFadd2()},
        {3, w->EFadd2(), w->EFadd3()},         {3, w->EFadd3(), w->EFaddZip1()},
        {3, w->EFtel(), w->EFfax()},           {3, w->EFfax(), w->EFaddZip1()},
    };
    for (const auto& step : chain) {
        SCOPED_TRACE(step.from->objectName().toStdString());
        w->TPmain()->setCurrentIndex(step.tab);
        step.from->setFocus();
        press(step.from, Qt::Key_Return);
        EXPECT_TRUE(step.to->hasFocus());
    }
    w->TPmain()->setCurrentIndex(3);
    w->EFadd1()->setText(QStringLiteral("前の住所"));
    w->EFaddZip1()->setText(QStringLiteral("123"));
    typeInto(w->EFaddZip2(), QStringLiteral("4567"));
    press(w->EFaddZip2(), Qt::Key_Return);
    EXPECT_EQ(w->EFadd1()->text(), QStringLiteral("東京都港区"));
    EXPECT_TRUE(w->EFadd1()->hasFocus());

    // Shift+Return in the memo goes to the lines without a line break.
    w->TPmain()->setCurrentIndex(1);
    w->EFmemo()->setFocus();
    press(w->EFmemo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_TRUE(w->EFmemo()->toPlainText().isEmpty());
    w->FLGdataChanged = false;
}

// Resizing follows the rules of the controls that follow the window.
TEST_P(JyuchuWindow, ResizingFollowsTheRules) {
    Wjyuchu* w = openOrder();
    expectEarlyStageResizing(w, w->PBexecPrint(), w->EFestKIGEN());
}

TALVEX_BOTH_ENGINES(JyuchuWindow);

}  // namespace
