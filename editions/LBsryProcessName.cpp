/*
 * Lists the processes found for a product and three conditions, and gives back the code of the
 * selected one. The code travels as text in column 0, so loadData and selectedU_CODE must agree on
 * that column.
 */
#include "editions/LBsryProcessName.h"

#include "data/MSTsryProcessName.h"
#include "data/TableObjects.h"

LBsryProcessName::LBsryProcessName(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(3);
    setHasHeading(true);
    setDefaultRowHeight(20);
    const char* headings[] = {"U_CODE", "No", "工事名称"};
    for (int c = 0; c < 3; ++c) {
        setHeading(c, QString::fromUtf8(headings[c]));
        setColumnAlignment(c, 2);
    }
    // Width 0 keeps the code out of sight while Cell can still read it; the name takes the space
    // left over.
    setColumnWidths(QStringLiteral("0,80,*"));
    setColumnFitted(1, true);  // the process number shows whole
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void LBsryProcessName::loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3) {
    MSTsryProcessName& processes = *Tables().MSTsryProcessName;
    processes.searchProcesses(prodU_CODE, c1, c2, c3);
    QVector<QStringList> rows;
    for (int i = 0; i < processes.recordCount; ++i)
        rows.append({QString::number(processes.dat[i].U_CODE), QString::number(processes.dat[i].no),
                     processes.dat[i].name});
    DeleteAllRows();
    AddRows(rows);
    for (int r = 0; r < ListCount(); ++r) {
        setCellAlignment(r, 0, 3);
        setCellAlignment(r, 1, 3);
        setCellAlignment(r, 2, 1);
    }
    // No row is selected after a load, so selectedU_CODE gives 0 until one is chosen.
    setListIndex(-1);
    setScrollPosition(0);
}

qint32 LBsryProcessName::selectedU_CODE() const {
    const int r = ListIndex();
    return r < 0 ? 0 : Cell(r, 0).toInt();
}
