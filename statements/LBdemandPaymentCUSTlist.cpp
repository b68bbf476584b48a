/*
 * Fills the statement window's check list for one side, closing basis and month, and reports the
 * user's ticks. loadData and refreshData both go through fill, which queries, shows the rows, sums
 * the balances and marks the held counterparts; they differ in what survives the refill. While
 * loading_ is set, tick changes made by the code raise no CellAction, so the flag has to enclose
 * each change that isn't the user's.
 */
#include "statements/LBdemandPaymentCUSTlist.h"

#include <algorithm>

#include "ledger/LedgerHoldWatch.h"
#include "lib/QUBRAlistModel.h"
#include "statements/StatementCustQuery.h"

using Q = StatementCustQuery;

LBdemandPaymentCUSTlist::LBdemandPaymentCUSTlist(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(Q::query({true, true}).columns());
    setColumnWidths(QStringLiteral("0,40,*,*,40,90"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setToolTip(QStringLiteral("ダブルクリックで明細表示，「SHIFT」＋ダブルクリックで請求一覧を表示します。"));
    connect(listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // Other role changes, such as a new text, are no toggles. A range of rows 3 to 5
                // gives three CellAction signals.
                if (loading_ || !roles.contains(Qt::CheckStateRole)) return;
                for (int r = from.row(); r <= to.row(); ++r) emit CellAction(r, Q::Check);
            });
    // Keyed by code and not by position, so that a choice follows its counterpart when a re-read
    // changes the order.
    setRowKey([this](int r) { return QString::number(custCodeAt(r)); });
}

void LBdemandPaymentCUSTlist::loadData(bool salesSide, bool closingDayBasis, int targetYM) {
    // Read before fill, which replaces the rows these positions refer to.
    const int selected = ListIndex();
    const int scroll = ScrollPosition();
    loading_ = true;
    setUpdatesEnabled(false);
    fill(salesSide, closingDayBasis, targetYM);
    // By position, as the user left it; past the new end nothing is selected.
    setListIndex(selected < ListCount() ? selected : -1);
    // Kept within the new list: position 40 in a list now 25 rows long becomes 24, and an empty
    // list gives 0.
    setScrollPosition(std::min(scroll, std::max(0, ListCount() - 1)));
    setUpdatesEnabled(true);
    loading_ = false;
    emit loadDone();
}

void LBdemandPaymentCUSTlist::refreshData(bool salesSide, bool closingDayBasis, int targetYM) {
    // The ticks put back are no toggles of the user's.
    loading_ = true;
    keepChoices([this, salesSide, closingDayBasis, targetYM] { fill(salesSide, closingDayBasis, targetYM); });
    loading_ = false;
    emit loadDone();
}

void LBdemandPaymentCUSTlist::fill(bool salesSide, bool closingDayBasis, int targetYM) {
    const QUBRAresultTable table = Q::run({salesSide, closingDayBasis}, targetYM);
    showTable(table);
    totalPrice = table.sum(Q::Balance);
    held_ = LedgerHoldWatch::markRows(LedgerPass::Side::Accounts, this,
                                      [this](int r) { return custCodeAt(r); }, {Q::Balance});
}

qint32 LBdemandPaymentCUSTlist::custCodeAt(int row) const {
    if (row < 0 || row >= ListCount()) return 0;
    return Cell(row, Q::CustCode).toInt();
}

int LBdemandPaymentCUSTlist::closingTagAt(int row) const {
    return CellTag(row, Q::Closing).toInt();
}

bool LBdemandPaymentCUSTlist::checked(int row) const {
    return CellCheck(row, Q::Check);
}

void LBdemandPaymentCUSTlist::setChecked(int row, bool on) {
    // A command's ticks are not the user's toggles: the command counts once at its end.
    loading_ = true;
    setCellCheck(row, Q::Check, on);
    loading_ = false;
}

int LBdemandPaymentCUSTlist::checkedCount() const {
    int n = 0;
    for (int r = 0; r < ListCount(); ++r) n += checked(r) ? 1 : 0;
    return n;
}

QList<qint32> LBdemandPaymentCUSTlist::checkedCodes() const {
    // Collected row by row, so the codes follow the order now shown.
    QList<qint32> codes;
    for (int r = 0; r < ListCount(); ++r)
        if (checked(r)) codes.append(custCodeAt(r));
    return codes;
}
