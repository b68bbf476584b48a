/*
 * Lists the conditions of one product and tells which one is selected. loadData copies the records
 * found by the shared MSTsryCondition table object into rows, and selectedU_CODE reads the key
 * back from the zero-width first column.
 */
#include "editions/LBsryConditionList.h"

#include "data/MSTsryCondition.h"
#include "data/TableObjects.h"

LBsryConditionList::LBsryConditionList(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(4);
    setHasHeading(true);
    setDefaultRowHeight(20);
    const char* headings[] = {"U_CODE", "条件No", "No", "条件名"};
    for (int c = 0; c < 4; ++c) {
        setHeading(c, QString::fromUtf8(headings[c]));
        setColumnAlignment(c, 2);
    }
    setColumnWidths(QStringLiteral("0,80,80,*"));
    // Group and order numbers show whole, however many digits they have.
    for (const int c : {1, 2}) setColumnFitted(c, true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void LBsryConditionList::loadData(qint32 prodU_CODE) {
    MSTsryCondition& conditions = *Tables().MSTsryCondition;
    // The search leaves its result in the shared object's dat and recordCount, so the rows are
    // built from it straight away.
    conditions.searchOfProduct(prodU_CODE);
    QVector<QStringList> rows;
    for (int i = 0; i < conditions.recordCount; ++i) {
        const DMSTsryCondition& c = conditions.dat[i];
        rows.append(
            {QString::number(c.U_CODE), QString::number(c.conditionNo), QString::number(c.no), c.name});
    }
    DeleteAllRows();
    AddRows(rows);
    for (int r = 0; r < ListCount(); ++r) {
        for (int c = 0; c < 3; ++c) setCellAlignment(r, c, 3);
        setCellAlignment(r, 3, 1);
    }
    // A load leaves no row selected, so selectedU_CODE gives 0 until the user picks one.
    setListIndex(-1);
    setScrollPosition(0);
}

qint32 LBsryConditionList::selectedU_CODE() const {
    const int r = ListIndex();
    return r < 0 ? 0 : Cell(r, 0).toInt();
}
