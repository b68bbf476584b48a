/*
 * Shows the month's ledger figures, one row per counterpart, and keeps six column totals in step
 * with them. loadData sets the month and group that later refreshes read with, and replaces all
 * rows. refreshData reads first and changes rows only once its reads have succeeded; apply then
 * matches the results to the rows by counterpart code. Both end by summing the totals and emitting
 * doneLoadData, so a receiver finds rows and totals in agreement.
 */
#include "statements/LBlistMotoK.h"

#include <QHash>
#include <QSet>

#include "controls/LBheadingSort.h"
#include "statements/MotoKlistQuery.h"

const QString LBlistMotoK::kWidths = QStringLiteral("0,30,160,*,30,*,*,*,*,*");

namespace {

// The order of totals_: TOTALdata()[0] is the sum of the Before column, TOTALdata()[5] that of
// Final.
constexpr int kAmounts[6] = {MotoKlistQuery::Before, MotoKlistQuery::Received, MotoKlistQuery::Balance,
                             MotoKlistQuery::Sold,   MotoKlistQuery::Tax,      MotoKlistQuery::Final};

}  // namespace

LBlistMotoK::LBlistMotoK(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(MotoKlistQuery::query(group_).columns());
    setColumnWidths(kWidths);
    setDefaultRowHeight(20);
    setHasHeading(true);
    setToolTip(QStringLiteral(
        "ダブルクリックするとその取引先の月次情報が表示されます。×が表示されている場合は，元帳と台帳"
        "で訂正が食い違っている可能性があります。"));
    sort_ = new LBheadingSort(this);
    setRowKey([this](int r) { return QString::number(custCodeAt(r)); });
}

void LBlistMotoK::loadData(int targetYM, MotoKgroup group) {
    targetYM_ = targetYM;
    // Compared before group_ is overwritten. A change of closing basis alone keeps the declared
    // columns.
    const bool otherSide = group.salesSide != group_.salesSide;
    group_ = group;
    const QUBRAresultTable table = MotoKlistQuery::run(group, targetYM);
    sort_->reset();
    if (otherSide) {
        // The purchase side's headings; a window keeps one side, so its widths are the first ones.
        declareColumns(MotoKlistQuery::query(group).columns());
        setColumnWidths(kWidths);
    }
    showTable(table);
    setListIndex(-1);
    setScrollPosition(0);
    sumTotals();
    emit doneLoadData();
}

qint32 LBlistMotoK::custCodeAt(int row) const {
    if (row < 0 || row >= ListCount()) return 0;
    return MotoKlistQuery::custCode(listModel()->values(row));
}

void LBlistMotoK::searchCust(qint32 custU_CODE) {
    // A code below 1 must not be looked up, since custCodeAt uses 0 for no row.
    if (custU_CODE < 1) return;
    for (int r = 0; r < ListCount(); ++r) {
        if (custCodeAt(r) != custU_CODE) continue;
        LIBscrollTo(r);
        setListIndex(r);
        return;
    }
}

bool LBlistMotoK::refreshData(const QList<qint32>& codes) {
    // With 500 rows any refresh reads everything; with 501 rows, codes {12, 40} read just those
    // two, while {12, 0} reads everything.
    const bool whole = ListCount() <= kWholeRefreshRows ||
                       std::any_of(codes.begin(), codes.end(), [](qint32 c) { return c < 1; });
    bool ok = true;
    if (whole) {
        QList<qint32> listed;
        listed.reserve(ListCount());
        for (int r = 0; r < ListCount(); ++r) listed.append(custCodeAt(r));
        // The month's list in one statement; listed counterparts that it no longer
        // holds (side switched off, deleted) are read by their codes.
        QUBRAresultTable table = MotoKlistQuery::run(group_, targetYM_, &ok);
        if (!ok) return false;
        QSet<qint32> found;
        for (const QUBRAresultRow& row : table.rows()) found.insert(MotoKlistQuery::custCode(row));
        // If 12, 40 and 77 are listed and the month's list now brings 12 and 77, only 40 goes to
        // the second read.
        QList<qint32> missing;
        for (qint32 code : listed)
            if (!found.contains(code)) missing.append(code);
        if (!missing.isEmpty()) {
            const QUBRAresultTable gone = MotoKlistQuery::runFor(group_, targetYM_, missing, &ok);
            if (!ok) return false;
            for (const QUBRAresultRow& row : gone.rows()) table.appendRow(row);
        }
        // Every listed code outside `missing` is in the table by now, so only a code that neither
        // read returned loses its figures. Counterparts new to the month match no row and are left
        // out.
        apply(table, missing);
        sumTotals();
        emit doneLoadData();
        return true;
    }
    const QUBRAresultTable table = MotoKlistQuery::runFor(group_, targetYM_, codes, &ok);
    if (!ok) return false;
    apply(table, codes);
    // The rows not asked for keep what they last read: the totals are again those of the list.
    sumTotals();
    emit doneLoadData();
    return true;
}

void LBlistMotoK::apply(const QUBRAresultTable& table, const QList<qint32>& codes) {
    QHash<qint32, int> byCode;
    byCode.reserve(table.rowCount());
    // Maps each code to its place in the table, so rows are found whatever order the user has
    // sorted the list in.
    for (int i = 0; i < table.rowCount(); ++i) byCode.insert(MotoKlistQuery::custCode(table.row(i)), i);
    const QSet<qint32> asked(codes.begin(), codes.end());
    for (int r = 0; r < ListCount(); ++r) {
        const qint32 code = custCodeAt(r);
        const auto at = byCode.constFind(code);
        if (at != byCode.constEnd()) {
            listModel()->setValues(r, table.row(*at));
        } else if (asked.contains(code)) {
            // Its counterpart is gone: the row stays, without figures.
            QUBRAresultRow gone = listModel()->values(r);
            MotoKlistQuery::clearFigures(gone);
            listModel()->setValues(r, gone);
        }
    }
}

void LBlistMotoK::sumTotals() {
    // Summed afresh from zero; adding to the old totals would count the rows again on each
    // refresh.
    for (QUBRAcurrency& t : totals_) t = {};
    for (int r = 0; r < ListCount(); ++r) {
        const QUBRAresultRow& row = listModel()->values(r);
        for (int i = 0; i < 6; ++i) totals_[i] = totals_[i] + row.value(kAmounts[i]).value<QUBRAcurrency>();
    }
}
