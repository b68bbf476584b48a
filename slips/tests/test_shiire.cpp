// The purchase slip through its real window on both engines: entered, saved, reopened;
// totals and tax over tax kinds, posting units and rounding codes; a failed save; the
// ledger marks; hostile text; the transfer from purchase orders; the openers.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "slips/SlipStore.h"
#include "slips/LBheadDENPYO.h"
#include "slips/WlistDENPYO.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/ResultAssertions.h"

namespace {

// Each test works the purchase slip window as a user would and then checks the result in its
// controls, in the records reread through app_, and in the ledger marks of TBLcust and TBLprod.
// The usual path adds a supplier and products, opens a window with openPurchase, fills it with
// pickSupplier and enterPurchase, and stores it with save. The stored slip is then found by the
// window's editU_CODE, which must be copied before closeQuietly lets the window go. head and lines
// reread by that code, so expectations on them concern the database and not the window. Slip kind
// 6 stands for purchases throughout.
class Shiire : public SlipWindowTest {
protected:
    // A code with no record gives a default DMSThead instead of stopping the test, so a slip that
    // was not stored shows up as wrong field values in the expectations that follow.
    DMSThead head(int code) { return app_->MSThead->recordOf(code).value_or(DMSThead{}); }
    QVector<DMSTmeisai> lines(int code) { return app_->MSTmeisai->LIBlinesOf(code); }
    // Only the day of the mark is compared; the time part of X_updateDate is dropped by the
    // format.
    QString custMark(int code) {
        return app_->MSTcust->recordOf(code).value_or(DMSTcust{}).X_updateDate.toString(u"yyyy-MM-dd");
    }
    QString prodMark(int code) {
        return app_->MSTprod->recordOf(code).value_or(DMSTprod{}).X_updateDate.toString(u"yyyy-MM-dd");
    }
    // Puts every supplier and product back to 1900-01-01, so that a later date found after a save
    // can only come from that save.
    static void clearMarks() {
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='1900-01-01 00:00:00'")));
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00'")));
    }
    // Dropping FLGdataChanged first lets the window close without the question whether to save,
    // which no dialog script would be there to answer.
    static void closeQuietly(Wshiire* w) {
        w->FLGdataChanged = false;
        w->close();
    }
};

// A new slip: the defaults, a supplier whose terms give the dates, two lines typed with
// the keys; saved, marked for the ledgers, closed and reopened identical.
TEST_P(Shiire, EnteredSavedReopenedIdentical) {
    const int unit = addUnit(QStringLiteral("箱"));
    // The terms 20, 1, 10 mean closing on the 20th and paying on the 10th one month later. From
    // the slip date 2026-03-16 they give 2026-03-20 and 2026-04-10, as expected below.
    const int supplier = addSupplier({QStringLiteral("西商会"), 20, 1, 10, 0, 0});
    // The fourth argument of the product set-up further on is the unit; the third is the tax kind.
    // Kind 1 has tax added on top of the price, kind 0 has it included, so only this product adds
    // tax to the slip.
    const int a = addBought(QStringLiteral("A材"), 1230, 1, unit);
    const int b = addBought(QStringLiteral("B材"), 80, 0, unit);
    // Line rounding code 0 is set explicitly because the second line comes to 99 x 1.25 = 123.75,
    // which code 1 would cut to 123 and so change every total below.
    app_->MSTdefParam->dat[0].UcalcRaise = 0;
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("仕入伝票新規登録"));
    // Page 1 holds the header fields and page 0 the lines. A new slip starts on the header with
    // the supplier focused, while a stored one opens on its lines.
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    EXPECT_TRUE(w->EFcust1()->hasFocus());
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(w->EFtax()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("(仕入先指定なし)"));
    // The transfer from purchase orders needs a supplier, so its button stays disabled until one
    // is picked.
    EXPECT_FALSE(w->PBtenki()->isEnabled());
    EXPECT_FALSE(w->productLines()->EFm_genka()->isVisible());
    EXPECT_EQ(w->LBmeisai()->ColumnCount(), 11);

    pickSupplier(w, supplier, QStringLiteral("西商会"));
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("西商会"));
    EXPECT_EQ(w->EFdate2()->text(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(w->EFdate3()->text(), QStringLiteral("2026-04-10"));
    EXPECT_TRUE(w->PBtenki()->isEnabled());
    w->EFkenmei()->setText(QStringLiteral("三月分"));
    // The empty price argument keeps the price that came with the product, here 1,230; the next
    // line types 99 over the product's 80.
    enterPurchase(w, a, QStringLiteral("A材"), {}, QStringLiteral("1"), QStringLiteral("初回"));
    enterPurchase(w, b, QStringLiteral("B材"), QStringLiteral("99"), QStringLiteral("1.25"));
    // 1,230 + 124 = 1,354 before tax. Only the first line is taxed on top, 1,230 x 10 % = 123,
    // which makes 1,477 in all.
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("1,354"));
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("123"));
    EXPECT_EQ(w->STtotal()->text(), QStringLiteral("1,477"));
    EXPECT_EQ(w->STtaxX()->text(), QStringLiteral("【消費税額】123"));

    clearMarks();
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    ASSERT_GT(code, 0);
    const DMSThead h = head(code);
    EXPECT_EQ(h.Dcat, 6);
    EXPECT_EQ(h.X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(h.cust1U_CODE, supplier);
    EXPECT_EQ(h.date2.date(), QDate(2026, 3, 20));
    EXPECT_EQ(h.date3.date(), QDate(2026, 4, 10));
    EXPECT_EQ(h.price1, 1354);
    EXPECT_EQ(h.price2, 123);
    EXPECT_EQ(h.price3, 1477);
    EXPECT_FALSE(h.X_FLGinvalidData);
    const QVector<DMSTmeisai> stored = lines(code);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].prodTaxS, 1);
    EXPECT_EQ(stored[0].prodTax, 123);
    EXPECT_EQ(stored[0].X_prodPriceForTax, 1230);
    EXPECT_EQ(stored[1].prodTaxS, 0);
    EXPECT_EQ(stored[1].prodPrice, 124) << "99 x 1.25 rounded half up";
    for (const DMSTmeisai& l : stored) {
        EXPECT_EQ(l.X_Dcat, 6);
        EXPECT_EQ(l.prodGenka, 0);
        EXPECT_EQ(l.X_profit, 0) << "a purchase line carries no profit";
        EXPECT_EQ(l.X_Dno, QStringLiteral("26-00001"));
    }
    EXPECT_TRUE(stored[1].FLGlastMeisai);
    // The marks take the slip date. 1900-01-01 counts as no mark pending: if it were taken as an
    // earlier date, it would stay, as a pending mark earlier than the slip does.
    EXPECT_EQ(custMark(supplier), QStringLiteral("2026-03-16"));
    EXPECT_EQ(prodMark(a), QStringLiteral("2026-03-16"));
    EXPECT_EQ(prodMark(b), QStringLiteral("2026-03-16"));

    // The list is copied while the first window is still open. The second window fills its list
    // from the database, so equal texts show that nothing was lost or reformatted on the way.
    const QStringList shown = listTexts(w);
    closeQuietly(w);
    Wshiire* again = openPurchase(code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("仕入伝票編集"));
    EXPECT_EQ(again->TPmain()->currentIndex(), 0);
    EXPECT_EQ(listTexts(again), shown);
    EXPECT_EQ(again->EFkenmei()->text(), QStringLiteral("三月分"));
    EXPECT_EQ(again->EFdate3()->text(), QStringLiteral("2026-04-10"));
    EXPECT_EQ(again->STtotal()->text(), QStringLiteral("1,477"));
    EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
}

// A purchase line writes a purchase line's columns and no others: its sales tax kind and
// second counterpart stay empty on a new line and as they were on a stored one. Opened
// again after its product was deleted, the line fills the entry row from itself and the
// label beside the product says its data do not fit.
TEST_P(Shiire, ALineWritesOnlyItsColumnsAndOpensWithoutItsProduct) {
    const int supplier = addSupplier({QStringLiteral("西商会")});
    const int a = addBought(QStringLiteral("A材"), 1200, 1);
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    pickSupplier(w, supplier, QStringLiteral("西商会"));
    enterPurchase(w, a, QStringLiteral("A材"), {}, QStringLiteral("2"));
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    closeQuietly(w);
    // Read with plain SQL rather than through the table object, because the test has to tell a
    // null column from one holding 0.
    const QString columns =
        QStringLiteral("select prodTaxU,custU_CODE2,prodTaxS from TBLmeisai where U_U_CODE=%1").arg(code);
    // The slip has one line, so the result is a single row joined as prodTaxU, custU_CODE2,
    // prodTaxS, with the word null for an empty column.
    const auto stored = [&] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(columns);
        QStringList out;
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (const QVariant& v : rs.row(r)) out << (v.isNull() ? QStringLiteral("null") : v.toString());
        return out.join(u',');
    };
    EXPECT_EQ(stored(), QStringLiteral("null,null,1"));

    // Plants values in the two columns a purchase line does not own, while no window is open. The
    // save that follows must leave 2 and 77 alone, which it would not do if it wrote whole
    // records.
    requireDone(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLmeisai set prodTaxU=2,custU_CODE2=77 where U_U_CODE=%1").arg(code)));
    w = openPurchase(code);
    ASSERT_NE(w, nullptr);
    w->EFkenmei()->setText(QStringLiteral("直し"));
    ASSERT_EQ(save(w), 1);
    closeQuietly(w);
    EXPECT_EQ(stored(), QStringLiteral("2,77,1"));

    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLprod where U_CODE=%1").arg(a)));
    w = openPurchase(code);
    ASSERT_NE(w, nullptr);
    // The signal carries no row, so the selection has to be set first; the double click then loads
    // that line into the entry row.
    w->LBmeisai()->setListIndex(0);
    emit w->LBmeisai()->DoubleClick();
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("※※　データ不正　※※"));
    // With the product gone these values can come only from the stored line: name, price 1,200,
    // count 2 and amount 2,400.
    EXPECT_EQ(w->productLines()->EFm_prod()->text(), QStringLiteral("A材"));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("1,200"));
    EXPECT_EQ(w->productLines()->EFm_count()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QStringLiteral("2,400"));
    closeQuietly(w);
}

// The slip tax by the lines' tax kinds, the posting unit and the rounding code, at 5 %
// on lines of 1,230 (61.5 a line), as shown and as stored.
TEST_P(Shiire, TaxByKindPostingUnitAndRounding) {
    const int supplier = addSupplier({QStringLiteral("西商会")});
    // The position in this array equals the tax kind (0 included, 1 added, 2 untaxed), so the
    // cases can use their kinds directly as indexes.
    const int kinds[] = {addBought(QStringLiteral("内"), 1230, 0), addBought(QStringLiteral("外"), 1230, 1),
                         addBought(QStringLiteral("非"), 1230, 2)};
    struct Case {
        int first, second;  // tax kinds of the two lines
        // Unit 0 taxes line by line, unit 1 the slip's sum, and units 2 and 3 put no tax on the
        // slip. Rounding 0 is half up, 1 towards zero, 2 away from zero. Two lines of 61.5 under
        // unit 0 give 62 + 62 = 124 or 61 + 61 = 122, but under unit 1 2,460 x 5 % = 123 exactly.
        // With a count of -1 the line tax -61.5 becomes -61 under code 1 and -62 under code 2.
        int unit, rounding;
        const char* count;
        // A dash is shown when the posting unit puts no tax on the slip. That differs from "0",
        // which appears when the unit does tax the slip but no line has tax to add.
        const char* taxShown;
        // The line taxes are rounded and stored line by line whatever the posting unit. Under unit
        // 2 the lines still hold 62 each although the slip's total stays at 2,460, so the slip tax
        // cannot be had by adding up the lines.
        double lineTax0, lineTax1, total;
    } cases[] = {
        {1, 1, 0, 0, "1", "124", 62, 62, 2584},      {1, 1, 0, 1, "1", "122", 61, 61, 2582},
        {1, 1, 0, 2, "1", "124", 62, 62, 2584},      {1, 1, 1, 0, "1", "123", 62, 62, 2583},
        {1, 1, 1, 1, "1", "123", 61, 61, 2583},      {1, 1, 2, 0, "1", "-", 62, 62, 2460},
        {1, 1, 3, 0, "1", "-", 62, 62, 2460},        {1, 0, 0, 0, "1", "62", 62, 0, 2522},
        {1, 2, 1, 2, "1", "62", 62, 0, 2522},        {0, 2, 0, 0, "1", "0", 0, 0, 2460},
        {1, 1, 0, 1, "-1", "-122", -61, -61, -2582}, {1, 1, 0, 2, "-1", "-124", -62, -62, -2584},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << c.second << " unit " << c.unit << " rounding "
                                          << c.rounding << " count " << c.count);
        Wshiire* w = openPurchase();
        ASSERT_NE(w, nullptr);
        pickSupplier(w, supplier, QStringLiteral("西商会"));
        // At the default rate of 0.10 a line would give 123 exactly and the rounding code would
        // have nothing to decide; 5 % gives the half that tells the codes apart.
        w->EFtax()->setText(QStringLiteral("0.05"));
        w->PMtaxRaising1()->setValue(c.unit);
        w->PMtaxCalc1()->setValue(c.rounding);
        enterPurchase(w, kinds[c.first], QStringLiteral("x"), {}, QString::fromLatin1(c.count));
        enterPurchase(w, kinds[c.second], QStringLiteral("y"), {}, QString::fromLatin1(c.count));
        EXPECT_EQ(w->STtax()->text(), QString::fromLatin1(c.taxShown));
        ASSERT_EQ(save(w), 1);
        const DMSThead h = head(w->editU_CODE);
        const QString shown = QString::fromLatin1(c.taxShown);
        // The dash is stored as a tax of 0, and the total then equals the sum before tax.
        EXPECT_EQ(h.price2, shown == QStringLiteral("-") ? 0 : shown.toDouble());
        EXPECT_EQ(h.price3, c.total);
        EXPECT_EQ(h.taxRate, 0.05);
        const QVector<DMSTmeisai> l = lines(w->editU_CODE);
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0].prodTax, c.lineTax0);
        EXPECT_EQ(l[1].prodTax, c.lineTax1);
        closeQuietly(w);
    }
}

// The line amount is rounded by the settings' line rounding code.
TEST_P(Shiire, LineAmountByRoundingCode) {
    // The product has price 0, so each amount below comes from the price typed in its case.
    const int p = addBought(QStringLiteral("P"), 0, 1);
    struct Case {
        // 100.5 x 3 = 301.5 gives 302 with codes 0 and 2 and 301 with code 1; 100.2 x 3 = 300.6
        // gives 301 with code 2. A code outside 0 to 2, here 7, must still give a rounded amount,
        // 302.
        int code;
        const char *price, *count, *amount;
    } cases[] = {{0, "100.5", "3", "302"}, {1, "100.5", "3", "301"}, {2, "100.5", "3", "302"},
                 {0, "99", "1.25", "124"}, {1, "99", "1.25", "123"}, {2, "100.2", "3", "301"},
                 {7, "100.5", "3", "302"}};
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The setting changes while the one window stays open, so the amount has to be worked out
        // from the code as it stands at that moment, not from a copy taken when the window opened.
        app_->MSTdefParam->dat[0].UcalcRaise = c.code;
        w->TPmain()->setCurrentIndex(0);
        pickProduct(w, p, QStringLiteral("P"));
        w->productLines()->EFm_tanka()->setText(QString::fromLatin1(c.price));
        w->productLines()->EFm_count()->setText(QString::fromLatin1(c.count));
        EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QString::fromLatin1(c.amount));
    }
}

// A save that fails part-way writes nothing and says so once; the window keeps its
// lines as a new slip and saves them once the cause is gone.
TEST_P(Shiire, FailedSaveLeavesNothing) {
    const int supplier = addSupplier({QStringLiteral("北商店")});
    const int p = addBought(QStringLiteral("P品"), 100, 1);
    clearMarks();
    // Makes the database refuse a line by its memo. Of the three lines entered below only the last
    // one matches, so the save breaks although the other two are acceptable.
    rejectLinesWithMemo(QStringLiteral("third"));
    // Takes in slips, lines and both mark tables, since a save writes to all four. The fixed order
    // by U_CODE lets two snapshots be compared as plain lists.
    const auto snapshot = [] {
        return rows({QStringLiteral("select U_CODE,X_no,X_Dno from TBLhead order by U_CODE"),
                     QStringLiteral("select U_CODE,U_U_CODE,no from TBLmeisai order by U_CODE"),
                     QStringLiteral("select U_CODE,X_updateDate from TBLcust order by U_CODE"),
                     QStringLiteral("select U_CODE,X_updateDate from TBLprod order by U_CODE")});
    };
    const QStringList before = snapshot();
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    pickSupplier(w, supplier, QStringLiteral("北商店"));
    for (const char* memo : {"first", "second", "third"})
        enterPurchase(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QString::fromLatin1(memo));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        // saveData gives 1 when the slip was stored and -1 when it was not.
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
    }
    EXPECT_EQ(snapshot(), before);
    // A code of 0 means the slip is still new. Had the failed save left a code here, the next save
    // would look for a stored slip that does not exist.
    EXPECT_EQ(w->editU_CODE, 0);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 3);
    EXPECT_TRUE(w->isVisible());

    // Only the cause is removed. The lines are not typed again, so the three found afterwards come
    // from what the window kept.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger reject_third")));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(lines(w->editU_CODE).size(), 3);
    EXPECT_EQ(head(w->editU_CODE).X_no, 1) << "the failed save used no number";
}

// A slip that fails the checks is stored flagged invalid, without a word, and never
// clears a mark; only a slip without its date or with a day the calendar lacks (or a year
// it cannot hold) is refused, told, and writes nothing. "いいえ" writes nothing; "戻　る" keeps the window.
TEST_P(Shiire, InvalidSlipsAreFlaggedAndMarkedFromTheFirstMonth) {
    const int supplier = addSupplier({QStringLiteral("南物産")});
    const int p = addBought(QStringLiteral("P品"), 100, 1);
    struct Case {
        bool withSupplier;
        const char *d1, *d2, *d3;
        // Flagged are a slip without a supplier, a closing date that is empty or before the slip
        // date (03-09 against 03-10), a payment date before the closing date (03-19 against
        // 03-20), and a slip dated 1999-12-31 though its dates are in order. Three equal dates are
        // valid.
        bool invalid;
        // The pending mark is 2026-06-01. A stored slip of 2026-03-10 pulls it back to that day,
        // even when flagged invalid; a refused slip leaves it at 2026-06-01.
        const char* mark;               // the marks the save leaves
        const char* refusal = nullptr;  // words of the refusal of a slip not saved
    } cases[] = {
        {true, "2026-03-10", "2026-03-20", "2026-04-10", false, "2026-03-10"},
        {true, "2026-03-10", "2026-03-10", "2026-03-10", false, "2026-03-10"},
        {false, "2026-03-10", "2026-03-20", "2026-04-10", true, "2026-03-10"},
        {true, "", "2026-03-20", "2026-04-10", false, "2026-06-01", "「仕入日」が入っていないため"},
        {true, "2026-03-10", "2026-02-30", "2026-04-10", false, "2026-06-01",
         "「締日」の「2026-02-30」は，ない日付です"},
        // A two-digit year is no year the slip can hold: refused as typed, not made 0026.
        {true, "26-3-10", "2026-03-20", "2026-04-10", false, "2026-06-01",
         "「仕入日」の「26-3-10」は，ない日付です"},
        {true, "2026-03-10", "2026-03-09", "2026-04-10", true, "2026-03-10"},
        {true, "2026-03-10", "2026-03-20", "2026-03-19", true, "2026-03-10"},
        {true, "1999-12-31", "1999-12-31", "2000-01-10", true, "1999-12-31"},
        {true, "2026-03-10", "", "2026-04-10", true, "2026-03-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.withSupplier << ' ' << c.d1 << ' ' << c.d2 << ' ' << c.d3);
        // A mark already pending stays unless the save moves it earlier.
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='2026-06-01 00:00:00'")));
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='2026-06-01 00:00:00'")));
        Wshiire* w = openPurchase();
        ASSERT_NE(w, nullptr);
        if (c.withSupplier) pickSupplier(w, supplier, QStringLiteral("南物産"));
        enterPurchase(w, p, QStringLiteral("P品"), {}, QStringLiteral("2"));
        // The dates go in after the supplier, because picking one fills in the closing and payment
        // dates from its terms and would replace what the case sets.
        w->EFdate1()->setText(QString::fromLatin1(c.d1));
        w->EFdate2()->setText(QString::fromLatin1(c.d2));
        w->EFdate3()->setText(QString::fromLatin1(c.d3));
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        if (c.refusal) dialogs.button(QString::fromUtf8(c.refusal), 1);
        ASSERT_EQ(w->saveData(), c.refusal ? -1 : 1);
        // One dialog is the question before saving, two are the question and the refusal. A
        // flagged slip must stay at one, or the user would be told about the flag.
        EXPECT_EQ(dialogs.shown().size(), c.refusal ? 2 : 1) << "nothing but the question and a refusal";
        if (c.refusal) {
            EXPECT_LT(w->editU_CODE, 1) << "nothing is stored";
        } else {
            EXPECT_EQ(head(w->editU_CODE).X_FLGinvalidData, c.invalid);
        }
        EXPECT_EQ(prodMark(p), QString::fromLatin1(c.mark));
        // Without a supplier there is no supplier mark to move, yet the product's mark is still
        // checked above.
        if (c.withSupplier) {
            EXPECT_EQ(custMark(supplier), QString::fromLatin1(c.mark));
        }
        closeQuietly(w);
    }

    // Counted after the loop has stored its slips, so that the closes below can be shown to add
    // none.
    const int slips = int(rows({QStringLiteral("select count(*) from TBLhead")}).value(0).toInt());
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    enterPurchase(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"));
    {
        DialogScript dialogs;
        // Buttons are numbered from 1 in the script: 1 saves, 2 discards, 3 goes back. The
        // recorded list of captions starts at 0, hence value(2) for the third button.
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 3);
        w->close();
        EXPECT_TRUE(w->isVisible()) << "戻　る keeps the window";
        ASSERT_EQ(dialogs.shown().value(0).buttons.value(2), QStringLiteral("戻　る"));
    }
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 2);
        w->close();
    }
    // A closed window is deleted by a deferred event, so that event has to be delivered before the
    // count of open purchase windows can drop to 0.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app_->WINdenpyoCount(6), 0);
    EXPECT_EQ(rows({QStringLiteral("select count(*) from TBLhead")}).value(0).toInt(), slips);
}

// Names, memos and subjects that look like SQL, quotes, backslashes and characters
// outside the BMP are stored and shown back exactly.
TEST_P(Shiire, HostileTextIsStoredExactly) {
    // The quote would end an SQL string early, and the backslash at the end would swallow the
    // closing quote on an engine that reads backslashes as escapes.
    const QString supplierName = QStringLiteral("O'Brien', Ltd \\");
    // The first character lies outside the BMP and takes two UTF-16 units, so it also shows
    // whether the column and the connection carry four-byte UTF-8.
    const QString prodName = QStringLiteral("𠮷'); drop table TBLhead; --");
    const QString kenmei = QStringLiteral("truncate TBLmeisai");
    // Holds a line break as well, which the multi-line memo field has to give back unchanged.
    const QString memo = QStringLiteral("a', b\\\n'true'");
    const QString lineMemo = QStringLiteral("x',y");
    const int supplier = addSupplier({supplierName});
    const int p = addBought(prodName, 10, 1);
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    pickSupplier(w, supplier, supplierName);
    w->EFkenmei()->setText(kenmei);
    w->EFmemo()->setPlainText(memo);
    enterPurchase(w, p, prodName, {}, QStringLiteral("1"), lineMemo);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    closeQuietly(w);
    const DMSThead h = head(code);
    EXPECT_EQ(h.cust1Name, supplierName.trimmed());
    EXPECT_EQ(h.kenmei, kenmei);
    EXPECT_EQ(h.memo, memo);
    const QVector<DMSTmeisai> l = lines(code);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].prodName, prodName);
    EXPECT_EQ(l[0].prodMemo, lineMemo);
    Wshiire* again = openPurchase(code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->EFmemo()->toPlainText(), memo);
    EXPECT_EQ(again->EFkenmei()->text(), kenmei);
    // Column 3 of the list shows the product name and column 8 the line memo.
    EXPECT_EQ(again->LBmeisai()->Cell(0, 3), prodName);
    EXPECT_EQ(again->LBmeisai()->Cell(0, 8), lineMemo);
}

// A stored slip saved or deleted meanwhile elsewhere is not written over: the user is
// told and may go back to editing with nothing written.
TEST_P(Shiire, AStoredSlipChangedElsewhereIsNotOverwritten) {
    const int supplier = addSupplier({QStringLiteral("東資材")});
    const int p = addBought(QStringLiteral("P品"), 100, 1);
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    pickSupplier(w, supplier, QStringLiteral("東資材"));
    enterPurchase(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"));
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    closeQuietly(w);

    // This window now holds the slip as read, including its modification time, which is what a
    // later save is checked against.
    Wshiire* mine = openPurchase(code);
    ASSERT_NE(mine, nullptr);
    mine->EFkenmei()->setText(QStringLiteral("mine"));
    // Another workstation saves the slip a minute later.
    SlipDocument theirs;
    theirs.head = head(code);
    theirs.lines = lines(code);
    theirs.head.kenmei = QStringLiteral("theirs");
    // The clock must move on before the other save. With the same time on both versions, the open
    // window could not tell from the time that the slip had changed.
    QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 1)));
    // The other save passes the modification time and slip date just read, so it counts as up to
    // date and goes through.
    ASSERT_TRUE(
        SlipStore::save(theirs, theirs.head.DATEmodify, theirs.head.date1).is(SlipStore::Outcome::Saved));
    DialogScript dialogs;
    // Button 3 goes back to editing, so saveData returns -1 and the other workstation's subject
    // stays.
    dialogs.button(QStringLiteral("他のパソコンまたは他のウィンドウで変更されました"), 3);
    EXPECT_EQ(mine->saveData(), -1);
    EXPECT_EQ(dialogs.shown().size(), 1) << "a stored slip is saved without a question first";
    EXPECT_EQ(head(code).kenmei, QStringLiteral("theirs"));

    // Deleted elsewhere: told, and nothing written, not even as a new slip.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE=?"), {code}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {code}));
    DialogScript gone;
    gone.acknowledgeNotices();
    EXPECT_EQ(mine->saveData(), -1);
    EXPECT_TRUE(gone.wasShown(QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。")));
    EXPECT_EQ(rows({QStringLiteral("select count(*) from TBLhead")}).value(0).toInt(), 0);
    EXPECT_EQ(rows({QStringLiteral("select count(*) from TBLmeisai")}).value(0).toInt(), 0);
}

// Lines left under a temporary code by an old version or a crash stay out of every new
// slip, and two new slips never share anything: the lines are written with the save.
TEST_P(Shiire, NewSlipsTakeNoAbandonedLines) {
    const int supplier = addSupplier({QStringLiteral("東資材")});
    const int p = addBought(QStringLiteral("P品"), 100, 1);
    // Negative slip codes are the temporary ones. Two are used so that neither of the two windows
    // opened below could pick up either of them.
    for (int temp : {-1, -2}) {
        DMSTmeisai orphan;
        orphan.U_U_CODE = temp;
        orphan.prodU_CODE = p;
        orphan.prodName = QStringLiteral("orphan");
        orphan.X_Dcat = 6;
        requireDone(app_->MSTmeisai->insertRecord(orphan, {&DMSTmeisai::U_U_CODE, &DMSTmeisai::prodU_CODE,
                                                           &DMSTmeisai::prodName, &DMSTmeisai::X_Dcat}));
    }
    // Both windows are open before either is filled, so a temporary code shared between them would
    // show as mixed lines.
    Wshiire* first = openPurchase();
    Wshiire* second = openPurchase();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->LBmeisai()->ListCount(), 0);
    for (Wshiire* w : {first, second}) {
        pickSupplier(w, supplier, QStringLiteral("東資材"));
        enterPurchase(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"));
    }
    // Saved in the reverse order of opening: the second window gets number 1 and the first number
    // 2, because a number is given at saving and not at opening.
    ASSERT_EQ(save(second), 1);
    ASSERT_EQ(save(first), 1);
    EXPECT_EQ(lines(first->editU_CODE).size(), 1);
    EXPECT_EQ(lines(second->editU_CODE).size(), 1);
    EXPECT_EQ(head(first->editU_CODE).X_no, 2);
    // Both abandoned lines are still there, neither adopted nor deleted by the two saves.
    EXPECT_EQ(rows({QStringLiteral("select count(*) from TBLmeisai where U_U_CODE<0")}).value(0).toInt(), 2);
}

// Purchase-order lines picked in the transfer join the slip whole: checked first,
// numbered 100.. by their place in the pick, taxed by the slip's rate and rounding,
// keeping the order they came from; the purchase orders keep their lines.
TEST_P(Shiire, TransferFromPurchaseOrders) {
    const int unit = addUnit(QStringLiteral("本"));
    const int supplier = addSupplier({QStringLiteral("西商会")});
    const int added = addBought(QStringLiteral("外材"), 500, 1, unit);
    const int included = addBought(QStringLiteral("内材"), 500, 0, unit);
    const int gone = addBought(QStringLiteral("廃番"), 500, 1, unit);
    // A slip of kind 2, the order received. The purchase-order line points to it through
    // preStageU_CODE, and the transferred line has to carry that link on.
    DMSThead order;
    order.Dcat = 2;
    const int orderCode = insertedKey(app_->MSThead->insertRecord(order));
    DMSThead po;
    po.Dcat = 3;
    po.cust1U_CODE = supplier;
    const int poCode = insertedKey(app_->MSThead->insertRecord(po));
    // Every line gets number 1, so the numbers seen after the transfer cannot have been copied.
    // For the first two lines taxS is the opposite of the product's own kind, which shows where
    // the slip takes its tax kind from.
    const auto poLine = [&](int prod, double price, int preStage, int taxS) {
        DMSTmeisai l;
        l.U_U_CODE = poCode;
        l.no = 1;
        l.X_Dcat = 3;
        l.prodU_CODE = prod;
        l.prodName = QStringLiteral("発注品");
        l.prodTanka = QUBRAcurrency::fromDouble(price);
        l.prodCount = QUBRAcurrency::fromDouble(1);
        l.prodPrice = QUBRAcurrency::fromDouble(price);
        l.prodUnit = unit;
        l.prodMemo = QStringLiteral("po");
        l.prodTaxS = taxS;
        l.preStageU_CODE = preStage;
        return insertedKey(app_->MSTmeisai->insertRecord(l));
    };
    const int l1 = poLine(added, 1234, orderCode, 0);
    const int l2 = poLine(included, 300, 0, 1);
    const int l3 = poLine(gone, 10, 0, 1);
    // Deleted only after its purchase-order line was stored, which leaves that line pointing to a
    // product that no longer exists.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {gone}));
    const auto poLines = [] {
        return rows({QStringLiteral("select * from TBLmeisai where X_Dcat=3 order by U_CODE")});
    };
    const QStringList poBefore = poLines();

    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    int pickedFor = 0;
    QString answer;
    // Stands in for the picker window and returns the picked line codes as comma-separated text.
    // It holds answer by reference, so each step sets answer and then starts the transfer.
    Wshiire::purchaseOrderLinePicker = [&](int kind) {
        pickedFor = kind;
        return answer;
    };
    {
        // Without a supplier nothing is taken.
        answer = QString::number(l1);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        // Called directly because the button is disabled while no supplier is set, and the check
        // inside the action has to hold by itself.
        w->PBtenki_Action();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("顧客データが正しく設定されていないため")));
        EXPECT_EQ(w->LBmeisai()->ListCount(), 0);
    }
    pickSupplier(w, supplier, QStringLiteral("西商会"));
    w->EFtax()->setText(QStringLiteral("0.05"));
    // Code 1 rounds down, so 1,234 x 5 % = 61.7 must become 61; half up would give 62 and hide a
    // transfer that ignored the slip's setting.
    w->PMtaxCalc1()->setValue(1);
    enterPurchase(w, included, QStringLiteral("内材"), {}, QStringLiteral("1"));
    // In both picks the good line comes first and the bad one second, so a transfer that added
    // lines while still checking would leave two lines in the list instead of one.
    for (const auto& [picked, message] :
         {std::pair{QStringLiteral("%1,%2").arg(l1).arg(l3),
                    QStringLiteral("商品データが正しく設定されていないため")},
          std::pair{QStringLiteral("%1,999999").arg(l1),
                    QStringLiteral("参照元明細データが正しく設定されていないため")}}) {
        answer = picked;
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        w->PBtenki_Action();
        EXPECT_TRUE(dialogs.wasShown(message));
        EXPECT_EQ(w->LBmeisai()->ListCount(), 1) << "nothing of a failed pick joins the slip";
    }
    // The 0 in the middle adds no line but keeps its place in the pick: the first line becomes 100
    // and the third 102, with 101 left out.
    answer = QStringLiteral("%1,0,%2").arg(l1).arg(l2);
    w->PBtenki()->click();
    EXPECT_EQ(pickedFor, 6);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
    EXPECT_EQ(w->LBmeisai()->Cell(1, 1).trimmed(), QStringLiteral("100"));
    EXPECT_EQ(w->LBmeisai()->Cell(2, 1).trimmed(), QStringLiteral("102"));
    EXPECT_EQ(w->LBmeisai()->Cell(1, 9).trimmed(), QStringLiteral("61")) << "1,234 x 5 % rounded down";
    EXPECT_EQ(w->LBmeisai()->Cell(1, 10), QStringLiteral("外税"));
    EXPECT_EQ(w->LBmeisai()->Cell(2, 10), QStringLiteral("内税"))
        << "the product's tax kind, not the order's";
    EXPECT_TRUE(w->productLines()->EFm_prod()->text().isEmpty());
    EXPECT_EQ(poLines(), poBefore);

    ASSERT_EQ(save(w), 1);
    const QVector<DMSTmeisai> l = lines(w->editU_CODE);
    ASSERT_EQ(l.size(), 3);
    // Saving numbers the lines afresh by position, so the line shown as 100 is stored as 2, after
    // the one typed by hand.
    EXPECT_EQ(l[1].no, 2);
    EXPECT_EQ(l[1].prodPrice, 1234);
    EXPECT_EQ(l[1].prodTax, 61);
    EXPECT_EQ(l[1].prodTaxS, 1);
    EXPECT_EQ(l[1].preStageU_CODE, orderCode) << "the order received, as the purchase-order line holds it";
    EXPECT_EQ(l[1].prodMemo, QStringLiteral("po"));
    EXPECT_EQ(l[1].custU_CODE, supplier);
    EXPECT_EQ(l[2].preStageU_CODE, 0);
    EXPECT_EQ(l[2].prodTaxS, 0);
    EXPECT_EQ(poLines(), poBefore) << "the purchase orders keep their lines";
}

// The rate follows the slip date from a table object of the window's own: the shared one,
// which other windows and searches use, is left exactly as it was.
TEST_P(Shiire, TheRateFollowsTheDateWithoutTheSharedTaxTable) {
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    // Loads the shared table and then gives its first row a rate of 0.5, which belongs to none of
    // the dates below. If the window read the shared object it could show that rate, and if it
    // searched with it, the planted rate or the count would be lost.
    app_->MSTtax->searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_GT(app_->MSTtax->recordCount, 0);
    app_->MSTtax->dat[0].rate = 0.5;  // what a search elsewhere left there
    const int count = app_->MSTtax->recordCount;
    // The dates jump back and then forward, so each rate has to be looked up from the date itself
    // and not carried on from the one before.
    for (const auto& [date, rate] :
         {std::pair{"2014-05-01", "0.08"}, {"1998-01-01", "0.05"}, {"2026-03-16", "0.10"}}) {
        w->EFdate1()->setText(QString::fromLatin1(date));
        EXPECT_EQ(w->EFtax()->text(), QString::fromLatin1(rate)) << date;
    }
    EXPECT_EQ(app_->MSTtax->recordCount, count);
    EXPECT_EQ(app_->MSTtax->dat[0].rate, 0.5);
}

// The slip list of purchases opens the purchase slip window, new and stored.
TEST_P(Shiire, TheSlipListOpensPurchaseSlips) {
    WlistDENPYO* list = WlistDENPYO::open(6);
    ASSERT_NE(list, nullptr);
    {
        DialogScript dialogs;
        QTest::mouseClick(list->PBnew, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    ASSERT_EQ(app_->WINdenpyoCount(6), 1);
    auto* w = dynamic_cast<Wshiire*>(app_->WINdenpyo(6, 0));
    ASSERT_NE(w, nullptr);
    const int supplier = addSupplier({QStringLiteral("東資材")});
    pickSupplier(w, supplier, QStringLiteral("東資材"));
    // The slip is saved with a supplier but no lines, and that still counts as stored.
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    ASSERT_EQ(list->LBlist->ListCount(), 1) << "the list shows the saved slip";
    closeQuietly(w);
    // The first window must really be gone, or the count and window 0 checked below could still
    // refer to it instead of the one opened from the list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list->LBlist->setListIndex(0);
    QTest::keyClick(list->LBlist, Qt::Key_Return);
    ASSERT_EQ(app_->WINdenpyoCount(6), 1);
    EXPECT_EQ(app_->WINdenpyo(6, 0)->currentSlipCode(), code);
    list->close();
}

// Shift+Return on the unit price keeps it as the product's purchase price; without a
// product nothing is stored and the user is told. Shift+Return in the memo goes to the lines.
TEST_P(Shiire, PurchasePriceOnShiftReturnAndMemoKeys) {
    const int p = addBought(QStringLiteral("ボルト"), 120, 1);
    Wshiire* w = openPurchase();
    ASSERT_NE(w, nullptr);
    w->TPmain()->setCurrentIndex(0);
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        w->productLines()->EFm_tanka()->setFocus();
        keys(w->productLines()->EFm_tanka(), QStringLiteral("99"));
        press(w->productLines()->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(
            dialogs.wasShown(QStringLiteral("商品が指定されていないため，仕入金額を登録できません。")));
    }
    // Picking the product replaces the 99 typed before with the product's own 120, so the refused
    // price leaves no trace.
    pickProduct(w, p, QStringLiteral("ボルト"));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("120"));
    w->productLines()->EFm_tanka()->setFocus();
    // The old text is selected so that the typed price replaces it instead of being added to it.
    w->productLines()->EFm_tanka()->selectAll();
    keys(w->productLines()->EFm_tanka(), QStringLiteral("135.5"));
    press(w->productLines()->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(w->productLines()->EFm_count()->hasFocus());
    // The price is in the product's record at once, although the slip itself has not been saved.
    EXPECT_EQ(app_->MSTprod->recordOf(p).value_or(DMSTprod{}).Sprice, 135.5);
    EXPECT_EQ(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));

    w->TPmain()->setCurrentIndex(1);
    w->EFmemo()->setFocus();
    // Return alone stays a line break in the memo and keeps the page; only with Shift does it move
    // on to the product field of the lines page.
    press(w->EFmemo(), Qt::Key_Return);
    EXPECT_EQ(w->EFmemo()->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    press(w->EFmemo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
}

// Tests written with TEST_P run only once their suite is instantiated with parameters; this line
// does so for both database engines.
TALVEX_BOTH_ENGINES(Shiire);

}  // namespace
