/*
 * Works on the cell texts of the sheet: counts are parsed to numbers for adding and comparing, and
 * the results go back as text.
 */
#include "stock/StocktakeCount.h"

#include "ledger/LedgerFreshness.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

QString StocktakeCount::mark() {
    return QStringLiteral("×");
}

double StocktakeCount::number(const QString& text) {
    return QUBRAval(QUBRAtrimAll(text).remove(u','));
}

QString StocktakeCount::added(const QString& counted) {
    return QUBRAformat::number(number(counted) + 1, QUBRAformat::kWhole);
}

QString StocktakeCount::scanMark(const QString& counted, const QString& stock) {
    // The recalculating text is tested before the comparison, since it is no number. With a stock
    // of 5, a count of 4 is marked and a count of 5 is not.
    if (QUBRAtrimAll(counted).isEmpty() || stock == LedgerFreshness::kRecalculating ||
        number(counted) == number(stock))
        return QString();
    return mark();
}

QString StocktakeCount::stockKnownMark(const QString& counted, const QString& mark, const QString& stock) {
    return mark.isEmpty() ? scanMark(counted, stock) : mark;
}

QString StocktakeCount::typedMark(const QString& counted) {
    return QUBRAtrimAll(counted).isEmpty() ? QString() : mark();
}
