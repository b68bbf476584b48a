#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// The number texts of the slip fields and cells (the rules themselves are SlipRules).
class SlipNumberTexts {
public:
    // A price, quantity or cost as the entry fields show it: "###,###,##0" when whole,
    // "###,###,##0.00" otherwise.
    static QString numberText(QUBRAcurrency value);
    static QString numberText(double value) { return numberText(QUBRAcurrency::fromDouble(value)); }
    // A whole number with grouping, "-" in front of a negative one.
    static QString groupedWhole(long long value);
    // The price by ratio: whole, no grouping, halves away from zero.
    static QString ratioText(double value);
    // The rate as the tax field shows it: "##0.00".
    static QString rateText(double rate);

    // An exact amount as "###,###,##0;-###,###,##0;0": whole yen, halves away from zero.
    static QString wholeText(QUBRAcurrency value);
    static QString wholeText(double value) { return wholeText(QUBRAcurrency::fromDouble(value)); }
    // Grouped at `places` decimals: places 2 is "###,###,##0.00;-###,###,##0.00;0.00".
    static QString groupedText(QUBRAcurrency value, int places);
    // Plain decimals without grouping: places 2 is "########0.00;-########0.00;0.00",
    // places 0 "########0;-########0;0"; halves away from zero.
    static QString plainText(QUBRAcurrency value, int places);
};
