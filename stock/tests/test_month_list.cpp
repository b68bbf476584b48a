#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

    // A typo is refused: a beep, the kept text back, the row as it was.
    const int beeps = QUBRAseam::beepCount();
    type(list, 2, QStringLiteral("12x"));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(list->Cell(2, 3), QStringLiteral("1,234"));
    EXPECT_EQ(stored(200902).repair, 1234);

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

// A correction past what the month row's 32-bit columns hold is refused with the word,
// kept as typed in its cell and opened again to be corrected: the row and the product's
// mark as they were; Escape there shows what is stored. The largest and smallest numbers
// the row holds are stored as typed.
TEST_P(MonthWindow, ACorrectionPastWhatTheRowHoldsIsRefusedAndKeptAsTyped) {
    auto* w = new WmotoPbyPROD;
    w->start(prod, branch);
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    ASSERT_EQ(list->Cell(2, 1), QStringLiteral("2009/02"));
    const auto snapshot = [&] {
        const QUBRArecordSet row =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLmotoP where targetYM=200902"));
        return std::pair(row.RecordCount() == 1 ? row.row(0) : QVector<QVariant>{}, mark());
    };
    const struct {
        QString typed;
        qint64 stored;  // 0: refused
    } entries[] = {
        {QStringLiteral("2,147,483,648"), 0},          {QStringLiteral("-2147483649"), 0},
        {QStringLiteral("999,999,999,999,999"), 0},    {QStringLiteral("99999999999999999999"), 0},
        {QStringLiteral("2,147,483,647"), 2147483647}, {QStringLiteral("-2147483648"), -2147483648LL},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed.toStdString());
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00' where U_CODE=?"), {prod}));
        const auto before = snapshot();
        const QString shown = list->Cell(2, 3);
        DialogScript dialogs;
        if (!e.stored) dialogs.button(QStringLiteral("訂正数が大きすぎます"), 1);
        type(list, 2, e.typed);
        if (e.stored) {
            EXPECT_EQ(stored(200902).flag, true);
            EXPECT_EQ(stored(200902).repair, e.stored);
            EXPECT_EQ(stored(200902).real, e.stored);
            continue;
        }
        expectRefusedAsTyped(*list, dialogs, 2, 3, e.typed, StockCorrection::refusalWord(), shown);
        EXPECT_EQ(snapshot(), before);
    }
    w->close();
}

TALVEX_BOTH_ENGINES(MonthWindow);

}  // namespace
