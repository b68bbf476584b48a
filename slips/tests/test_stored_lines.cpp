// The stored lines of an order received through its window, on both engines: a line
// taken back into the editor, the No cell, delete and duplicate, the earlier lines
// with their search and copy, and estimate lines carried over through the picker.
#include <QSignalSpy>
#include <QTabWidget>

#include "controls/LBbeforeMeisai.h"
#include "controls/PMunit.h"
#include "slips/LBdenSearchU1.h"
#include "slips/LBdenSearchU2.h"
#include "slips/WsearchDenU.h"
#include "slips/tests/SlipTest.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

// Holds a single quote, a backslash and a character outside the 16-bit range, which takes two
// units in a QString. Where a test compares it whole, a text that was badly quoted, escaped or cut
// on its way to the table and back shows up as a difference.
const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

// The tests put slips straight into the tables with addHead and addLine, then work on them through
// real windows and compare both the window and the tables. Seeding past the window is what lets a
// line hold values the editor would not arrive at, such as an amount that is not price × quantity.
class StoredLines : public SlipWindowTest {
protected:
    // The base class sets up first and the master rows follow. The product comes after the unit
    // because it is given the unit's code.
    void SetUp() override {
        SlipWindowTest::SetUp();
        east = addCust({QStringLiteral("東商")});
        west = addCust({QStringLiteral("西商")});
        maker = addSupplier({QStringLiteral("山田製作所")});
        box = addUnit(QStringLiteral("箱"));
        desk = addProd({QStringLiteral("机"), 0, 999, 700, 1, box});
    }
    // searchFor replaces the modifier hook, which is shared and outlives the test. It is put back
    // here and not at the end of a test body, because a failed ASSERT leaves the body early while
    // TearDown still runs.
    void TearDown() override {
        AppContext::liveModifiers = defaultModifiers_;
        SlipWindowTest::TearDown();
    }

    // Inserts a slip head without a window and returns its new key. Two customer names are known
    // here: a code other than east's is given 西商. The date must be written in full as yyyy-MM-dd
    // HH:mm:ss, or it parses to an invalid QDateTime.
    int addHead(SlipKind kind, int cust, const QString& date, const QString& dno) {
        DMSThead h;
        h.Dcat = storedValue(kind);
        h.cust1U_CODE = cust;
        h.cust1Name = cust == east ? QStringLiteral("東商") : QStringLiteral("西商");
        h.date1 = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        h.X_Dno = dno;
        return insertedKey(app_->MSThead->insertRecord(h));
    }
    // The tests fill this by position in braces, so the order of the fields is part of its use: a
    // new field belongs at the end. Braces refuse to narrow a variable int to double, so a line
    // number from a loop is passed as double(n), while a constant such as 1 needs no cast.
    struct Line {
        double no = 1;
        int prod = 0;
        QString name = QStringLiteral("机");
        QUBRAcurrency tanka{}, genka{}, count{}, price{};
        QString memo{};
        int supplier = 0;
        int preStage = 0;
    };
    // Inserts one line under a stored slip and returns its key. The slip must exist, since its
    // head is read back and used unchecked to give the line the same kind and customer.
    int addLine(int slip, const Line& l) {
        const std::optional<DMSThead> head = app_->MSThead->recordOf(slip);
        DMSTmeisai m;
        m.U_U_CODE = slip;
        m.X_Dcat = head->Dcat;
        m.custU_CODE = head->cust1U_CODE;
        m.no = l.no;
        m.prodU_CODE = l.prod;
        m.prodName = l.name;
        m.prodTanka = l.tanka;
        m.prodGenka = l.genka;
        m.prodCount = l.count;
        m.prodPrice = l.price;
        m.prodMemo = l.memo;
        // Every seeded line gets the unit 箱. A test that needs another unit has to update the row
        // afterwards.
        m.prodUnit = box;
        m.custU_CODE2 = l.supplier;
        m.preStageU_CODE = l.preStage;
        // EstimateLinesCarriedOver expects this same value on the lines it carries into the order.
        m.prodTaxU = 2;
        // No window builds the search text for these rows, so it is made here from the name and
        // the memo, with slashes around both. A line 机 with the memo 角 goes in as /机/角/ before the
        // conversion. Without it the word searches would have nothing to match.
        m.X_searchStr = QUBRAmakeSearchStr(u'/' + l.name + u'/' + l.memo + u'/');
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }
    // Amounts are given as text so that a value such as 1234.5678 is read from its decimal digits
    // and does not pass through a binary double first.
    static QUBRAcurrency money(const char* text) {
        return QUBRAcurrency::fromText(QString::fromLatin1(text));
    }

    // Code 0 opens a new order, another code the stored one. The result can be null, so callers
    // check it before use.
    Wjyuchu* openOrder(int code = 0) { return open<Wjyuchu>(SlipKind::Order, code); }
    static ProductLineEditor* editorOf(SlipWindowBase* w) { return w->productLines(); }
    // Shift is simulated through the modifier hook and not through the key press. The hook is set
    // on both paths, so a search for all customers does not leave Shift held for the next one. The
    // search ends after the key press returns, hence the wait of up to 15 seconds; reading the
    // list sooner could show the previous result.
    static void searchFor(Wjyuchu* w, const QString& word, bool allCustomers) {
        AppContext::liveModifiers = [allCustomers] {
            return allCustomers ? Qt::ShiftModifier : Qt::NoModifier;
        };
        w->TPmain()->setCurrentIndex(2);
        w->EFsearchWord()->setText(word);
        press(w->EFsearchWord(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->historyLoading(); }, 15000));
    }
    // Column 5 of the earlier lines holds the product name. The rows are kept in list order, so
    // comparing the result checks the sorting as well as the content.
    static QStringList names(const LBbeforeMeisai* list) {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) out << list->Cell(r, 5);
        return out;
    }
    // A snapshot of all heads followed by all lines, one string for a row, in key order. Comparing
    // two of them shows whether anything was written, and DATEmodify is included so that a rewrite
    // with equal values but a new time is seen too. EstimateLinesCarriedOver relies on the lines
    // coming last.
    static QStringList everything() {
        return rows({"select U_CODE,Dcat,FLGtimeOut,X_Dno,DATEmodify from TBLhead order by U_CODE",
                     "select U_CODE,U_U_CODE,no,prodName,prodTanka,prodGenka,prodCount,prodPrice,prodMemo,"
                     "custU_CODE2,PreStageU_CODE,DATEmodify from TBLmeisai order by U_CODE"});
    }

    int east = 0, west = 0, maker = 0, box = 0, desk = 0;
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // hook as it was before any search changed it.
    const std::function<Qt::KeyboardModifiers()> defaultModifiers_ = AppContext::liveModifiers;
};

// A double-click takes the line back as stored: the stored amount, the master's name or
// "※※　データ不正　※※", no supplier where it has none or lost it, "編集中"; the next store
// replaces that line only.
TEST_P(StoredLines, TakeBackShowsTheStoredLineAndTheStoreReplacesIt) {
    const int order =
        addHead(SlipKind::Order, east, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("26-00001"));
    const int gone = addProd({QStringLiteral("廃番")});
    const int goneMaker = addSupplier({QStringLiteral("閉店")});
    // The stored amounts disagree with price × quantity on purpose. The first line has 1200.5 × 2
    // = 2401 but stores 1234.6, the second -3 × 3 = -9 but stores 10. A recalculation on the way
    // into the editor therefore cannot go unnoticed.
    addLine(order, {1, gone, QStringLiteral("旧品"), money("1200.5"), {}, money("2"), money("1234.6")});
    addLine(order, {2, desk, QStringLiteral("机（旧名）"), money("-3"), money("0.25"), money("3"),
                    money("10"), kHostile, goneMaker});
    const int kept = addLine(order, {3, desk, QStringLiteral("机"), money("100"), money("80"), money("2"),
                                     money("200"), QStringLiteral("角"), maker});
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {gone}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {goneMaker}));

    Wjyuchu* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    ProductLineEditor* e = w->productLines();
    // The signal is emitted directly, without a mouse event that would select a row, so the row
    // has to be made current first.
    const auto takeBack = [&](int row) {
        w->LBmeisai()->setListIndex(row);
        emit w->LBmeisai()->DoubleClick();
    };
    takeBack(0);
    EXPECT_EQ(w->editMeisaiRow, 0);
    EXPECT_EQ(e->EFm_prod()->text(), QStringLiteral("旧品"));
    EXPECT_EQ(e->EFm_prod()->prodU_CODE, gone);
    EXPECT_EQ(e->STm_prodName()->text(), QStringLiteral("※※　データ不正　※※"));
    EXPECT_EQ(e->EFm_tanka()->text(), QStringLiteral("1,200.50"));
    EXPECT_EQ(e->EFm_count()->text(), QStringLiteral("2"));
    // The editor rounds the amount to a whole number, 1234.6 to 1,235, while the unit price above
    // keeps its decimals.
    EXPECT_EQ(e->EFm_totalPrice()->text(), QStringLiteral("1,235")) << "the stored amount, not 2,401";
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, 0);
    EXPECT_TRUE(e->EFm_prod()->hasFocus());
    EXPECT_EQ(e->STdispMode()->text(), QStringLiteral("編集中"));

    takeBack(1);
    EXPECT_EQ(w->editMeisaiRow, 1);
    EXPECT_EQ(e->EFm_prod()->text(), QStringLiteral("机（旧名）"));
    EXPECT_EQ(e->STm_prodName()->text(), QStringLiteral("机"));
    EXPECT_EQ(e->EFm_tanka()->text(), QStringLiteral("-3"));
    EXPECT_EQ(e->EFm_genka()->text(), QStringLiteral("0.25"));
    EXPECT_EQ(e->EFm_totalPrice()->text(), QStringLiteral("10"));
    EXPECT_EQ(e->EFm_memo()->text(), kHostile);
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, 0) << "a supplier gone from the master";
    EXPECT_EQ(e->EFm_shiire()->text(), QString());

    takeBack(2);
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, maker);
    EXPECT_EQ(e->EFm_shiire()->text(), QStringLiteral("山田製作所"));
    EXPECT_EQ(e->PMm_unit()->getValue(), box);
    // A changed quantity gives up the stored amount of 200 for a calculated one: 100 × 5 = 500.
    // Return in the memo then stores the line into the row it was taken from.
    e->EFm_count()->setText(QStringLiteral("5"));
    e->EFm_memo()->setFocus();
    press(e->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
    // -1 means that no row is being edited, so the next line entered would be a new one.
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_EQ(w->document().lines[2].prodCount, 5.0);
    EXPECT_EQ(w->document().lines[2].prodPrice, 500.0);
    EXPECT_EQ(w->document().lines[0].prodPrice, 1234.6) << "the other lines stay";
    EXPECT_EQ(w->document().lines[1].prodMemo, kHostile);
    ASSERT_EQ(save(w), 1);
    const QVector<DMSTmeisai> stored = app_->MSTmeisai->LIBlinesOf(order);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].U_CODE, kept) << "written over, not added";
    EXPECT_EQ(stored[2].prodPrice, 500.0);
    EXPECT_EQ(stored[0].prodPrice, 1234.6);
    EXPECT_EQ(stored[1].prodMemo, kHostile);
}

// A stored slip's lines come with the names its list shows beside them, their units' and
// suppliers' (an estimate shows both), in one statement for the slip: each further statement
// is a further wait on the server. A unit or supplier gone from the master shows none.
TEST_P(StoredLines, TheLinesAreReadWithTheirNamesInOneStatement) {
    const int estimate =
        addHead(SlipKind::Estimate, east, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("26-00001"));
    const int goneMaker = addSupplier({QStringLiteral("閉店")});
    const int goneUnit = addUnit(QStringLiteral("廃単位"));
    addLine(estimate, {1, desk, QStringLiteral("机"), money("100"), {}, money("1"), money("100"), {}, maker});
    const int second = addLine(
        estimate, {2, desk, QStringLiteral("机"), money("100"), {}, money("2"), money("200"), {}, goneMaker});
    addLine(estimate, {3, desk, QStringLiteral("机"), money("100"), {}, money("3"), money("300")});
    // The line was inserted with the unit 箱, so it is pointed at the other unit here, before that
    // unit is deleted below.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLmeisai set prodUnit=? where U_CODE=?"),
                                        {goneUnit, second}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {goneMaker}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLunit where U_CODE=?"), {goneUnit}));

    // Opening the window already loads the lines, along with whatever else it reads. They are
    // loaded a second time below with the observer in place, so that the count covers loadLines
    // alone.
    SlipWindowBase* w = open<Westimate>(SlipKind::Estimate, estimate);
    ASSERT_NE(w, nullptr);
    QStringList selects;
    QUBRAsetSelectObserverForTesting([&](const QString& sql, const QVariantList&) { selects << sql; });
    w->loadLines(estimate);
    // The observer holds a reference to the local list, so it has to be removed before the list
    // goes out of scope. Removing it at once also keeps later reads out of the count.
    QUBRAsetSelectObserverForTesting({});
    EXPECT_EQ(selects.size(), 1) << selects.join(u'\n').toStdString();

    const SlipLineModel* model = w->lineModel();
    const int unit = model->columnOf(SlipLineField::Unit),
              supplier = model->columnOf(SlipLineField::Supplier);
    // Both columns must be present in the estimate's list before their numbers are used to read
    // cells.
    ASSERT_GE(unit, 0);
    ASSERT_GE(supplier, 0);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
    const auto cells = [w](int column) {
        QStringList out;
        for (int r = 0; r < w->LBmeisai()->ListCount(); ++r) out << w->LBmeisai()->Cell(r, column).trimmed();
        return out;
    };
    // The second row lost its unit and its supplier and shows neither, yet the row itself is still
    // listed. The third never had a supplier, so its unit appears beside an empty supplier cell.
    EXPECT_EQ(cells(unit), QStringList({QStringLiteral("箱"), QString(), QStringLiteral("箱")}));
    EXPECT_EQ(cells(supplier), QStringList({QStringLiteral("山田製作所"), QString(), QString()}));
}

// "No" typed in place orders the lines at the next load and is saved as its rank; Escape
// in the cell puts the number back. Return in the delete question keeps the line; a
// duplicate is numbered past the highest, selected and scrolled to, and keeps every
// stored value and the line it came from.
TEST_P(StoredLines, NumberDeleteAndDuplicate) {
    const int order =
        addHead(SlipKind::Order, east, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("26-00001"));
    // 1234.5678 × 3 = 3703.7034, so price and amount agree to the fourth decimal, and a copy or
    // save that rounds to two would change both. The 77 is the link to an earlier line that the
    // duplicate has to carry along.
    const int a = addLine(order, {1, desk, QStringLiteral("一"), money("1234.5678"), money("0.0001"),
                                  money("3"), money("3703.7034"), kHostile, maker, 77});
    const int b = addLine(order, {2, desk, QStringLiteral("二"), money("10"), {}, money("1"), money("10")});
    // With the twenty lines numbered 10 to 29 added below, the list has 23 rows, and 29 is the
    // highest number.
    const int c = addLine(order, {3, desk, QStringLiteral("三"), money("10"), {}, money("1"), money("10")});
    // Enough lines after them for the list to scroll.
    for (int n = 10; n < 30; ++n) addLine(order, {double(n), desk, QStringLiteral("他")});

    Wjyuchu* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    SlipLineList* list = w->LBmeisai();
    const int no = w->lineModel()->columnOf(SlipLineField::No);
    // Clicks the middle of the No cell and returns the edit field that opens there. The result is
    // null when no cell went into editing.
    const auto clickNo = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(w->lineModel()->index(row, no)).center());
        return list->ActiveCell();
    };
    QLineEdit* cell = clickNo(1);
    ASSERT_NE(cell, nullptr);
    // The old number is selected when the cell opens, so typing 9 replaces the 2 and does not
    // extend it to 29 or 92.
    EXPECT_EQ(cell->selectedText().trimmed(), QStringLiteral("2"));
    QTest::keyClicks(cell, QStringLiteral("9"));
    // The document follows the typing before the cell is left. Escape therefore has to restore the
    // document as well as the text in the cell.
    EXPECT_EQ(w->document().lines[1].no, 9.0);
    press(cell, Qt::Key_Escape);
    EXPECT_EQ(list->Cell(1, no).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(w->document().lines[1].no, 2.0) << "Escape restores";

    cell = clickNo(2);
    ASSERT_NE(cell, nullptr);
    // This row held number 3. At 1.5 it belongs between the first and the second line, which shows
    // in the saved order and not yet in the list.
    QTest::keyClicks(cell, QStringLiteral("1.5"));
    press(cell, Qt::Key_Tab);
    EXPECT_EQ(list->Cell(2, no), QStringLiteral("1.5")) << "the row stays until the next load";
    EXPECT_TRUE(w->FLGdataChanged);

    list->setListIndex(1);
    EXPECT_TRUE(w->PBdeldata()->isEnabled());
    EXPECT_TRUE(w->PBdupData()->isEnabled());
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 1);  // Return: "いいえ"
        w->PBdeldata()->click();
        // Nothing pending means that the question did appear and was answered. Without this check,
        // an unchanged row count could also come from a button that did nothing.
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(list->ListCount(), 23);

    list->setListIndex(0);
    w->PBdupData()->click();
    ASSERT_EQ(list->ListCount(), 24);
    EXPECT_EQ(list->ListIndex(), 23);
    EXPECT_GT(list->ScrollPosition(), 0);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(w->lineModel()->index(23, no)).center()))
        << "scrolled to the copy";
    EXPECT_EQ(list->Cell(23, no).trimmed(), QStringLiteral("30")) << "one past the highest";
    EXPECT_TRUE(editorOf(w)->EFm_prod()->hasFocus());
    ASSERT_EQ(save(w), 1);

    // Saved in the order 1, 1.5, 2, the others, the copy: renumbered 1 to 24.
    const QVector<DMSTmeisai> stored = app_->MSTmeisai->LIBlinesOf(order);
    ASSERT_EQ(stored.size(), 24);
    // c moved ahead of b through its 1.5, and b kept its place because the 9 was cancelled.
    EXPECT_EQ((QList<int>{stored[0].U_CODE, stored[1].U_CODE, stored[2].U_CODE}), (QList<int>{a, c, b}));
    // The save replaces the typed numbers by the rank, so the 1.5 becomes 2 and the copy's 30
    // becomes 24.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(stored[i].no, i + 1.0);
    const DMSTmeisai& copy = stored[23];
    EXPECT_EQ(copy.prodTanka, 1234.5678);
    EXPECT_EQ(copy.prodGenka, 0.0001);
    EXPECT_EQ(copy.prodPrice, 3703.7034);
    EXPECT_EQ(copy.prodMemo, kHostile);
    EXPECT_EQ(copy.custU_CODE2, maker);
    EXPECT_EQ(copy.preStageU_CODE, 77);
    EXPECT_EQ(stored[0].prodTanka, 1234.5678) << "the source kept every decimal through the save";
    w->FLGdataChanged = false;
    w->close();

    Wjyuchu* again = openOrder(order);
    ASSERT_NE(again, nullptr);
    // The reopened window shows the line once numbered 1.5 in second place.
    EXPECT_EQ(again->lineModel()->line(1).prodName, QStringLiteral("三"));
}

// The earlier lines stay empty when an order opens, new or stored, until a search; the
// slip's own lines are never listed; Shift lists every customer; "%", "_" and "\" in
// the word match only themselves; a copy fills the editor from the stored line with two
// decimals and the stored amount, and writes nothing.
TEST_P(StoredLines, HistoryOnSearchAndCopy) {
    // The slips are dated so that the expected lists run from the newest slip down, with the lines
    // of a slip in number order.
    const int own =
        addHead(SlipKind::Order, east, QStringLiteral("2026-03-12 00:00:00"), QStringLiteral("26-00009"));
    const int sale =
        addHead(SlipKind::Sale, east, QStringLiteral("2026-03-05 00:00:00"), QStringLiteral("26-00005"));
    const int estimate =
        addHead(SlipKind::Estimate, east, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("26-00001"));
    const int other =
        addHead(SlipKind::Estimate, west, QStringLiteral("2026-02-01 00:00:00"), QStringLiteral("26-00002"));
    // This one has the same customer as the order, so only its kind can keep its line out of the
    // results.
    const int purchaseOrder = addHead(SlipKind::PurchaseOrder, east, QStringLiteral("2026-03-02 00:00:00"),
                                      QStringLiteral("26-00003"));
    const int goneMaker = addSupplier({QStringLiteral("閉店")});
    addLine(own, {1, desk, QStringLiteral("自分の行")});
    // 1200 × 2.5 = 3000 while the stored amount is 2999, and the cost has a third decimal, so the
    // copy below shows both which amount it takes and how it rounds.
    addLine(sale, {1, desk, QStringLiteral("50%off"), money("1200"), money("800.125"), money("2.5"),
                   money("2999"), QStringLiteral("角"), maker});
    // A decoy: if the % in the word 50% worked as a wildcard, this name would match as well. AXB
    // does the same for the _ in a_b.
    addLine(sale, {2, desk, QStringLiteral("50Xoff")});
    addLine(estimate,
            {1, desk, QStringLiteral("A_B"), money("10"), {}, money("1"), money("10"), {}, goneMaker});
    addLine(estimate, {2, desk, QStringLiteral("AXB")});
    const int hostile =
        addLine(other, {1, desk, kHostile, money("-3"), money("1"), money("1"), money("-3"), kHostile});
    addLine(purchaseOrder, {1, desk, QStringLiteral("発注の行")});

    Wjyuchu* fresh = openOrder();
    ASSERT_NE(fresh, nullptr);
    fresh->EFcust1()->setCustData(east, QStringLiteral("東商"));
    EXPECT_EQ(fresh->LBrireki()->ListCount(), 0) << "a new order, its customer chosen";
    // An empty word lists all earlier lines of the customer. The order of 12 March is included
    // here because this window holds a new slip, not that one.
    searchFor(fresh, QString(), false);
    EXPECT_EQ(names(fresh->LBrireki()),
              (QStringList{QStringLiteral("自分の行"), QStringLiteral("50%off"), QStringLiteral("50Xoff"),
                           QStringLiteral("A_B"), QStringLiteral("AXB")}));
    fresh->FLGdataChanged = false;
    fresh->close();

    Wjyuchu* w = openOrder(own);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->historyLoading());
    EXPECT_EQ(w->LBrireki()->ListCount(), 0) << "a stored order opens without earlier lines";
    searchFor(w, QString(), false);
    EXPECT_EQ(names(w->LBrireki()), (QStringList{QStringLiteral("50%off"), QStringLiteral("50Xoff"),
                                                 QStringLiteral("A_B"), QStringLiteral("AXB")}))
        << "its own line never, nor a purchase order's";
    searchFor(w, QString(), true);
    // The four lines of the customer before, plus the one of the other customer.
    EXPECT_EQ(w->LBrireki()->ListCount(), 5) << "Shift: every customer";
    searchFor(w, QStringLiteral("50%"), true);
    EXPECT_EQ(names(w->LBrireki()), QStringList{QStringLiteral("50%off")});
    // Typed in small letters and still finds A_B, so the search ignores case while it takes the
    // underscore literally.
    searchFor(w, QStringLiteral("a_b"), false);
    EXPECT_EQ(names(w->LBrireki()), QStringList{QStringLiteral("A_B")});
    searchFor(w, QStringLiteral("\\"), true);
    EXPECT_EQ(names(w->LBrireki()), QStringList{kHostile});
    searchFor(w, QStringLiteral("O'Brien"), true);
    ASSERT_EQ(names(w->LBrireki()), QStringList{kHostile});
    // Column 0 holds the key of the stored line, which the deletion at the end of this test reads
    // back from the list.
    EXPECT_EQ(w->LBrireki()->Cell(0, 0), QString::number(hostile));

    // The copy: stored texts exactly, numbers with two decimals, nothing written.
    const QStringList before = everything();
    // A finished search selects no row, so there is nothing to copy until one is chosen.
    EXPECT_FALSE(w->PBcopyMEISAI()->isEnabled());
    w->LBrireki()->setListIndex(0);
    ASSERT_TRUE(w->PBcopyMEISAI()->isEnabled());
    w->PBcopyMEISAI()->click();
    ProductLineEditor* ed = editorOf(w);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_EQ(ed->EFm_prod()->text(), kHostile);
    EXPECT_EQ(ed->EFm_memo()->text(), kHostile);
    // A copy writes out two decimals, whereas taking back a line of the slip with the same price
    // shows plain -3.
    EXPECT_EQ(ed->EFm_tanka()->text(), QStringLiteral("-3.00"));
    EXPECT_EQ(ed->EFm_genka()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(ed->EFm_totalPrice()->text(), QStringLiteral("-3.00"));
    EXPECT_EQ(ed->STm_prodName()->text(), QStringLiteral("机"));
    // The copy counts as new input and has not joined the slip yet, so the list still has its
    // single line.
    EXPECT_EQ(ed->STdispMode()->text(), QStringLiteral("新規入力中"));
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(everything(), before);

    // The stored amount, not price × quantity, and the line's own supplier.
    searchFor(w, QStringLiteral("50%"), false);
    w->LBrireki()->setListIndex(0);
    // A double-click in the earlier lines does the same as the copy button.
    emit w->LBrireki()->DoubleClick();
    EXPECT_EQ(ed->EFm_tanka()->text(), QStringLiteral("1,200.00"));
    // 800.125 is rounded up at the half to 800.13.
    EXPECT_EQ(ed->EFm_genka()->text(), QStringLiteral("800.13"));
    EXPECT_EQ(ed->EFm_count()->text(), QStringLiteral("2.50"));
    EXPECT_EQ(ed->EFm_totalPrice()->text(), QStringLiteral("2,999.00"));
    EXPECT_EQ(ed->EFm_shiire()->custU_CODE, maker);
    EXPECT_EQ(ed->EFm_shiire()->text(), QStringLiteral("山田製作所"));
    // An order's copy drops a supplier gone from the master.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {goneMaker}));
    searchFor(w, QStringLiteral("a_b"), false);
    w->LBrireki()->setListIndex(0);
    w->PBcopyMEISAI()->click();
    EXPECT_EQ(ed->EFm_prod()->text(), QStringLiteral("A_B"));
    EXPECT_EQ(ed->EFm_shiire()->custU_CODE, 0);
    // A line deleted since the search changes nothing.
    ed->EFm_memo()->setText(QStringLiteral("入力中"));
    // The list still shows the row after its record is gone, so the copy has to find the line
    // missing when it is asked for.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE=?"),
                                        {int(QUBRAval(w->LBrireki()->Cell(0, 0)))}));
    w->PBcopyMEISAI()->click();
    EXPECT_EQ(ed->EFm_memo()->text(), QStringLiteral("入力中"));
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    w->FLGdataChanged = false;
}

// "見積転記" through the picker: the ticked lines of an open estimate arrive numbered from
// 100 in the estimate's order, exact, the estimate ticked "完" closes (not one open in a
// window here), the estimates' lines stay as they were, and nothing is written before
// the save; a save refused half-way leaves both slips as they were.
TEST_P(StoredLines, EstimateLinesCarriedOver) {
    const int estimate =
        addHead(SlipKind::Estimate, east, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("26-00001"));
    const int openElsewhere =
        addHead(SlipKind::Estimate, west, QStringLiteral("2026-02-01 00:00:00"), QStringLiteral("26-00002"));
    const int l1 = addLine(estimate, {1, desk, kHostile, money("1234.5678"), money("1000.25"), money("3"),
                                      money("3703.7034"), kHostile, maker, 55});
    const int l2 =
        addLine(estimate, {2, desk, QStringLiteral("二"), money("10"), {}, money("1"), money("10")});
    // The memo 拒否 is what makes the store refuse this line later in the test. Until then it is
    // carried over like the others.
    const int l3 = addLine(
        estimate,
        {3, desk, QStringLiteral("三"), money("20"), {}, money("2"), money("40"), QStringLiteral("拒否")});
    addLine(openElsewhere, {1, desk, QStringLiteral("西")});
    app_->registerSlipWindow(storedValue(SlipKind::Estimate),
                             [] { return new StandInSlip(storedValue(SlipKind::Estimate)); });
    app_->WINdenpyoOpen(storedValue(SlipKind::Estimate), openElsewhere);
    const QStringList before = everything();

    Wjyuchu* w = openOrder();
    ASSERT_NE(w, nullptr);
    w->EFcust1()->setCustData(east, QStringLiteral("東商"));
    enterProductLine(w, desk, QStringLiteral("机"), QStringLiteral("5"), QStringLiteral("1"));
    // Replaces the step that would show the picker and wait for the user, but works the real
    // dialog: prepare it, tick, press its return button and read the answer. The lambda refers to
    // local variables, so it must not be called once this test has ended.
    Wjyuchu::estimateLinePicker = [&](int targetKind) {
        WsearchDenU& dialog = WsearchDenU::instance();
        dialog.prepare(targetKind);
        EXPECT_EQ(dialog.LBdenpyo->ListCount(), 2) << "the open estimates of every customer";
        for (int r = 0; r < dialog.LBdenpyo->ListCount(); ++r) {
            dialog.LBdenpyo->setCellCheck(r, 6, true);
            // Both estimates are ticked, but only this one is made current, which brings its three
            // lines into the lower list. It is found by key, so the order of the slips does not
            // matter.
            if (dialog.LBdenpyo->Cell(r, 0) == QString::number(estimate)) dialog.LBdenpyo->setListIndex(r);
        }
        EXPECT_EQ(dialog.LBmeisai->ListCount(), 3);
        for (int r = 0; r < dialog.LBmeisai->ListCount(); ++r) {
            const int line = dialog.LBmeisai->Cell(r, 0).toInt();
            // The second line is left out. The numbers 100 and 101 expected below show that
            // numbering follows the picked lines and not their numbers in the estimate.
            if (line == l1 || line == l3) dialog.LBmeisai->setCellCheck(r, 7, true);
        }
        QTest::mouseClick(dialog.PBreturn, Qt::LeftButton);
        const QString answer = dialog.result();
        dialog.close();
        return answer;
    };
    w->PBtenki()->click();
    ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
    EXPECT_EQ(w->lineModel()->line(1).no, 100.0);
    EXPECT_EQ(w->lineModel()->line(2).no, 101.0);
    EXPECT_EQ(w->lineModel()->line(2).prodName, QStringLiteral("三"));
    EXPECT_TRUE(app_->MSThead->recordOf(estimate)->FLGtimeOut) << "ticked 完";
    EXPECT_FALSE(app_->MSThead->recordOf(openElsewhere)->FLGtimeOut) << "open in a window here";
    // Only the last four strings are compared, which are the four lines. The heads are left out
    // because ticking the estimate has already written its flag.
    EXPECT_EQ(rows({"select U_CODE,U_U_CODE,no,prodName,prodTanka,prodGenka,prodCount,prodPrice,prodMemo,"
                    "custU_CODE2,PreStageU_CODE,DATEmodify from TBLmeisai order by U_CODE"}),
              before.mid(before.size() - 4))
        << "nothing written before the save";

    // Picked codes with a field naming no line: its place counts.
    answerPicker(SlipKind::Order, QStringLiteral("%1,0,%2").arg(l1).arg(l2));
    w->PBtenki()->click();
    ASSERT_EQ(w->LBmeisai()->ListCount(), 5);
    EXPECT_EQ(w->lineModel()->line(3).no, 100.0);
    EXPECT_EQ(w->lineModel()->line(4).no, 102.0);
    ASSERT_EQ(save(w), 1);
    const QVector<DMSTmeisai> stored = app_->MSTmeisai->LIBlinesOf(w->editU_CODE);
    ASSERT_EQ(stored.size(), 5);
    // Saved in the order 1, 100 (first pick), 100 (second pick), 101, 102.
    QStringList order;
    for (const DMSTmeisai& l : stored) order << l.prodName;
    EXPECT_EQ(order, (QStringList{QStringLiteral("机"), kHostile, kHostile, QStringLiteral("三"),
                                  QStringLiteral("二")}));
    for (const DMSTmeisai& l : {stored[1], stored[2]}) {
        EXPECT_EQ(l.prodTanka, 1234.5678);
        EXPECT_EQ(l.prodGenka, 1000.25);
        EXPECT_EQ(l.prodPrice, 3703.7034);
        EXPECT_EQ(l.prodMemo, kHostile);
        EXPECT_EQ(l.custU_CODE2, maker);
        EXPECT_EQ(l.preStageU_CODE, 55) << "the estimate line's own link";
        EXPECT_EQ(l.prodTaxU, 2);
        // The line takes the kind of the slip it now belongs to, while its link and tax value come
        // from the estimate line.
        EXPECT_EQ(l.X_Dcat, storedValue(SlipKind::Order));
    }
    EXPECT_EQ(app_->MSTmeisai->LIBlinesOf(estimate).size(), 3) << "the estimate keeps its lines";
    EXPECT_EQ(app_->MSTmeisai->recordOf(l1)->U_U_CODE, estimate);
    w->FLGdataChanged = false;
    w->close();

    // A save refused half-way (the third line's insert) leaves the order and the estimate
    // as they were.
    const int orderCode = stored[0].U_U_CODE;
    Wjyuchu* again = openOrder(orderCode);
    ASSERT_NE(again, nullptr);
    rejectLinesWithMemo(QStringLiteral("拒否"));
    const QStringList saved = everything();
    // The acceptable line is picked ahead of the refused one, so the comparison below also shows
    // that no part of the save stays behind.
    answerPicker(SlipKind::Order, QStringLiteral("%1,%2").arg(l2).arg(l3));
    again->PBtenki()->click();
    ASSERT_EQ(again->LBmeisai()->ListCount(), 7);
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_NE(again->saveData(), 1);
    }
    EXPECT_EQ(everything(), saved);
    again->FLGdataChanged = false;
    again->close();
    // Runs from the last window down, so that one leaving the count as it closes does not shift
    // the index of those still to be closed.
    for (int i = app_->WINdenpyoCount(storedValue(SlipKind::Estimate)) - 1; i >= 0; --i)
        app_->WINdenpyo(storedValue(SlipKind::Estimate), i)->asWidget()->close();
}

// The estimate and the purchase order take the same policies from their traits: earlier
// lines only on a search, of their own side; the estimate's copy keeps a supplier gone
// from the master by its code; the purchase order's copy takes no cost; duplicates keep
// the line they came from.
TEST_P(StoredLines, EstimateAndPurchaseOrderByTheirTraits) {
    const int goneMaker = addSupplier({QStringLiteral("閉店")});
    const int est =
        addHead(SlipKind::Estimate, east, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("26-00002"));
    const int earlier =
        addHead(SlipKind::Estimate, east, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("26-00001"));
    addLine(est, {1, desk, QStringLiteral("今回"), money("5"), {}, money("1"), money("5"), {}, maker, 9});
    addLine(
        earlier,
        {1, desk, QStringLiteral("前回"), money("10"), money("7.5"), money("1"), money("10"), {}, goneMaker});
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {goneMaker}));
    // Takes a window the test created itself, loads the slip, searches with the button and copies
    // the first earlier line. The window must be active first, and the search must have finished
    // before a row is selected.
    const auto opened = [](SlipWindowBase* w, int code) {
        w->start(code, 0);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->LBrireki()->ListCount(), 0) << "no earlier lines before a search";
        w->PBsearch()->click();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->historyLoading(); }, 15000));
        w->LBrireki()->setListIndex(0);
        w->PBcopyMEISAI()->click();
    };

    auto* estimate = new Westimate;
    opened(estimate, est);
    // The line of the opened estimate is missing from its own search, as with the order.
    ASSERT_EQ(names(estimate->LBrireki()), QStringList{QStringLiteral("前回")});
    ProductLineEditor* e = estimate->productLines();
    EXPECT_EQ(e->EFm_genka()->text(), QStringLiteral("7.50"));
    // In the order a copied line loses such a supplier and the code becomes 0. Here the code stays
    // although there is no name left to show.
    EXPECT_EQ(e->EFm_shiire()->custU_CODE, goneMaker) << "the estimate keeps the code";
    EXPECT_EQ(e->EFm_shiire()->text(), QString());
    estimate->LBmeisai()->setListIndex(0);
    estimate->PBdupData_Action();
    ASSERT_EQ(estimate->document().lines.size(), 2);
    EXPECT_EQ(estimate->document().lines[1].preStageU_CODE, 9);
    estimate->FLGdataChanged = false;
    delete estimate;

    // On the purchasing side the supplier's code stands where a sales slip has its customer, so
    // both slips below are stored under the maker and the search joins them by it.
    const int po = addHead(SlipKind::PurchaseOrder, maker, QStringLiteral("2026-03-10 00:00:00"),
                           QStringLiteral("26-00003"));
    const int bought =
        addHead(SlipKind::Purchase, maker, QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("26-00004"));
    addLine(po, {1, desk, QStringLiteral("発注")});
    // 60 × 2 = 120 but 119 is stored, which again tells the stored amount from a calculated one.
    addLine(bought, {1, desk, QStringLiteral("仕入"), money("60"), money("55"), money("2"), money("119")});
    auto* order = new Whachu;
    opened(order, po);
    ASSERT_EQ(names(order->LBrireki()), QStringList{QStringLiteral("仕入")})
        << "purchases, not the estimates";
    ProductLineEditor* p = order->productLines();
    // The purchase order's editor has no supplier field and returns null for it, so code shared
    // between the slip kinds has to check before using it.
    EXPECT_EQ(p->EFm_shiire(), nullptr);
    EXPECT_EQ(p->EFm_tanka()->text(), QStringLiteral("60.00"));
    EXPECT_EQ(p->EFm_totalPrice()->text(), QStringLiteral("119.00"));
    EXPECT_NE(p->EFm_genka()->text(), QStringLiteral("55.00")) << "no cost taken";
    order->FLGdataChanged = false;
    delete order;
}

// The tests above are parameterised and run only for a fixture that is instantiated, so this line
// has to name it.
TALVEX_BOTH_ENGINES(StoredLines);

}  // namespace
