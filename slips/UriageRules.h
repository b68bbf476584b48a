#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// The sales slip's rules that do not need the window: the dates derived from a
// customer's terms, the unit price chosen by the customer's price pattern, the
// number texts of the line-entry fields, the line amount and the slip's tax totals.
// Every function is pure; a rule that cannot apply answers an invalid date or
// leaves its input as it was, never throws.
class UriageRules {
public:
    // The billing date of a sale: the closing day (1..27 a day, 28 or more the month's
    // last day) that the sales date falls into. A closing day below 1 derives nothing.
    static QDate billingDate(const QDate& salesDate, int closingDay);
    // The collection date: day `collectionDay` (28 or more the last day) of the month
    // `monthOffset` months after the billing month. A day below 1 derives nothing.
    static QDate collectionDate(const QDate& billingDate, int monthOffset, int collectionDay);

    // A price, quantity or cost as the entry fields show it: "###,###,##0" when whole,
    // "###,###,##0.00" otherwise.
    static QString numberText(double value);
    // A whole number with grouping, "-" in front of a negative one.
    static QString groupedWhole(long long value);
    // The price by ratio: whole, no grouping, halves away from zero.
    static QString ratioText(double value);
    // The rate as the tax field shows it: "##0.00".
    static QString rateText(double rate);

    // The unit price text for a chosen product. pattern 0: the customer's newest
    // remembered price when there is one, else the field's text unchanged; 2: the
    // selling price (the list price when it is 0) times the ratio; any other: the
    // selling price (or list price).
    static QString unitPriceText(int pattern, double ratio, double listPrice, double sellingPrice,
                                 bool hasRemembered, double rememberedPrice, const QString& currentText);

    // Unit price times quantity, each read from its field's text, rounded to whole yen
    // by the settings' rounding code (1 toward zero, 2 away, otherwise half away).
    static long long lineAmount(const QString& unitPrice, const QString& quantity, int roundingCode);

    // An exact amount as "###,###,##0;-###,###,##0;0": whole yen, halves away from zero.
    static QString wholeText(QUBRAcurrency value);
    static QString wholeText(double value) { return wholeText(QUBRAcurrency::fromDouble(value)); }
    // Grouped at `places` decimals: places 2 is "###,###,##0.00;-###,###,##0.00;0.00".
    static QString groupedText(QUBRAcurrency value, int places);
    // Plain decimals without grouping: places 2 is "########0.00;-########0.00;0.00",
    // places 0 "########0;-########0;0"; halves away from zero.
    static QString plainText(QUBRAcurrency value, int places);

    // One line of the slip as the totals read it from its row.
    struct Line {
        QUBRAcurrency amount;
        QUBRAcurrency cost;  // unit cost
        double quantity = 0;
        int taxKind = 1;  // 0 included, 1 added, 2 exempt
    };
    struct LineResult {
        QUBRAcurrency profit;       // amount less cost times quantity, not rounded
        QUBRAcurrency priceForTax;  // the amount for an added-tax line, else 0
        qint64 tax = 0;             // whole yen, 0 unless added tax
    };
    struct Totals {
        QVector<LineResult> lines;
        QUBRAcurrency goods;
        qint64 tax = 0;
        bool taxShown = true;  // false for the posting units without a slip tax
        QUBRAcurrency total;
        QUBRAcurrency profit;
    };
    // Line taxes and slip tax by the posting unit (0 per line, 1 once per slip, others
    // none) and the rounding code (1 toward zero, 2 away, otherwise half away). Line
    // taxes are worked out whatever the posting unit; only unit 0 adds them up.
    static Totals totals(const QVector<Line>& lines, const QString& rateText, int postingUnit,
                         int roundingCode);
};
