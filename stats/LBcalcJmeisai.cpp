/*
 * Shows an order's sales or purchase lines, reading them afresh at each load.
 */
#include "stats/LBcalcJmeisai.h"

#include "stats/OrderProfit.h"

LBcalcJmeisai::LBcalcJmeisai(QWidget* parent) : LBqueryList(OrderProfit::linesQuery(), parent) {}

void LBcalcJmeisai::loadData(int order, bool isSales) {
    showRows(OrderProfit::runLines(order, isSales));
}
