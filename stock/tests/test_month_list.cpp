#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QScopedValueRollback>

#include <thread>

#include "data/MSTprod.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldElsewhere.h"
#include "stock/LBlistMotoPbyPRODwithRepair.h"
#include "stock/StockMonthList.h"
#include "stock/WmotoPbyPROD.h"
#include "stock/tests/StockTest.h"
#include "lib/QUBRAseam.h"
#include "testsupport/DialogScript.h"
#include "testsupport/RefusedCell.h"

namespace {

using Stored = StockMonthList::Stored;

QStringList months(const QVector<StockMonthList::Row>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1/%2:%3:%4").arg(r.year).arg(r.month).arg(r.U_CODE).arg(r.total);
    return out;
}

// Newest first from the first stored month to the month before the limit; a month
// without a row carries the stock; duplicates, missing and impossible months are
// passed over and the walk ends.
TEST(StockMonthList, MonthsFromTheFirstStoredOneToTheLimit) {
    const struct {
        const char* what;
        QVector<Stored> rows;
        QStringList want;
    } cases[] = {
        {"gaps carried",
         {{1, 200811, 10, false, 0, 5, 3, 12}, {2, 200902, 12, false, 0, 0, 4, 8}},
         {"2009/4:0:8", "2009/3:0:8", "2009/2:2:8", "2009/1:0:12", "2008/12:0:12", "2008/11:1:12"}},
        {"a month after the limit ends the list",
         {{1, 200903, 0, false, 0, 1, 0, 1}, {2, 200906, 1, false, 0, 1, 0, 2}},
         {"2009/6:2:2", "2009/5:0:1", "2009/4:0:1", "2009/3:1:1"}},
        {"duplicates, a missing and impossible months",
         {{9, 0, 0, false, 0, 0, 0, 99},
          {1, 200902, 0, false, 0, 3, 0, 3},
          {2, 200902, 0, false, 0, 7, 0, 7},
          {3, 200913, 0, false, 0, 0, 0, 50},
          {4, 999912, 0, false, 0, 0, 0, 60}},
         {"2009/4:0:3", "2009/3:0:3", "2009/2:1:3"}},
        {"no valid month", {{9, 0, 0, false, 0, 0, 0, 99}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(months(StockMonthList::build(c.rows, QUBRAcurrency::fromWhole(10), 200905)), c.want)
            << c.what;
    const auto rows =
        StockMonthList::build({{1, 200904, 0, false, 0, 0, 3, -3}}, QUBRAcurrency::fromDouble(2.5), 200905);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value, QUBRAcurrency::fromWhole(-8));  // -7.5 rounds away from zero
}

class MonthWindow : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2009, 4, 20), QTime(9, 0)));
        branch = addBranch(1, QStringLiteral("本店"));
        prod = addProd(QStringLiteral("ドリル"), 0, 1, 100);
        opening(prod, branch, 25);
        slip(6, branch, {2008, 11, 5}, prod, 5);
        slip(4, branch, {2009, 2, 5}, prod, 40);
        buildLedger();
    }
    struct Row {
        bool flag;
        qint64 repair, real, count;
    };
    Row stored(int ym) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select FLGbeforeRepair,beforeRepair,beforeReal,beforeCount from TBLmotoP where targetYM=?"),
            {ym});
        return {rs.IdxField(1).BooleanValue(), rs.IdxField(2).IntegerValue(), rs.IdxField(3).IntegerValue(),
                rs.IdxField(4).IntegerValue()};
    }
    QString mark() {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select X_updateDate from TBLprod where U_CODE=?"), {prod});
        return QUBRAquery::typed(QUBRAvalueKind::Date, rs.row(0)[0], !server())
            .toDate()
            .toString(Qt::ISODate);
    }
    static void type(LBlistMotoPbyPRODwithRepair* list, int row, const QString& text) {
        list->EditCell(row, 3);
        QLineEdit* editor = list->ActiveCell();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    int branch = 0, prod = 0;
};

// The window names branch and product and counts as an open editor; the list runs
// from November 2008 to April 2009; a good entry is written, a bad one beeps and
// gets the kept text back, a blank one removes the correction.
TEST_P(MonthWindow, CorrectionWithGoodAndBadInput) {
    auto* w = new WmotoPbyPROD;
    w->start(prod, branch);
    EXPECT_EQ(app_->WINcounter, 1);
    EXPECT_EQ(w->STprodInfo->text(), QStringLiteral("（本店）ドリル"));
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 6);
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("2009/04"));
    EXPECT_EQ(list->Cell(3, 1), QStringLiteral("2009/01"));
    EXPECT_EQ(list->Cell(3, 2).trimmed(), QStringLiteral("30"));
    EXPECT_EQ(list->CellType(3, 3), QUBRAlistModel::TypeNormal);
    EXPECT_EQ(list->Cell(2, 6), QStringLiteral("         -10"));  // below zero, right-aligned
    EXPECT_EQ(list->Cell(2, 7).trimmed(), QStringLiteral("-1,000"));
    EXPECT_EQ(list->CellType(2, 3), QUBRAlistModel::TypeEditable);

    // February carried 30 in; a correction to 1,234.
    type(list, 2, QStringLiteral("1,234"));
    EXPECT_EQ(stored(200902).flag, true);
    EXPECT_EQ(stored(200902).repair, 1234);
    EXPECT_EQ(stored(200902).real, 1234);
    EXPECT_EQ(mark(), QStringLiteral("1901-01-01"));

    // A typo is refused with the word and kept as typed; Escape puts the stored one back.
    {
        const int beeps = QUBRAseam::beepCount();
        DialogScript dialogs;
        dialogs.button(QStringLiteral("整数で入力"), 1);
        type(list, 2, QStringLiteral("12x"));
        expectRefusedAsTyped(*list, dialogs, 2, 3, QStringLiteral("12x"), StockCorrection::notWholeWord(),
                             QStringLiteral("1,234"));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(stored(200902).repair, 1234);
    }

    // Equal to the carried stock, or blank: no correction, the carried stock used.
    for (const QString& entry : {QStringLiteral("30"), QStringLiteral(" ")}) {
        type(list, 2, QStringLiteral("77"));
        type(list, 2, entry);
        EXPECT_FALSE(stored(200902).flag);
        EXPECT_EQ(stored(200902).repair, 0);
        EXPECT_EQ(stored(200902).real, 30);
    }
    w->close();
    EXPECT_EQ(app_->WINcounter, 0);

    // A product or branch without its row is shown as a data fault, never read.
    EXPECT_EQ(StockMonthList::heading(prod + 100, branch), QStringLiteral("※※ データ異常 ※※"));
    EXPECT_EQ(StockMonthList::heading(prod, branch + 100), QStringLiteral("※※ データ異常 ※※"));
    auto* none = new WmotoPbyPROD;
    none->start(prod + 100, branch);
    EXPECT_EQ(none->LBlist->Cell(0, 1), QStringLiteral("取引なし"));
    none->close();
}

// A correction that is no whole number, or past what a month row holds either way, or with
// which its month or a later one would pass it (the stock rolled on as a rebuild rolls it,
// a later month's own correction standing), is refused with its word, kept as typed in its
// cell and opened again to be corrected: the rows and the product's mark as they were;
// Escape there shows what is stored. A correction at the very edge is stored as typed.
// November carries 25 and takes in 5; February sells 40.
TEST_P(MonthWindow, ACorrectionThatWouldPassTheLedgersRangeIsRefusedAndKeptAsTyped) {
    auto* w = new WmotoPbyPROD;
    w->start(prod, branch);
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    ASSERT_EQ(list->Cell(2, 1), QStringLiteral("2009/02"));
    ASSERT_EQ(list->Cell(5, 1), QStringLiteral("2008/11"));
    const auto snapshot = [&] {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLmotoP order by U_CODE"));
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < rs.RecordCount(); ++i) rows << rs.row(i);
        return std::pair(rows, mark());
    };
    const QString pastRow = StockCorrection::refusalWord(), notWhole = StockCorrection::notWholeWord();
    const auto pastLedger = [](const char* month) {
        return QStringLiteral(
                   "訂正数が大きすぎます。\n商品「ドリル」の %1（本店）：元帳の数字が桁あふれになります"
                   "（2,147,483,647 まで）。元帳は作り直していません。")
            .arg(QString::fromUtf8(month));
    };
    const struct {
        int row;
        const char* february;  // February's own correction first; nullptr: none
        QString typed;
        QString word;  // empty: stored as typed
        qint64 stored;
    } entries[] = {
        {2, nullptr, QStringLiteral("2,147,483,648"), pastRow, 0},
        {2, nullptr, QStringLiteral("-2147483648"), pastRow, 0},
        {2, nullptr, QStringLiteral("999,999,999,999,999"), pastRow, 0},
        {2, nullptr, QStringLiteral("99999999999999999999"), pastRow, 0},
        {2, nullptr, QStringLiteral("abc"), notWhole, 0},
        {2, nullptr, QStringLiteral("1e20"), notWhole, 0},
        {2, nullptr, QStringLiteral("1.5"), notWhole, 0},
        {2, nullptr, QStringLiteral("2,147,483,647"), {}, 2147483647},
        {2, nullptr, QStringLiteral("-2,147,483,607"), {}, -2147483607},
        {2, nullptr, QStringLiteral("-2,147,483,608"), pastLedger("2009/02"), 0},
        {2, nullptr, QStringLiteral("-2147483647"), pastLedger("2009/02"), 0},
        {5, nullptr, QStringLiteral("2,147,483,642"), {}, 2147483642},
        {5, nullptr, QStringLiteral("2,147,483,643"), pastLedger("2008/11"), 0},
        {5, nullptr, QStringLiteral("-2,147,483,612"), {}, -2147483612},
        {5, nullptr, QStringLiteral("-2,147,483,613"), pastLedger("2009/02"), 0},
        {5, nullptr, QStringLiteral("-2147483647"), pastLedger("2009/02"), 0},
        {5, "0", QStringLiteral("-2147483647"), {}, -2147483647},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(e.row).arg(e.typed).toStdString());
        // Each from the ledger as built, February's own correction as the case has it.
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoP set FLGbeforeRepair=?,beforeRepair=0,beforeReal=beforeCount"),
            {false}));
        if (e.february)
            requireDone(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("update TBLmotoP set FLGbeforeRepair=?,beforeRepair=?,beforeReal=? where "
                               "targetYM=200902"),
                {true, QString::fromUtf8(e.february).toInt(), QString::fromUtf8(e.february).toInt()}));
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00' where U_CODE=?"), {prod}));
        list->loadData(prod, branch);
        const auto before = snapshot();
        const QString shown = list->Cell(e.row, 3);
        const int ym = e.row == 2 ? 200902 : 200811;
        DialogScript dialogs;
        if (!e.word.isEmpty()) dialogs.button(e.word.section(u'\n', 0, 0), 1);
        type(list, e.row, e.typed);
        if (e.word.isEmpty()) {
            EXPECT_EQ(stored(ym).flag, true);
            EXPECT_EQ(stored(ym).repair, e.stored);
            EXPECT_EQ(stored(ym).real, e.stored);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            continue;
        }
        expectRefusedAsTyped(*list, dialogs, e.row, 3, e.typed, e.word, shown);
        EXPECT_EQ(snapshot(), before);
    }
    w->close();
}

// Another workstation's March sale marks the shown product and that workstation's pass holds
// its ledger for 15 s: from the next look on, the line saying it is being recalculated stands
// in place of the months, nothing read or checked meanwhile; once that pass is done, the
// months are read once, as a window opened afresh shows them.
TEST_P(MonthWindow, TheShownProductHeldElsewhereIsNotFinalFromTheNextLookAndReadOnceWhenDone) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 500);
    auto* w = new WmotoPbyPROD;
    w->start(prod, branch);
    const QStringList before = cellsOf(w->LBlist);
    QTest::qWait(1100);  // past the second of the setup's rebuild
    std::thread([&] {
        (void)savedSlipAt(4, branch, QDateTime(QDate(2009, 3, 5), QTime(10, 0)), prod, {3});
        requireDone(MSTprod().LIBsetUpdateDate(prod, QStringLiteral("2009-03-01")));
    }).join();
    expectNotFinalWhileHeldElsewhereThenReadOnce(
        LedgerPass::Side::Stock, prod, 200903, [&] { return notShownAsHeld(w->LBlist); },
        [&] { return w->LBlist->ListCount() > 1 && cellsOf(w->LBlist) != before; });
    EXPECT_FALSE(w->holdWatch()->waiting());
    auto* fresh = new WmotoPbyPROD;
    fresh->start(prod, branch);
    EXPECT_EQ(cellsOf(w->LBlist), cellsOf(fresh->LBlist));
    fresh->close();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TALVEX_BOTH_ENGINES(MonthWindow);

}  // namespace
