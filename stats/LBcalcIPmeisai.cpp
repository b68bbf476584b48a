/*
 * Shows one money category's lines for a month, declaring its columns with the query that loads
 * them.
 */
#include "stats/LBcalcIPmeisai.h"

#include "stats/MoneyCategorySums.h"

LBcalcIPmeisai::LBcalcIPmeisai(QWidget* parent) : LBqueryList(MoneyCategorySums::lineQuery(), parent) {}

void LBcalcIPmeisai::loadData(int monthKey, int category, bool receipts) {
    showRows(MoneyCategorySums::lines(monthKey, category, receipts));
}
