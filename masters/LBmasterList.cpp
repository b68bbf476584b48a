#include "masters/LBmasterList.h"

#include "lib/QUBRAdb.h"
#include "masters/LBheadingSort.h"

LBmasterList::LBmasterList(QWidget* parent) : QUBRAlistBox(parent) {}

void LBmasterList::countRows(const QString& countSql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(countSql);
    totalDataCount = rs.RecordCount() > 0 ? int(rs.IdxField(1).IntegerValue()) : 0;
}

int LBmasterList::rowOf(int code) const {
    for (int r = 0; r < ListCount(); ++r)
        if (listModel()->values(r).value(0).toLongLong() == code) return r;
    return -1;
}

void LBmasterList::showRows(const QUBRAresultTable& rows) {
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    showTable(rows);
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    if (child) show();
    setEnabled(true);
    emit addRowComplete();
}
