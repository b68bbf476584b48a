#pragma once

#include <QDate>

#include "lib/QUBRAlistPrintLayout.h"

// The printed receipts and payments of a month per money category ("入出金一覧表") on
// the A4 list sheet: the name, the receipts and the payments of every category in code
// order, the two totals after the last. The name takes 70% of the width, each amount
// 15%. It prints the month it is given, whatever a window shows.
class MoneySummaryPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;

    MoneySummaryPrintLayout(const QUBRAresultTable& sums, int monthKey, QDate printDate);
    // The same of sums of its own.
    MoneySummaryPrintLayout(QUBRAresultTable&& sums, int monthKey, QDate printDate);

    // Prints the month with the page-setup and printer dialogs; nothing, and no dialog,
    // when there is no money category. True when it printed.
    static bool exec(int monthKey);

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;
    // The sheet's rows stand at fixed places down to its closing rule; a shorter page
    // holds none of them.
    Pages pagesFor(QSizeF page) const override;
};
