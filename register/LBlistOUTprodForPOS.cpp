/*
 * Sets the list up once, in its constructor: the store's query gives the columns, and a width of 0
 * hides the first.
 */
#include "register/LBlistOUTprodForPOS.h"

#include "register/RegisterPeriodStore.h"

LBlistOUTprodForPOS::LBlistOUTprodForPOS(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(RegisterPeriodStore::productsSoldQuery().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnWidths(QStringLiteral("0,170,*,100"));
}
