/*
 * Lists one counterpart's slip lines for a statement period, each load starting unselected at the
 * top, and gives the slip behind a row.
 */
#include "statements/LBmeisaiUS.h"

#include "statements/StatementLinesQuery.h"

LBmeisaiUS::LBmeisaiUS(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(StatementLinesQuery::query().columns());
    setColumnWidths(QStringLiteral("0,85,75,190,90,90,50,90,120,60"));
    setHasHeading(true);
    setDefaultRowHeight(20);
}

void LBmeisaiUS::loadData(qint32 custU_CODE, int targetYM, bool salesSide, bool closingDayBasis) {
    const QUBRAresultTable table =
        StatementLinesQuery::run(custU_CODE, targetYM, {salesSide, closingDayBasis});
    setUpdatesEnabled(false);
    showTable(table);
    setListIndex(-1);
    setScrollPosition(0);
    setUpdatesEnabled(true);
}

qint32 LBmeisaiUS::slipCodeAt(int row) const {
    if (row < 0 || row >= ListCount()) return 0;
    // The code comes from the tag of the LineCode cell, not from its displayed text.
    return CellTag(row, StatementLinesQuery::LineCode).toInt();
}
