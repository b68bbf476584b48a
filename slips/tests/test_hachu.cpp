// The purchase-order window through its real controls: the supplier header, lines priced
// from the product's cost, saving and reopening with both address pages and the note,
// texts kept exactly, a slip of another kind refused, the Return loops with the postal
// look-ups, and resizing.
#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include "controls/PMstaff.h"
#include "controls/PMunit.h"
#include "data/DMSTshiten.h"
#include "data/DMSTstaff.h"
#include "data/DruntimeDefUnique.h"
#include "lib/MSTqubraZIP.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

class HachuWindow : public SlipWindowTest {
protected:
    Whachu* openHachu(int code = 0) { return open<Whachu>(SlipKind::PurchaseOrder, code); }

    static void pick(Whachu* w, int code, const QString& name) { w->EFcust1()->setCustData(code, name); }

    int addStaff(const QString& name) {
        DMSTshiten office;
        office.Name = name + QStringLiteral("の支店");
        DMSTstaff s;
        s.Name = name;
        s.shitenU_CODE = insertedKey(app_->MSTshiten->insertRecord(office));
        return insertedKey(app_->MSTstaff->insertRecord(s));
    }

    // Product, unit price as offered and quantity with the keys; the memo set as it is
    // (any character), then Return.
    static void enterLine(Whachu* w, int prod, const QString& name, const QString& count, const QString& memo) {
        ProductLineEditor* e = w->productLines();
        w->TPmain()->setCurrentIndex(0);
        pickProduct(w, prod, name);
        press(e->EFm_prod(), Qt::Key_Return);
        press(e->EFm_tanka(), Qt::Key_Return);
        keys(e->EFm_count(), count);
        press(e->EFm_count(), Qt::Key_Return);
        EXPECT_TRUE(e->EFm_memo()->hasFocus());
        e->EFm_memo()->setText(memo);
        press(e->EFm_memo(), Qt::Key_Return);
    }

    static QStringList stored() {
        return rows({"select U_CODE,Dcat,X_Dno,kenmei,price1,DATEmodify from TBLhead order by U_CODE",
                     "select U_CODE,U_U_CODE,no,prodName,prodPrice from TBLmeisai order by U_CODE"});
    }
};

// A new purchase order opens on its header with today and this workstation's staff; the
// supplier names itself, brings its staff member and becomes the product look-up's
// partner; emptied, the label says so and the staff stays.
TEST_P(HachuWindow, ANewPurchaseOrderAndItsSupplier) {
    const int entering = addStaff(QStringLiteral("入力者"));
    const int buyer = addStaff(QStringLiteral("購買一郎"));
    app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
    app_->DruntimeDefUnique->staffU_CODE = entering;
    const int supplier = addSupplier({QStringLiteral("北製作所"), 20, 1, 10, 0, 0, buyer});
    Whachu* w = openHachu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("発注伝票新規登録"));
    EXPECT_EQ(w->TPmain()->tabText(w->TPmain()->currentIndex()), QStringLiteral("伝票情報"));
    EXPECT_TRUE(w->EFcust1()->hasFocus());
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(w->PMstaff3()->getValue(), entering);
    EXPECT_EQ(w->PMstaff1()->getValue(), 0);
    EXPECT_TRUE(w->STcustName()->text().isEmpty());

    pick(w, supplier, QStringLiteral("北製作所"));
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("北製作所"));
    EXPECT_EQ(w->PMstaff1()->getValue(), buyer);
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, supplier);

    pick(w, 0, QString());
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("（仕入先指定なし）"));
    EXPECT_EQ(w->PMstaff1()->getValue(), buyer);
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, 0);
    w->FLGdataChanged = false;
}

// The unit price is the product's cost in the number form, the amount price times quantity
// rounded by the settings' code; Return walks product, price, quantity, memo, and
// Shift+Return on the price keeps nothing anywhere.
TEST_P(HachuWindow, LinesArePricedFromTheCost) {
    const int unit = addUnit(QStringLiteral("箱"));
    Whachu* w = openHachu();
    ProductLineEditor* e = w->productLines();
    w->TPmain()->setCurrentIndex(0);
    EXPECT_FALSE(e->EFm_genka()->isVisible()) << "a purchase-order line has no cost to enter";
    const struct {
        double sprice;
        QString shown;
    } costs[] = {{1200, QStringLiteral("1,200")}, {1234.5, QStringLiteral("1,234.50")}, {-5, QStringLiteral("-5")}};
    for (const auto& c : costs) {
        SCOPED_TRACE(c.sprice);
        const int prod = addBought(QStringLiteral("部品"), c.sprice, 1, unit);
        e->EFm_count()->setText(QStringLiteral("2"));
        pickProduct(w, prod, QStringLiteral("部品"));
        EXPECT_EQ(e->EFm_tanka()->text(), c.shown);
        EXPECT_EQ(e->PMm_unit()->getValue(), unit);
        EXPECT_EQ(e->EFm_count()->text(), QStringLiteral("2")) << "the quantity stays";
    }
    const struct {
        int code;
        QString amount;
    } roundings[] = {{0, QStringLiteral("167")}, {1, QStringLiteral("166")}, {2, QStringLiteral("167")}};
    for (const auto& r : roundings) {
        SCOPED_TRACE(r.code);
        app_->MSTdefParam->dat[0].UcalcRaise = r.code;
        e->EFm_tanka()->setText(QStringLiteral("333"));
        e->EFm_count()->setText(QString());
        e->EFm_count()->setText(QStringLiteral("0.5"));
        EXPECT_EQ(e->EFm_totalPrice()->text(), r.amount);
    }
    app_->MSTdefParam->dat[0].UcalcRaise = 0;

    const int supplier = addSupplier({QStringLiteral("北製作所")});
    pick(w, supplier, QStringLiteral("北製作所"));
    const int prod = addBought(QStringLiteral("ボルト"), 1200, 1);
    w->TPmain()->setCurrentIndex(0);
    pickProduct(w, prod, QStringLiteral("ボルト"));
    e->EFm_count()->setText(QString());
    press(e->EFm_prod(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_tanka()->hasFocus());
    e->EFm_tanka()->selectAll();
    keys(e->EFm_tanka(), QStringLiteral("999"));
    press(e->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(e->EFm_count()->hasFocus());
    EXPECT_EQ(background(e->EFm_tanka()), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_DOUBLE_EQ(app_->MSTprod->recordOf(prod)->Sprice, 1200);
    EXPECT_EQ(rows({"select count(*) from TBLprice"}), QStringList{"0"});
    keys(e->EFm_count(), QStringLiteral("3"));
    press(e->EFm_count(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_memo()->hasFocus());
    keys(e->EFm_memo(), QStringLiteral("memo"));
    press(e->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(w->lineModel()->count(), 1);
    EXPECT_EQ(rowTexts(w), QStringList{QStringLiteral("1||ボルト|999|3||2,997|memo")});
    EXPECT_EQ(e->STdispMode()->text(), QStringLiteral("新規入力中"));
    EXPECT_TRUE(e->EFm_prod()->hasFocus());
    EXPECT_EQ(e->EFm_prod()->prodU_CODE, 0);
    w->FLGdataChanged = false;
}

// Without a supplier the line is refused with the customer-data message before the product
// is looked at, the entry kept for once the supplier is chosen; without a product nothing
// happens and the memo stays.
TEST_P(HachuWindow, ALineNeedsASupplierFirst) {
    const int prod = addBought(QStringLiteral("ボルト"), 100, 1);
    Whachu* w = openHachu();
    w->TPmain()->setCurrentIndex(0);
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        enterLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("1"), QStringLiteral("待つ"));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("顧客データが正しく設定されていないため")));
    }
    EXPECT_EQ(w->lineModel()->count(), 0);
    EXPECT_NE(w->TPmain()->currentIndex(), 0) << "on the header, for the supplier";
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, prod);

    pick(w, addSupplier({QStringLiteral("北製作所")}), QStringLiteral("北製作所"));
    w->TPmain()->setCurrentIndex(0);
    EXPECT_EQ(w->productLines()->EFm_memo()->text(), QStringLiteral("待つ"));
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(w->lineModel()->count(), 1);
    EXPECT_EQ(w->lineModel()->line(0).prodMemo, QStringLiteral("待つ"));

    w->productLines()->EFm_memo()->setText(QStringLiteral("残る"));
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_EQ(w->productLines()->EFm_memo()->text(), QStringLiteral("残る"));
    EXPECT_EQ(w->lineModel()->count(), 1);
    w->FLGdataChanged = false;
}

// Saved with both address pages and the note, the purchase order comes back as it was
// shown: the stored first staff member over the supplier's, every odd text exact, no
// profit, the lines without cost, tax or supplier of their own, kind 3; the earlier lines
// stay empty. A corrected line keeps what it carried.
TEST_P(HachuWindow, SavedAndReopenedAsShown) {
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    const int buyer = addStaff(QStringLiteral("購買一郎"));
    const int other = addStaff(QStringLiteral("購買二郎"));
    const int supplier = addSupplier({odd, 20, 1, 10, 0, 0, buyer});
    const int prod = addBought(odd, 1234.5, 1);
    app_->MSTdefParam->dat[0].UcalcRaise = 0;  // half away from zero: 1,234.50 makes 1,235
    Whachu* w = openHachu();
    pick(w, supplier, odd);
    w->PMstaff1()->setValue(other);
    w->EFkenmei()->setText(odd);
    w->EFmemo()->setPlainText(odd);
    w->CBtimeOut()->setChecked(true);
    w->CBflgUniqueAdd()->setChecked(true);
    w->CBcompany()->setChecked(true);
    w->EFaddZip1()->setText(QStringLiteral("123"));
    w->EFaddZip2()->setText(QStringLiteral("4567"));
    w->EFadd1()->setText(QStringLiteral(" 大阪市 ") + odd);
    w->EFadd3()->setText(odd);
    w->EFtel()->setText(QStringLiteral("06-1111-2222"));
    w->EFfax()->setText(QStringLiteral("06-1111-3333"));
    w->CBflgPrintSendAdd()->setChecked(true);
    w->CBflgSendCompany()->setChecked(true);
    w->EFsendAddZip1()->setText(QStringLiteral("987"));
    w->EFsendAddZip2()->setText(QStringLiteral("6543"));
    w->EFsendAdd1()->setText(odd);
    w->EFsendAdd2()->setText(QStringLiteral("２丁目"));
    w->EFsendName()->setText(QStringLiteral(" 南商会 ") + odd);
    w->EFsendTel()->setText(QStringLiteral("03-0000-1111"));
    w->EFsendMemo()->setText(odd);
    enterLine(w, prod, odd, QStringLiteral("2"), odd);
    enterLine(w, prod, odd, QStringLiteral("1"), QString());
    EXPECT_EQ(w->STprodPriceX()->text(), QStringLiteral("【発注金額】3,704"));
    const QStringList shown = rowTexts(w);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    ASSERT_GT(code, 0);

    const DMSThead h = app_->MSThead->recordOf(code).value();
    EXPECT_EQ(h.Dcat, 3);
    EXPECT_EQ(h.X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(h.cust1Name, odd);
    EXPECT_EQ(h.staff1U_CODE, other);
    EXPECT_EQ(h.price1, 3704.0);
    EXPECT_EQ(h.X_profit, 0.0);
    EXPECT_EQ(h.kenmei, odd);
    EXPECT_EQ(h.memo, odd);
    EXPECT_TRUE(h.FLGtimeOut && h.printTmpFLGuseInfo && h.printTmpFLGcompany);
    EXPECT_TRUE(h.printSendFLGuseInfo && h.printSendFLGcompany);
    EXPECT_EQ(h.printTmpAdd1, QStringLiteral(" 大阪市 ") + odd);
    EXPECT_EQ(h.printTmpAdd3, odd);
    EXPECT_EQ(h.printSendAdd1, odd);
    EXPECT_EQ(h.printSendName, QStringLiteral(" 南商会 ") + odd);
    EXPECT_EQ(h.printSendMemo, odd);
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].prodName, odd);
    EXPECT_EQ(lines[0].prodMemo, odd);
    for (const DMSTmeisai& l : lines) {
        EXPECT_EQ(l.X_Dcat, 3);
        EXPECT_EQ(l.prodGenka.toDouble(), 0.0);
        EXPECT_EQ(l.X_profit.toDouble(), 0.0);
        EXPECT_EQ(l.prodTax.toDouble(), 0.0);
        EXPECT_EQ(l.custU_CODE2, 0);
    }
    // Figures a line brought with it (as a transferred line does) stay through a correction.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set prodGenka=?,X_profit=?,custU_CODE2=?,prodTax=? where U_CODE=?"),
        {800, 1269, supplier, 123, lines[0].U_CODE}));
    w->FLGdataChanged = false;
    w->close();

    Whachu* again = openHachu(code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("発注伝票編集"));
    EXPECT_EQ(again->TPmain()->currentIndex(), 0);
    EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
    EXPECT_EQ(again->STcustName()->text(), odd);
    EXPECT_EQ(again->STdate()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(again->STcust1()->text(), odd);
    EXPECT_EQ(again->PMstaff1()->getValue(), other) << "the stored staff wins over the supplier's";
    EXPECT_EQ(again->EFkenmei()->text(), odd);
    EXPECT_EQ(again->EFmemo()->toPlainText(), odd);
    EXPECT_TRUE(again->CBtimeOut()->isChecked());
    for (QCheckBox* box : {again->CBflgUniqueAdd(), again->CBcompany(), again->CBflgPrintSendAdd(),
                           again->CBflgSendCompany()})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(again->EFadd1()->text(), QStringLiteral(" 大阪市 ") + odd);
    EXPECT_EQ(again->EFfax()->text(), QStringLiteral("06-1111-3333"));
    EXPECT_EQ(again->EFsendAddZip2()->text(), QStringLiteral("6543"));
    EXPECT_EQ(again->EFsendName()->text(), QStringLiteral(" 南商会 ") + odd);
    EXPECT_EQ(again->EFsendMemo()->text(), odd);
    EXPECT_EQ(rowTexts(again), shown);
    EXPECT_EQ(again->LBrireki()->ListCount(), 0) << "the earlier lines wait for 検索";
    EXPECT_FALSE(again->FLGdataChanged);

    // The first line taken back and its memo changed.
    again->LBmeisai()->setListIndex(0);
    again->LBmeisai()->setFocus();
    press(again->LBmeisai(), Qt::Key_Return);
    EXPECT_EQ(again->productLines()->STdispMode()->text(), QStringLiteral("編集中"));
    again->productLines()->EFm_memo()->setText(QStringLiteral("訂正"));
    press(again->productLines()->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(save(again), 1);
    const DMSTmeisai corrected = app_->MSTmeisai->LIBlinesOf(code).value(0);
    EXPECT_EQ(corrected.prodMemo, QStringLiteral("訂正"));
    EXPECT_EQ(corrected.prodGenka.toDouble(), 800.0);
    EXPECT_EQ(corrected.X_profit.toDouble(), 1269.0);
    EXPECT_EQ(corrected.prodTax.toDouble(), 123.0);
    EXPECT_EQ(corrected.custU_CODE2, supplier);
    EXPECT_EQ(app_->MSThead->recordOf(code)->X_profit, 0.0);
}

// A code of another kind is refused with the invalid-data message and a gone one closes
// silently: no window stays, nothing is written.
TEST_P(HachuWindow, AnotherKindsSlipIsRefused) {
    SlipDocument estimate;
    estimate.head.Dcat = storedValue(SlipKind::Estimate);
    estimate.head.cust1U_CODE = addCust({QStringLiteral("東商事")});
    estimate.head.cust1Name = QStringLiteral("東商事");
    estimate.head.date1 = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    const SlipStore::Result saved = SlipStore::save(estimate, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    const QStringList before = stored();
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データが不正です。保守契約をされているお客さまは開発元にご連絡ください"), 1);
        EXPECT_EQ(openHachu(saved.slipU_CODE), nullptr);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(app_->WINdenpyoCount(storedValue(SlipKind::PurchaseOrder)), 0);
    {
        DialogScript dialogs;  // no dialog may come
        EXPECT_EQ(openHachu(saved.slipU_CODE + 100), nullptr);
    }
    EXPECT_EQ(app_->WINdenpyoCount(storedValue(SlipKind::PurchaseOrder)), 0);
    EXPECT_EQ(stored(), before);
}

// Return goes round each address page (the direct delivery through the addressee and the
// note); the second postal-code field looks the address up on both; the note, the postal
// codes and the telephone lose every blank on leaving, the addressee none; the order date
// is written in its stored form, a blank one too.
TEST_P(HachuWindow, ReturnLoopsLookUpsAndLeavingFields) {
    MSTqubraZIPX->searchData(QString(), QString());  // the table exists
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values(?,?,?)"),
        {QStringLiteral("123"), QStringLiteral("4567"), QStringLiteral("東京都港区")}));
    Whachu* w = openHachu();
    const struct {
        int tab;
        QWidget* from;
        QWidget* to;
    } chain[] = {
        {1, w->EFdate1(), w->EFkenmei()},
        {1, w->EFkenmei(), w->EFmemo()},
        {3, w->EFaddZip1(), w->EFaddZip2()},
        {3, w->EFadd1(), w->EFadd2()},
        {3, w->EFadd2(), w->EFadd3()},
        {3, w->EFadd3(), w->EFtel()},
        {3, w->EFtel(), w->EFfax()},
        {3, w->EFfax(), w->EFaddZip1()},
        {4, w->EFsendAddZip1(), w->EFsendAddZip2()},
        {4, w->EFsendAdd1(), w->EFsendAdd2()},
        {4, w->EFsendAdd2(), w->EFsendAdd3()},
        {4, w->EFsendAdd3(), w->EFsendName()},
        {4, w->EFsendName(), w->EFsendTel()},
        {4, w->EFsendTel(), w->EFsendMemo()},
        {4, w->EFsendMemo(), w->EFsendAddZip1()},
    };
    for (const auto& step : chain) {
        SCOPED_TRACE(step.from->objectName().toStdString());
        w->TPmain()->setCurrentIndex(step.tab);
        step.from->setFocus();
        press(step.from, Qt::Key_Return);
        EXPECT_TRUE(step.to->hasFocus());
    }
    // Changing to a page puts the caret into its first field.
    w->TPmain()->setCurrentIndex(4);
    EXPECT_TRUE(w->EFsendAddZip1()->hasFocus());

    // A new slip looks up whatever the first line holds, on both pages.
    const struct {
        int tab;
        EFstring* zip1;
        EFstring* zip2;
        EFstring* add1;
    } pages[] = {{3, w->EFaddZip1(), w->EFaddZip2(), w->EFadd1()},
                 {4, w->EFsendAddZip1(), w->EFsendAddZip2(), w->EFsendAdd1()}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.tab);
        w->TPmain()->setCurrentIndex(p.tab);
        p.add1->setText(QStringLiteral("前の住所"));
        typeInto(p.zip1, QStringLiteral("１２３"));
        typeInto(p.zip2, QStringLiteral("４５６７"));
        press(p.zip2, Qt::Key_Return);
        EXPECT_EQ(p.add1->text(), QStringLiteral("東京都港区"));
        EXPECT_TRUE(p.add1->hasFocus());
        EXPECT_EQ(p.zip2->text(), QStringLiteral("4567"));
        typeInto(p.zip2, QStringLiteral("0"));
        press(p.zip2, Qt::Key_Return);
        EXPECT_TRUE(p.add1->text().isEmpty()) << "a code the dictionary lacks empties the line";
    }

    w->TPmain()->setCurrentIndex(4);
    typeInto(w->EFsendMemo(), QStringLiteral("午前 中　着"));
    typeInto(w->EFsendTel(), QStringLiteral("０３−１２３４ ５６７８"));
    typeInto(w->EFsendName(), QStringLiteral("南 商会"));
    w->EFsendAdd1()->setFocus();
    EXPECT_EQ(w->EFsendMemo()->text(), QStringLiteral("午前中着"));
    EXPECT_EQ(w->EFsendTel()->text(), QStringLiteral("03-12345678"));
    EXPECT_EQ(w->EFsendName()->text(), QStringLiteral("南 商会"));

    w->TPmain()->setCurrentIndex(1);
    w->EFdate1()->setText(QStringLiteral("2-28"));
    w->EFdate1()->setFocus();
    w->EFkenmei()->setFocus();
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-02-28"));
    EXPECT_EQ(w->STdate()->text(), QStringLiteral("2026-02-28"));
    // A day the calendar lacks and a blank date stay as they are, for the user to put right.
    for (const QString& kept : {QStringLiteral("2-30"), QString()}) {
        w->EFdate1()->setText(kept);
        w->EFdate1()->setFocus();
        w->EFkenmei()->setFocus();
        EXPECT_EQ(w->EFdate1()->text(), kept);
    }
    w->FLGdataChanged = false;
}

// Resizing follows the rules; the largest size is the screen's less 80 either way, never
// below the laid-out size.
TEST_P(HachuWindow, ResizingAndTheLargestSize) {
    Whachu* w = openHachu();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        EXPECT_EQ(w->maximumSize(), w->maximumFor(screen->availableGeometry().size()));
    }
    EXPECT_EQ(w->maximumFor({1440, 870}), QSize(1360, 790));
    EXPECT_EQ(w->maximumFor({830, 630}), QSize(750, 550));
    EXPECT_EQ(w->maximumFor({800, 600}), QSize(750, 550));
    w->setMaximumSize(2000, 2000);
    const struct {
        QSize size;
        QSize tabs;
        int returnLeft;
        int printLeft;
        int memo;
        QSize lines;
        QSize history;
    } cases[] = {
        {{1000, 700}, {960, 621}, 910, 819, 493, {940, 418}, {940, 533}},
        {{750, 550}, {710, 471}, 660, 569, 243, {690, 268}, {690, 383}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        w->resize(c.size);
        EXPECT_EQ(w->TPmain()->size(), c.tabs);
        EXPECT_EQ(w->placeOf(w->PBreturn()).left(), c.returnLeft);
        EXPECT_EQ(w->placeOf(w->PBexecPrint()).left(), c.printLeft);
        EXPECT_EQ(w->SP01()->width(), c.tabs.width() - 20);
        EXPECT_EQ(w->productLines()->EFm_memo()->width(), c.memo);
        EXPECT_EQ(w->LBmeisai()->size(), c.lines);
        EXPECT_EQ(w->LBrireki()->size(), c.history);
        EXPECT_EQ(w->placeOf(w->EFsendMemo()), Whachu::laidOut(w->EFsendMemo()));
        EXPECT_EQ(w->placeOf(w->productLines()->EFm_memo()).left(), 477);
    }
}

TALVEX_BOTH_ENGINES(HachuWindow);

}  // namespace
