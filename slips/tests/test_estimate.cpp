// The estimate window through its real controls: a new estimate's defaults and the date
// rule, the line's own supplier, saving with numbers of its own and reopening with both
// address blocks, the postal look-ups, texts kept exactly, the controls by name and class,
// focus orders and resizing; and the header columns an estimate writes.
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <tuple>

#include "controls/EFcustS.h"
#include "controls/LBbeforeMeisai.h"
#include "controls/PMstaff.h"
#include "controls/PMunit.h"
#include "data/DMSTshiten.h"
#include "data/DMSTstaff.h"
#include "data/DruntimeDefUnique.h"
#include "lib/MSTqubraZIP.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

// Adds to the slip window fixture what estimates need: staff members with an office, products with
// a supplier, and a snapshot of the stored slips. The tests run once per database engine through
// the line at the end.
class EstimateWindow : public SlipWindowTest {
protected:
    // Code 0 opens a new estimate, another code a stored one. The result is null when no window
    // opens, as with the code of an order.
    Westimate* openEstimate(int code = 0) { return open<Westimate>(SlipKind::Estimate, code); }

    // Takes the base of the selling windows, so the order window in the numbering test can use it
    // as well.
    static void pick(SellingSlipWindow* w, int code, const QString& name) {
        w->EFcust1()->setCustData(code, name);
    }

    // The office is stored first because the staff record carries its code; 営業一郎 gets the office
    // 営業一郎の支店.
    int addStaff(const QString& name) {
        DMSTshiten office;
        office.Name = name + QStringLiteral("の支店");
        DMSTstaff s;
        s.Name = name;
        s.shitenU_CODE = insertedKey(app_->MSTshiten->insertRecord(office));
        return insertedKey(app_->MSTstaff->insertRecord(s));
    }
    // Supplier 0 leaves the product without one. The cost may be above the price, which the
    // supplier test uses to colour the cost field.
    int addSuppliedProduct(const QString& name, double price, double cost, int supplier) {
        DMSTprod r;
        r.Name = name;
        r.Uprice2 = price;
        r.Sprice = cost;
        r.ScustU_CODE = supplier;
        return insertedKey(app_->MSTprod->insertRecord(r));
    }
    // Both tables are listed in key order, so two snapshots taken around an action are equal only
    // if no row came, went or changed in these columns.
    static QStringList stored() {
        return rows(
            {"select U_CODE,Dcat,X_no,X_Dno,kenmei,price1,DATEmodify from TBLhead order by U_CODE",
             "select U_CODE,U_U_CODE,no,prodName,prodMemo,custU_CODE2 from TBLmeisai order by U_CODE"});
    }
    // Leaves `field` the way the user does: the focus goes on to `next`.
    static void leave(QWidget* field, QWidget* next) {
        // The field must have the focus first, since the tidying of its text hangs on losing it.
        field->setFocus();
        next->setFocus();
    }
    // Clears the changed flag first, so that closing asks nothing about unsaved edits.
    static void close(SlipWindowBase* w) {
        w->FLGdataChanged = false;
        w->close();
    }
};

// A new estimate opens on 伝票情報 dated today with this workstation's staff member and
// the four usual terms; leaving the date makes a blank one today and keeps a day the
// calendar lacks as typed.
TEST_P(EstimateWindow, ANewEstimateAndItsDateRule) {
    const int staff = addStaff(QStringLiteral("入力花子"));
    // The workstation's settings have to be in place before the window opens, because a new
    // estimate takes its staff member from them.
    app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
    app_->DruntimeDefUnique->staffU_CODE = staff;
    Westimate* w = openEstimate();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("見積書新規登録"));
    // A new estimate starts on the header page, while a stored one reopens on page 0 with the
    // lines.
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    EXPECT_EQ(w->TPmain()->tabText(1), QStringLiteral("伝票情報"));
    EXPECT_TRUE(w->EFcust1()->hasFocus());
    // Today is the day of the fixed clock, not of the machine.
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(w->PMstaff3()->getValue(), staff);
    EXPECT_EQ(w->EFestKIGEN()->text(), QStringLiteral("一週間"));
    EXPECT_EQ(w->EFestNOUKI()->text(), QStringLiteral("別途打ち合わせ"));
    EXPECT_EQ(w->EFestPAYMENT()->text(), QStringLiteral("通常通り"));
    EXPECT_EQ(w->EFestPLACE()->text(), QStringLiteral("別途打ち合わせ"));
    EXPECT_FALSE(w->CBtimeOut()->isChecked());

    // A date typed without a year takes the year of the fixed clock: 2-28 becomes 2026-02-28.
    // Blank includes the full-width blank. 2-31, 13-1 and 2-32 name no real day and stay as typed,
    // so the user can see and correct them.
    const struct {
        QString typed;
        QString date;
    } cases[] = {
        {QString(), QStringLiteral("2026-03-16")},
        {QStringLiteral("　 "), QStringLiteral("2026-03-16")},
        {QStringLiteral("2-28"), QStringLiteral("2026-02-28")},
        {QStringLiteral("2-31"), QStringLiteral("2-31")},
        {QStringLiteral("13-1"), QStringLiteral("13-1")},
        {QStringLiteral("2-32"), QStringLiteral("2-32")},
        {QStringLiteral("2009/4/1"), QStringLiteral("2009-04-01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The date gets the focus before its text is set, and moving on to the subject is what
        // sets off the rule.
        w->EFdate1()->setFocus();
        w->EFdate1()->setText(c.typed);
        w->EFkenmei()->setFocus();
        EXPECT_EQ(w->EFdate1()->text(), c.date);
        // The date label of the window has to follow the corrected text, not the typed one.
        EXPECT_EQ(w->STdate()->text(), c.date);
        // The same input goes straight to the rule with the same day, so a difference between the
        // window and SlipRules shows at once.
        EXPECT_EQ(SlipRules::dateOrToday(c.typed, QDate(2026, 3, 16)), c.date);
    }
    // Return goes on to the terms before the date is put right.
    w->EFdate1()->setFocus();
    // 3-5 is still raw when Return is pressed. The focus moves on first, and leaving the field
    // then turns it into 2026-03-05.
    w->EFdate1()->setText(QStringLiteral("3-5"));
    press(w->EFdate1(), Qt::Key_Return);
    EXPECT_TRUE(w->EFestKIGEN()->hasFocus());
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-05"));
    close(w);
}

// A product's supplier fills the line's supplier field; the cost shows above the price at
// the next change; Return runs through 仕入先 to the memo; the list names each line's
// supplier, before saving and after, and an empty cell where there is none.
TEST_P(EstimateWindow, TheLinesOwnSupplier) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int supplier = addSupplier({QStringLiteral("仕入商会")});
    // The cost of 150 lies above the price of 100, which is the case that colours the cost field.
    // The second product costs 5 against 10 and has no supplier.
    const int supplied = addSuppliedProduct(QStringLiteral("ボルト"), 100, 150, supplier);
    const int plain = addSuppliedProduct(QStringLiteral("ナット"), 10, 5, 0);
    Westimate* w = openEstimate();
    pick(w, cust, QStringLiteral("東商事"));
    w->TPmain()->setCurrentIndex(0);
    ProductLineEditor* e = w->productLines();
    // Picking the product brings its supplier and cost into the line at once, but the comparison
    // of cost and price waits for the next change, so the field is still white.
    pickProduct(w, supplied, QStringLiteral("ボルト"));
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, supplier);
    EXPECT_EQ(e->EFm_shiire()->text(), QStringLiteral("仕入商会"));
    EXPECT_EQ(e->EFm_genka()->text(), QStringLiteral("150"));
    EXPECT_EQ(background(e->EFm_genka()), QColor(Qt::white)) << "white until the next change";
    press(e->EFm_prod(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_tanka()->hasFocus());
    press(e->EFm_tanka(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_count()->hasFocus());
    // Typing the count is that next change: 150 is now compared with 100 and the field turns red.
    keys(e->EFm_count(), QStringLiteral("2"));
    EXPECT_EQ(background(e->EFm_genka()), QColor(0xFF, 0xAA, 0xAA));
    press(e->EFm_count(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_genka()->hasFocus());
    // In the sales window Return goes from the cost straight to the memo; here the supplier field
    // comes in between.
    press(e->EFm_genka(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_shiire()->hasFocus());
    press(e->EFm_shiire(), Qt::Key_Return);
    EXPECT_TRUE(e->EFm_memo()->hasFocus());
    // Return in the memo takes the line into the list and ends the entry.
    press(e->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);

    // The editor was just used for a line with a supplier, so this also shows that picking a
    // product without one clears the old code and name.
    pickProduct(w, plain, QStringLiteral("ナット"));
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, 0);
    EXPECT_TRUE(e->EFm_shiire()->text().isEmpty());
    enterProductLine(w, plain, QStringLiteral("ナット"), QString(), QStringLiteral("3"));
    // The column is looked up by field, so the checks hold if columns are moved; -1 or any
    // negative value would mean the list doesn't show it.
    const int column = w->lineModel()->columnOf(SlipLineField::Supplier);
    ASSERT_GE(column, 0);
    EXPECT_EQ(w->LBmeisai()->Cell(0, column).trimmed(), QStringLiteral("仕入商会"));
    EXPECT_EQ(w->LBmeisai()->Cell(1, column).trimmed(), QString());
    ASSERT_EQ(save(w), 1);
    // The code is read before closing, since the window can't be asked afterwards.
    const int code = w->editU_CODE;
    close(w);

    // Reads the lines from the table, which shows that the supplier is kept on the line itself and
    // not just displayed.
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].custU_CODE2, supplier);
    EXPECT_EQ(lines[1].custU_CODE2, 0);
    // The line repeats the kind of its slip, 1 for an estimate.
    EXPECT_EQ(lines[0].X_Dcat, 1);
    // Reopening builds the list from stored records, so the supplier's name must be found again
    // from its code, and code 0 must still give an empty cell.
    Westimate* again = openEstimate(code);
    EXPECT_EQ(again->LBmeisai()->Cell(0, column).trimmed(), QStringLiteral("仕入商会"));
    EXPECT_EQ(again->LBmeisai()->Cell(1, column).trimmed(), QString());
}

// Saved under numbers of its own, apart from orders; reopened with the stored delivery
// customer, staff, terms and both address blocks; the print options are never stored.
// The code of another kind's slip opens nothing and writes nothing.
TEST_P(EstimateWindow, SavedNumberedApartAndReopened) {
    const int staff = addStaff(QStringLiteral("営業一郎"));
    const int second = addStaff(QStringLiteral("営業二郎"));
    // The last value is the customer's staff member; picking this customer should bring it into
    // the first staff field.
    const int cust = addCust({QStringLiteral("東商事"), 20, 1, 10, 1, 0, staff});
    const int other = addCust({QStringLiteral("西商店")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    int order = 0;
    {
        // An order is saved before the estimate. If both kinds shared one counter, the estimate
        // would get 26-00002 instead of 26-00001.
        Wjyuchu* o = open<Wjyuchu>(SlipKind::Order);
        pick(o, cust, QStringLiteral("東商事"));
        enterProductLine(o, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"));
        ASSERT_EQ(save(o), 1);
        order = o->editU_CODE;
        close(o);
    }
    Westimate* w = openEstimate();
    pick(w, cust, QStringLiteral("東商事"));
    EXPECT_EQ(w->PMstaff1()->getValue(), staff);
    // The delivery customer differs from the bill-to customer, so after reopening a copy of the
    // bill-to can't pass for the stored one.
    w->EFcust2()->setCustData(other, QStringLiteral("西商店"));
    w->PMstaff2()->setValue(second);
    w->EFestNOUKI()->setText(QStringLiteral("受注後2週間"));
    w->CBtimeOut()->setChecked(true);
    // Both print options are switched on here, so finding them off after reopening proves that
    // they were not stored.
    w->CBnoDatePrint()->setChecked(true);
    w->CBexchangeTaxMessage()->setChecked(true);
    w->CBflgUniqueAdd()->setChecked(true);
    w->CBflgTmpCompany()->setChecked(true);
    // The two address blocks get different texts in partly different fields. A value saved into or
    // loaded from the wrong block would fail the checks below.
    w->EFaddZip1()->setText(QStringLiteral("100"));
    w->EFadd1()->setText(QStringLiteral("諸口住所"));
    w->EFfax()->setText(QStringLiteral("03-0000-0001"));
    w->CBflgPrintSendAdd()->setChecked(true);
    w->CBflgSendCompany()->setChecked(true);
    w->EFsendAddZip2()->setText(QStringLiteral("0002"));
    w->EFsendAdd3()->setText(QStringLiteral("直送ビル"));
    w->EFsendName()->setText(QStringLiteral("直送株式会社"));
    w->EFsendTel()->setText(QStringLiteral("06-1111-2222"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("2"));
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    close(w);

    // The record is read back from the table, apart from what the window still holds.
    const DMSThead h = app_->MSThead->recordOf(code).value();
    EXPECT_EQ(h.Dcat, 1);
    // The number is the two-digit year, a hyphen and a counter of five digits, so the first one in
    // 2026 is 26-00001. The order has the same text, and just the kind tells them apart.
    EXPECT_EQ(h.X_Dno, QStringLiteral("26-00001")) << "the order saved first takes no estimate number";
    EXPECT_EQ(app_->MSThead->recordOf(order)->X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(h.cust2U_CODE, other);
    EXPECT_EQ(h.staff1U_CODE, staff);
    EXPECT_EQ(h.staff2U_CODE, second);
    EXPECT_EQ(h.ESTnouki, QStringLiteral("受注後2週間"));
    EXPECT_EQ(h.ESTkigen, QStringLiteral("一週間"));
    EXPECT_TRUE(h.FLGtimeOut);
    EXPECT_TRUE(h.printTmpFLGuseInfo);
    EXPECT_TRUE(h.printSendFLGuseInfo);
    EXPECT_EQ(h.printSendName, QStringLiteral("直送株式会社"));
    EXPECT_FALSE(h.X_FLGinvalidData);

    // From here on the values come through the window's own loading, which is checked separately
    // from the saving above.
    Westimate* again = openEstimate(code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("見積書編集"));
    EXPECT_EQ(again->TPmain()->currentIndex(), 0);
    EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
    EXPECT_EQ(again->EFcust2()->custU_CODE, other) << "the stored delivery customer over the bill-to's";
    EXPECT_EQ(again->STcust2()->text(), QStringLiteral("西商店"));
    EXPECT_EQ(again->PMstaff1()->getValue(), staff);
    EXPECT_EQ(again->PMstaff2()->getValue(), second);
    EXPECT_EQ(again->EFestNOUKI()->text(), QStringLiteral("受注後2週間"));
    EXPECT_EQ(again->EFestPAYMENT()->text(), QStringLiteral("通常通り"));
    EXPECT_TRUE(again->CBtimeOut()->isChecked());
    EXPECT_FALSE(again->CBnoDatePrint()->isChecked());
    EXPECT_FALSE(again->CBexchangeTaxMessage()->isChecked());
    EXPECT_TRUE(again->CBflgUniqueAdd()->isChecked());
    EXPECT_TRUE(again->CBflgTmpCompany()->isChecked());
    EXPECT_EQ(again->EFaddZip1()->text(), QStringLiteral("100"));
    EXPECT_EQ(again->EFadd1()->text(), QStringLiteral("諸口住所"));
    EXPECT_EQ(again->EFfax()->text(), QStringLiteral("03-0000-0001"));
    EXPECT_TRUE(again->CBflgPrintSendAdd()->isChecked());
    EXPECT_TRUE(again->CBflgSendCompany()->isChecked());
    EXPECT_EQ(again->EFsendAddZip2()->text(), QStringLiteral("0002"));
    EXPECT_EQ(again->EFsendAdd3()->text(), QStringLiteral("直送ビル"));
    EXPECT_EQ(again->EFsendName()->text(), QStringLiteral("直送株式会社"));
    EXPECT_EQ(again->EFsendTel()->text(), QStringLiteral("06-1111-2222"));
    EXPECT_EQ(again->LBmeisai()->ListCount(), 1);
    // Filling the fields on opening must not count as an edit, or closing an untouched estimate
    // would ask to save it.
    EXPECT_FALSE(again->FLGdataChanged);
    close(again);

    // A second estimate takes the next number.
    Westimate* next = openEstimate();
    // This estimate has a customer but no lines. It is saved all the same and takes number 2.
    pick(next, cust, QStringLiteral("東商事"));
    ASSERT_EQ(save(next), 1);
    EXPECT_EQ(app_->MSThead->recordOf(next->editU_CODE)->X_Dno, QStringLiteral("26-00002"));
    close(next);

    // Taken after the saves above, so it holds the order and both estimates.
    const QStringList before = stored();
    {
        // The script lives in a block of its own, so its answers end with the block and don't
        // reach later dialogs.
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        // The code exists, but it belongs to an order. The window treats it like a missing
        // estimate and shows the notice for a deleted slip.
        EXPECT_EQ(openEstimate(order), nullptr);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("既に削除された可能性があります")));
    }
    // The earlier estimates are closed, so a count of 0 means the failed opening left no half-made
    // window behind.
    EXPECT_EQ(app_->WINdenpyoCount(1), 0);
    EXPECT_EQ(stored(), before);
}

// A line insert the database refuses leaves nothing written and the window as it was; a
// stored estimate deleted elsewhere is not written again. Shift+Return without a
// customer stores no price and says why. List cells keep every digit.
TEST_P(EstimateWindow, NothingIsWrittenOverAndNothingIsCut) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    // The trigger fires just for the memo `refused`, so other lines can still be saved in this
    // test.
    rejectLinesWithMemo(QStringLiteral("refused"));
    const QStringList before = stored();
    Westimate* w = openEstimate();
    w->TPmain()->setCurrentIndex(0);
    // A product is chosen but no customer yet, so a remembered price would have nobody to belong
    // to.
    pickProduct(w, prod, QStringLiteral("ボルト"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        w->productLines()->EFm_tanka()->setFocus();
        // Shift+Return in the price field asks to remember the price for the customer and product.
        // With one of them missing the answer is a notice, and TBLprice stays empty.
        press(w->productLines()->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("商品または請求先が指定されていないため")));
    }
    EXPECT_EQ(rows({"select count(*) from TBLprice"}), QStringList{QStringLiteral("0")});
    pick(w, cust, QStringLiteral("東商事"));
    // 1234567890 × 1000 = 1,234,567,890,000, far beyond 32 bits. Price and amount must appear in
    // full, with the digits in groups of three.
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("1234567890"), QStringLiteral("1000"));
    // The good line stands before the refused one. A save that stopped at the second line without
    // undoing the first would leave rows behind, and the snapshot would differ.
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("refused"));
    EXPECT_EQ(w->LBmeisai()->Cell(0, w->lineModel()->columnOf(SlipLineField::Amount)).trimmed(),
              QStringLiteral("1,234,567,890,000"));
    EXPECT_EQ(w->LBmeisai()->Cell(0, w->lineModel()->columnOf(SlipLineField::UnitPrice)).trimmed(),
              QStringLiteral("1,234,567,890"));
    {
        DialogScript dialogs;
        // Answers the question whether to save; the notice about the failure comes after it and is
        // acknowledged by the next call.
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        // saveData reports the failure with -1, where a successful save gives 1.
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
    }
    EXPECT_EQ(stored(), before);
    // The code must still be 0. If it kept the key of a row that was rolled back, the next save
    // would look for a slip that doesn't exist.
    EXPECT_EQ(w->editU_CODE, 0);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 2);

    // Without the refused line it is saved; deleted elsewhere, the next save writes nothing.
    w->LBmeisai()->setListIndex(1);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata_Action();
    }
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    // Head and lines are deleted directly in the tables while the window stays open and still
    // holds their code, as if another workstation had done it.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {code}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE=?"), {code}));
    // This snapshot is taken after the deletion, so it would show both a head written anew and
    // lines without a head.
    const QStringList deleted = stored();
    // An edit gives the window something to save; the code it holds no longer leads to a row.
    w->EFkenmei()->setText(QStringLiteral("mine"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("既に削除された可能性があります")));
    }
    EXPECT_EQ(stored(), deleted);
    close(w);
}

// Both postal look-ups (one address, several, none), each into its own block; postal
// codes and telephones half-width without blanks once left; quotes, a backslash and a
// character outside the basic plane kept exactly in subject, terms, addresses and a line.
TEST_P(EstimateWindow, PostalLookUpsAndTextsKeptExactly) {
    MSTqubraZIPX->searchData(QString(), QString());  // the table exists
    // 123-4567 has one address, while 100-0001 has two, so the first look-up can fill the field
    // directly and the second must ask. 999 codes are left out for the case without a match.
    for (const auto& [zip1, zip2, addr] :
         {std::tuple{"123", "4567", "東京都港区"}, std::tuple{"100", "0001", "千代田区 一番地"},
          std::tuple{"100", "0001", "千代田区 二番地"}})
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values(?,?,?)"),
            {QString::fromUtf8(zip1), QString::fromUtf8(zip2), QString::fromUtf8(addr)}));
    // The quote and backslash would spoil a statement that pasted texts in, and 𠮷 takes two UTF-16
    // units, so cutting or converting by unit would break it.
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    const int cust = addCust({odd});
    const int prod = addProd({odd, 0, 100});
    Westimate* w = openEstimate();
    pick(w, cust, odd);
    w->TPmain()->setCurrentIndex(4);
    EXPECT_TRUE(w->EFaddZip1()->hasFocus());
    // Typed in full width and expected as 123 once the field is left. The look-up works only if
    // the tidied code is used.
    keys(w->EFaddZip1(), QStringLiteral("１２３"));
    press(w->EFaddZip1(), Qt::Key_Return);
    EXPECT_TRUE(w->EFaddZip2()->hasFocus());
    keys(w->EFaddZip2(), QStringLiteral("4567"));
    // Return in the second part starts the look-up. With one match the address is filled in
    // without a question and the focus goes to it.
    press(w->EFaddZip2(), Qt::Key_Return);
    EXPECT_EQ(w->EFadd1()->text(), QStringLiteral("東京都港区"));
    EXPECT_TRUE(w->EFadd1()->hasFocus());
    EXPECT_EQ(w->EFaddZip1()->text(), QStringLiteral("123"));

    w->TPmain()->setCurrentIndex(5);
    EXPECT_TRUE(w->EFsendAddZip1()->hasFocus());
    // The second block runs the same steps with its own fields, so a look-up tied to the wrong
    // block would change EFadd1 and be noticed below.
    keys(w->EFsendAddZip1(), QStringLiteral("100"));
    typeInto(w->EFsendAddZip2(), QStringLiteral("0001"));
    {
        DialogScript dialogs;
        // With two matches a menu appears. The second entry is chosen, because a look-up that
        // always took the first would otherwise pass.
        dialogs.path(QStringLiteral("取引先検索"), QStringLiteral("千代田区 二番地"));
        press(w->EFsendAddZip2(), Qt::Key_Return);
    }
    EXPECT_EQ(w->EFsendAdd1()->text(), QStringLiteral("千代田区 二番地"));
    EXPECT_EQ(w->EFadd1()->text(), QStringLiteral("東京都港区")) << "the other block is untouched";
    // The second part becomes 9999, which gives 100-9999 and no match. The address found before
    // must be emptied, or it would stand beside a code it doesn't belong to.
    w->EFsendAddZip2()->setText(QStringLiteral("9999"));
    w->EFsendAddZip2()->setFocus();
    press(w->EFsendAddZip2(), Qt::Key_Return);
    EXPECT_TRUE(w->EFsendAdd1()->text().isEmpty()) << "no address for the code";

    // The digits become half-width, the wide minus becomes a hyphen and the blank is dropped
    // without a replacement: 06-12345678.
    typeInto(w->EFsendTel(), QStringLiteral("０６−１２３４ ５６７８"));
    leave(w->EFsendTel(), w->EFsendName());
    EXPECT_EQ(w->EFsendTel()->text(), QStringLiteral("06-12345678"));
    // Here the blank stands in front, and it has to go as well.
    typeInto(w->EFtel(), QStringLiteral(" ０３−１１１１−２２２２"));
    leave(w->EFtel(), w->EFfax());
    EXPECT_EQ(w->EFtel()->text(), QStringLiteral("03-1111-2222"));

    w->EFkenmei()->setText(odd);
    // Free texts follow the opposite rule from codes and telephones: the leading blank stays, and
    // so do the full-width digit in the second address line and the blank at the end of the third.
    w->EFestPLACE()->setText(QStringLiteral(" 本社 ") + odd);
    w->EFadd2()->setText(QStringLiteral("１丁目 ") + odd);
    w->EFsendAdd3()->setText(odd + QStringLiteral(" "));
    w->EFsendName()->setText(odd);
    w->TPmain()->setCurrentIndex(0);
    // The line is filled with setText because the key helper would split 𠮷. Return in the memo
    // then adds the line without the walk through the other fields.
    pickProduct(w, prod, odd);
    w->productLines()->EFm_memo()->setText(odd);
    w->productLines()->EFm_count()->setText(QStringLiteral("1"));
    w->productLines()->EFm_memo()->setFocus();
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    close(w);

    // Compares the stored texts character by character with what was entered, blanks at either end
    // included.
    const DMSThead h = app_->MSThead->recordOf(code).value();
    EXPECT_EQ(h.kenmei, odd);
    EXPECT_EQ(h.ESTplace, QStringLiteral(" 本社 ") + odd);
    EXPECT_EQ(h.printTmpAdd2, QStringLiteral("１丁目 ") + odd);
    EXPECT_EQ(h.printSendAdd3, odd + QStringLiteral(" "));
    EXPECT_EQ(h.printSendName, odd);
    EXPECT_EQ(h.printSendTel, QStringLiteral("06-12345678"));
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].prodName, odd);
    EXPECT_EQ(lines[0].prodMemo, odd);
    // A reopened window must show the same texts; the flag below would be set if a field trimmed
    // or changed its text while loading.
    Westimate* again = openEstimate(code);
    EXPECT_EQ(again->EFkenmei()->text(), odd);
    EXPECT_EQ(again->EFsendAdd3()->text(), odd + QStringLiteral(" "));
    EXPECT_EQ(again->EFadd2()->text(), QStringLiteral("１丁目 ") + odd);
    EXPECT_FALSE(again->FLGdataChanged);
}

// Return walks the header, the terms and each address as laid down; choosing a page
// puts the focus in its first field.
TEST_P(EstimateWindow, ReturnChainsAndPageFocus) {
    Westimate* w = openEstimate();
    // The table holds plain moves of Return. The step from the second part of a postal code is
    // missing because there Return starts the look-up, which the test before this one covers. In
    // both address blocks the last field leads back to the first.
    const struct {
        int tab;
        QWidget* from;
        QWidget* to;
    } chain[] = {
        {1, w->EFdate1(), w->EFestKIGEN()},
        {1, w->EFestKIGEN(), w->EFestNOUKI()},
        {1, w->EFestNOUKI(), w->EFestPLACE()},
        {1, w->EFestPLACE(), w->EFestPAYMENT()},
        {1, w->EFestPAYMENT(), w->EFkenmei()},
        {1, w->EFkenmei(), w->EFmemo()},
        {4, w->EFaddZip1(), w->EFaddZip2()},
        {4, w->EFadd1(), w->EFadd2()},
        {4, w->EFadd2(), w->EFadd3()},
        {4, w->EFadd3(), w->EFtel()},
        {4, w->EFtel(), w->EFfax()},
        {4, w->EFfax(), w->EFaddZip1()},
        {5, w->EFsendAddZip1(), w->EFsendAddZip2()},
        {5, w->EFsendAdd1(), w->EFsendAdd2()},
        {5, w->EFsendAdd2(), w->EFsendAdd3()},
        {5, w->EFsendAdd3(), w->EFsendName()},
        {5, w->EFsendName(), w->EFsendTel()},
        {5, w->EFsendTel(), w->EFsendAddZip1()},
    };
    for (const auto& step : chain) {
        // Names the field in a failure message, since all steps share the same check.
        SCOPED_TRACE(step.from->objectName().toStdString());
        // The page comes first, because a field on a hidden page can't take the focus.
        w->TPmain()->setCurrentIndex(step.tab);
        step.from->setFocus();
        press(step.from, Qt::Key_Return);
        EXPECT_TRUE(step.to->hasFocus());
    }
    // Choosing a page must move the focus without a click. Page 3 is not in this table.
    const struct {
        int tab;
        QWidget* focus;
    } pages[] = {{0, w->productLines()->EFm_prod()},
                 {1, w->EFcust1()},
                 {2, w->EFsearchWord()},
                 {4, w->EFaddZip1()},
                 {5, w->EFsendAddZip1()}};
    for (const auto& p : pages) {
        w->TPmain()->setCurrentIndex(p.tab);
        EXPECT_TRUE(p.focus->hasFocus()) << p.tab;
    }
    // Shift+Return in the memo turns to the lines without a line break.
    w->TPmain()->setCurrentIndex(1);
    // In a QPlainTextEdit Shift+Return would normally insert a line break, so the empty text shows
    // that the window caught the key before the editor used it.
    w->EFmemo()->setFocus();
    press(w->EFmemo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_TRUE(w->EFmemo()->toPlainText().isEmpty());
    close(w);
}

// True also for classes derived from T. As a template it gives one plain function per class, so
// the table below can store the check as a pointer.
template <class T>
bool is(QObject* o) {
    return dynamic_cast<T*>(o) != nullptr;
}

// The window's controls, each found once by its name as its class.
const struct {
    const char* name;
    // The check for the expected class; it is called with the object found under the name beside
    // it.
    bool (*ofClass)(QObject*);
} kControls[] = {
    {"TPmain", is<QTabWidget>},
    {"EFm_prod", is<EFprod>},
    {"EFm_tanka", is<EFnumDBL>},
    {"EFm_count", is<EFnumDBL>},
    {"EFm_genka", is<EFnumDBL>},
    {"PMm_unit", is<PMunit>},
    {"EFm_totalPrice", is<EFnumDBL>},
    {"EFm_memo", is<EFstring>},
    {"LBmeisai", is<SlipLineList>},
    {"EFcust1", is<EFcustU>},
    {"EFcust2", is<EFcustU>},
    {"EFdate1", is<EFdate>},
    {"PMstaff1", is<PMstaff>},
    {"PMstaff2", is<PMstaff>},
    {"PMstaff3", is<PMstaff>},
    {"EFkenmei", is<EFstring>},
    {"EFmemo", is<QPlainTextEdit>},
    {"STm_prodName", is<QLabel>},
    {"StaticText1", is<QLabel>},
    {"StaticText4", is<QLabel>},
    {"StaticText5", is<QLabel>},
    {"StaticText6", is<QLabel>},
    {"StaticText7", is<QLabel>},
    {"StaticText8", is<QLabel>},
    {"StaticText15", is<QLabel>},
    {"StaticText16", is<QLabel>},
    {"EFsearchWord", is<EFstring>},
    {"StaticText17", is<QLabel>},
    {"LBrireki", is<LBbeforeMeisai>},
    {"StaticText18", is<QLabel>},
    {"StaticText19", is<QLabel>},
    {"StaticText20", is<QLabel>},
    {"StaticText21", is<QLabel>},
    {"StaticText22", is<QLabel>},
    {"StaticText23", is<QLabel>},
    {"STcust1", is<QLabel>},
    {"STcust2", is<QLabel>},
    {"STdispMode", is<QLabel>},
    {"STprodPriceX", is<QLabel>},
    {"STprofitX", is<QLabel>},
    {"SP01", is<QFrame>},
    {"PBsearch", is<QPushButton>},
    {"PBcopyMEISAI", is<QPushButton>},
    {"StaticText30", is<QLabel>},
    {"EFestPAYMENT", is<EFstring>},
    {"StaticText31", is<QLabel>},
    {"StaticText32", is<QLabel>},
    {"StaticText33", is<QLabel>},
    {"EFestKIGEN", is<EFstring>},
    {"EFestNOUKI", is<EFstring>},
    {"EFestPLACE", is<EFstring>},
    {"CBflgUniqueAdd", is<QCheckBox>},
    {"EFaddZip1", is<EFstring>},
    {"EFaddZip2", is<EFstring>},
    {"CBflgTmpCompany", is<QCheckBox>},
    {"EFadd1", is<EFstring>},
    {"EFadd2", is<EFstring>},
    {"EFadd3", is<EFstring>},
    {"StaticText26", is<QLabel>},
    {"StaticText27", is<QLabel>},
    {"StaticText29", is<QLabel>},
    {"STcust11", is<QLabel>},
    {"STcust111", is<QLabel>},
    {"STcust1111", is<QLabel>},
    {"StaticText24", is<QLabel>},
    {"EFm_shiire", is<EFcustS>},
    {"CBtimeOut", is<QCheckBox>},
    {"PBdeldata", is<QPushButton>},
    {"PBdupData", is<QPushButton>},
    {"StaticText34", is<QLabel>},
    {"EFtel", is<EFstring>},
    {"StaticText35", is<QLabel>},
    {"EFfax", is<EFstring>},
    {"CBflgPrintSendAdd", is<QCheckBox>},
    {"EFsendAddZip1", is<EFstring>},
    {"EFsendAddZip2", is<EFstring>},
    {"EFsendAdd1", is<EFstring>},
    {"EFsendAdd2", is<EFstring>},
    {"EFsendAdd3", is<EFstring>},
    {"StaticText36", is<QLabel>},
    {"StaticText28", is<QLabel>},
    {"StaticText37", is<QLabel>},
    {"STcust1112", is<QLabel>},
    {"STcust1113", is<QLabel>},
    {"STcust11111", is<QLabel>},
    {"StaticText38", is<QLabel>},
    {"EFsendTel", is<EFstring>},
    {"CBflgSendCompany", is<QCheckBox>},
    {"EFsendName", is<EFstring>},
    {"StaticText39", is<QLabel>},
    {"STcust111111", is<QLabel>},
    {"CBnoDatePrint", is<QCheckBox>},
    {"CBexchangeTaxMessage", is<QCheckBox>},
    {"RoundRectangle1", is<QLabel>},
    {"titleText", is<QLabel>},
    {"PBreturn", is<QPushButton>},
    {"STcustName", is<QLabel>},
    {"STdate", is<QLabel>},
    {"STdNo", is<QLabel>},
    {"PBexecPrint", is<QPushButton>},
    {"TIMERfadeoutPriceRatio", is<QTimer>},
    {"STinfoPriceRatio", is<QLabel>},
};

// The widget that Tab reaches next from `from` among the window's named controls.
QWidget* nextTabStop(QWidget* from, const QSet<QString>& named) {
    // Follows Qt's focus chain once round and stops when it is back at `from`. Widgets without Tab
    // focus, disabled ones and unnamed inner parts of controls are passed over. Visibility isn't
    // asked, so pages that are not showing can be checked too.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && named.contains(w->objectName())) return w;
    // Reached when no other named control can take the focus by Tab.
    return nullptr;
}

// Every control is there once, by its name and of its class (at its laid-out place:
// test_slip_windows); Tab runs through each page as laid down; resizing follows the rules.
TEST_P(EstimateWindow, ControlsFocusOrdersAndResizing) {
    Westimate* w = openEstimate();
    // The number is written out, so adding or removing a control in the table has to be done here
    // as well and can't happen unnoticed.
    ASSERT_EQ(std::size(kControls), 102u);
    QSet<QString> named;
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        // The search goes through all levels below the window. Finding two objects would mean a
        // name was used twice.
        const QList<QObject*> found = w->findChildren<QObject*>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(c.ofClass(found[0]));
        named.insert(QString::fromLatin1(c.name));
    }
    // A set drops duplicates, so the same size as the table proves that no name is listed twice
    // there.
    EXPECT_EQ(named.size(), 102);
    EXPECT_EQ(w->titleText()->text(), QStringLiteral("見 積 書"));
    // Spot checks of the headings fix the order of the columns, including the supplier column that
    // the estimate list shows.
    EXPECT_EQ(w->LBmeisai()->Heading(5), QStringLiteral("数量"));
    EXPECT_EQ(w->LBmeisai()->Heading(6), QStringLiteral("(原価)"));
    EXPECT_EQ(w->LBmeisai()->Heading(9), QStringLiteral("仕入先"));
    // The label starts outside the window's rectangle, where it exists and can be found by name
    // but is not seen.
    EXPECT_FALSE(w->rect().intersects(w->placeOf(w->productLines()->STinfoPriceRatio())));

    const ProductLineEditor* e = w->productLines();
    // The lists follow the pages 0 to 5. Tab and Return differ in places: Tab goes from the third
    // delivery address line to the telephone and reaches the name last, while Return goes to the
    // name first and then to the telephone.
    const QList<QList<QWidget*>> orders = {
        {e->EFm_prod(), e->EFm_tanka(), e->EFm_count(), e->EFm_genka(), e->PMm_unit(), e->EFm_shiire(),
         e->EFm_memo(), w->LBmeisai()},
        {w->EFcust1(), w->EFcust2(), w->EFdate1(), w->PMstaff1(), w->PMstaff2(), w->PMstaff3(),
         w->EFestKIGEN(), w->EFestNOUKI(), w->EFestPLACE(), w->EFestPAYMENT(), w->EFkenmei(), w->EFmemo(),
         w->CBtimeOut()},
        {w->EFsearchWord(), w->LBrireki(), w->PBsearch()},
        {w->CBnoDatePrint(), w->CBexchangeTaxMessage()},
        {w->EFaddZip1(), w->EFaddZip2(), w->CBflgTmpCompany(), w->EFadd1(), w->EFadd2(), w->EFadd3(),
         w->EFtel(), w->EFfax(), w->CBflgUniqueAdd()},
        {w->CBflgPrintSendAdd(), w->EFsendAddZip1(), w->EFsendAddZip2(), w->EFsendAdd1(), w->EFsendAdd2(),
         w->EFsendAdd3(), w->EFsendTel(), w->CBflgSendCompany(), w->EFsendName()},
    };
    // Compares neighbours within a page; where Tab goes after the last control of a list is not
    // checked.
    for (const QList<QWidget*>& order : orders)
        for (int i = 0; i + 1 < order.size(); ++i)
            EXPECT_EQ(nextTabStop(order[i], named), order[i + 1]) << order[i]->objectName().toStdString();

    expectEarlyStageResizing(w, w->PBexecPrint(), w->EFsendName());
    // 600 × 400 is below the laid-out size in both directions, so the window must stay at 750 ×
    // 550.
    w->resize(600, 400);
    EXPECT_EQ(w->size(), QSize(750, 550)) << "never smaller than laid out";
    close(w);
}

// The header an estimate writes: every column of its kind on a new estimate, the same
// less the number on a stored one, and none of the columns other kinds keep.
TEST_P(EstimateWindow, TheHeaderColumnsAnEstimateWrites) {
    // Works on SlipStore directly, without a window, so even columns that the estimate window has
    // no field for can be given values.
    SlipDocument doc;
    // A reference into the document: later changes through `h` are part of what the next save
    // receives.
    DMSThead& h = doc.head;
    h.Dcat = storedValue(SlipKind::Estimate);
    h.cust1U_CODE = 7;
    h.cust1Name = QStringLiteral("請求先");
    h.cust2U_CODE = 8;
    h.cust2Name = QStringLiteral("納品先");
    h.date1 = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    h.staff1U_CODE = 1;
    h.staff2U_CODE = 2;
    h.staff3U_CODE = 3;
    h.kenmei = QStringLiteral("件名");
    h.memo = QStringLiteral("備考");
    h.FLGtimeOut = true;
    h.printTmpFLGuseInfo = true;
    h.printTmpFLGcompany = true;
    // Pointers to members let one list serve for filling, changing and comparing, so a text column
    // added here is covered in all three places.
    QString DMSThead::*const texts[] = {
        &DMSThead::printTmpZip1,  &DMSThead::printTmpZip2,  &DMSThead::printTmpAdd1,
        &DMSThead::printTmpAdd2,  &DMSThead::printTmpAdd3,  &DMSThead::printTmpTel,
        &DMSThead::printTmpFax,   &DMSThead::ESTkigen,      &DMSThead::ESTnouki,
        &DMSThead::ESTplace,      &DMSThead::ESTpayment,    &DMSThead::printSendZip1,
        &DMSThead::printSendZip2, &DMSThead::printSendAdd1, &DMSThead::printSendAdd2,
        &DMSThead::printSendAdd3, &DMSThead::printSendTel,  &DMSThead::printSendName};
    // The values run from t0 to t17 and are all different, so two columns swapped in the statement
    // would show.
    for (int i = 0; i < int(std::size(texts)); ++i) h.*texts[i] = QStringLiteral("t%1").arg(i);
    h.printSendFLGuseInfo = true;
    h.printSendFLGcompany = true;
    // Columns of other kinds, which an estimate leaves alone.
    h.date2 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    // These are given values on purpose: the check expects that the saved row does not contain
    // them.
    h.printSendMemo = QStringLiteral("発注のみ");
    h.DnoFree = QStringLiteral("売上のみ");
    DMSTmeisai line;
    // Price 300 × 2 = 600 and cost 100 × 2 = 200 leave a profit of 400, the two sums that the
    // check looks for.
    line.prodName = QStringLiteral("品");
    line.prodTanka = QUBRAcurrency::fromWhole(300);
    line.prodCount = QUBRAcurrency::fromWhole(2);
    line.prodGenka = QUBRAcurrency::fromWhole(100);
    line.prodPrice = QUBRAcurrency::fromWhole(600);
    doc.lines = {line};
    // Has to run before the save, since price1 and X_profit are not set by hand.
    SlipRules::applyTotals(doc);

    // The lambda captures by reference, so the second call compares with the changed values of
    // `h`, not with those of the first save. It returns the record for the number checks, which
    // differ in purpose.
    const auto check = [&](qint32 code) {
        const DMSThead s = app_->MSThead->recordOf(code).value();
        EXPECT_EQ(s.Dcat, 1);
        EXPECT_EQ(s.cust1U_CODE, h.cust1U_CODE);
        EXPECT_EQ(s.cust1Name, h.cust1Name);
        EXPECT_EQ(s.cust2U_CODE, h.cust2U_CODE);
        EXPECT_EQ(s.cust2Name, h.cust2Name);
        // The date alone is compared; the time of day plays no part here.
        EXPECT_EQ(s.date1.date(), h.date1.date());
        EXPECT_EQ(s.staff2U_CODE, 2);
        EXPECT_EQ(s.staff3U_CODE, 3);
        EXPECT_EQ(s.kenmei, h.kenmei);
        EXPECT_EQ(s.memo, h.memo);
        EXPECT_EQ(s.price1, 600.0);
        EXPECT_EQ(s.X_profit, 400.0);
        EXPECT_EQ(s.FLGtimeOut, h.FLGtimeOut);
        EXPECT_EQ(s.printTmpFLGuseInfo, h.printTmpFLGuseInfo);
        EXPECT_EQ(s.printTmpFLGcompany, h.printTmpFLGcompany);
        EXPECT_EQ(s.printSendFLGuseInfo, h.printSendFLGuseInfo);
        EXPECT_EQ(s.printSendFLGcompany, h.printSendFLGcompany);
        for (int i = 0; i < int(std::size(texts)); ++i) EXPECT_EQ(s.*texts[i], h.*texts[i]) << i;
        // The test never sets the search text, so content here must have been made on the way to
        // the table.
        EXPECT_FALSE(s.X_SearchStr.isEmpty());
        // Accepts an empty date as well as another one; just the value given above must not have
        // been written.
        EXPECT_FALSE(s.date2.isValid() && s.date2.date() == h.date2.date());
        EXPECT_NE(s.printSendMemo, h.printSendMemo);
        EXPECT_NE(s.DnoFree, h.DnoFree);
        return s;
    };
    // A new slip has no earlier change time, so the second argument is empty.
    const SlipStore::Result first = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(first.is(SlipStore::Outcome::Saved));
    const DMSThead saved = check(first.slipU_CODE);
    // The counter starts at 1 in a fresh database, which gives the text 26-00001.
    EXPECT_EQ(saved.X_no, 1);
    EXPECT_EQ(saved.X_Dno, QStringLiteral("26-00001"));

    // Stored: every column rewritten but the number.
    doc.head.U_CODE = first.slipU_CODE;
    // False numbers are put in before the second save. If the update wrote the number columns,
    // they would turn up in the table.
    doc.head.X_Dno = QStringLiteral("99-99999");
    doc.head.X_no = 99999;
    // With its code the line stands for the stored one; code 0 would describe a new line.
    doc.lines[0].U_CODE = first.lineCodes.value(0);
    // New values u0 to u17 differ from the first round, so a column that the update leaves out
    // would still show its t value.
    for (int i = 0; i < int(std::size(texts)); ++i) h.*texts[i] = QStringLiteral("u%1").arg(i);
    // Switching a flag off checks that false is written too and not taken for a value that wasn't
    // given.
    h.printTmpFLGuseInfo = false;
    h.cust2Name = QStringLiteral("別の納品先");
    // Passes the change time returned by the first save, so the store can tell that the row is
    // still the one this document came from.
    const SlipStore::Result second = SlipStore::save(doc, first.DATEmodify, {});
    ASSERT_TRUE(second.is(SlipStore::Outcome::Saved));
    const DMSThead updated = check(first.slipU_CODE);
    // The number is still the one given at the first save, and neither 99999 nor a second number
    // has been used.
    EXPECT_EQ(updated.X_no, 1);
    EXPECT_EQ(updated.X_Dno, QStringLiteral("26-00001"));
}

// TEST_P bodies don't run until they are instantiated; this line does it for both database engines
// and has to stay in the same namespace as the fixture.
TALVEX_BOTH_ENGINES(EstimateWindow);

}  // namespace
