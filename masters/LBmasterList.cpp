#include "masters/LBmasterList.h"

#include "lib/QUBRAdb.h"
#include "masters/LBheadingSort.h"

LBmasterList::LBmasterList(QWidget* parent) : QUBRAlistBox(parent) {}

void LBmasterList::setHeadings(const QStringList& headings) {
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

void LBmasterList::countRows(const QString& countSql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(countSql);
    totalDataCount = rs.RecordCount() > 0 ? int(rs.IdxField(1).IntegerValue()) : 0;
}

void LBmasterList::showRows(const QVector<QStringList>& rows) {
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    DeleteAllRows();
    AddRows(rows);
    for (int i = 0; i < rows.size(); ++i) alignRow(i);
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    if (child) show();
    setEnabled(true);
    emit addRowComplete();
}
