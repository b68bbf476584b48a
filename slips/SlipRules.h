#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/SlipCodes.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAoutcome.h"
#include "slips/SlipDocument.h"

// The rules of a slip that need no window, over the document: the dates derived
// from a partner's terms, a line's amount, the tax and profit of the lines and the slip's totals by posting
// unit and rounding code, and the check before saving. Every function is pure; a
// rule that cannot apply answers an invalid date or leaves its input as it was.
class SlipRules {
public:
    // The billing (closing) date of a slip dated `date`: the closing day (1..27 a
    // day, 28 or more the month's last day) that the date falls into. A closing day
    // below 1 derives nothing.
    static QDate billingDate(const QDate& date, int closingDay);
    // The collection (payment) date: day `day` (28 or more the last day) of the month
    // `monthOffset` months after the billing month. A day below 1 derives nothing.
    static QDate collectionDate(const QDate& billingDate, int monthOffset, int day);
    // A typed slip date as "yyyy-MM-dd" (a month-day takes this year) where a blank one
    // is `today`; a text that is no date comes back as typed, to be put right by the user.
    static QString dateOrToday(const QString& typed, const QDate& today);

    // Unit price times quantity rounded to whole yen by the rounding code.
    static QUBRAcurrency lineAmount(QUBRAcurrency unitPrice, QUBRAcurrency quantity, RoundingCode rounding);

    // An exact amount rounded half away from zero to `places` decimals (0..4).
    static QUBRAcurrency rounded(QUBRAcurrency value, int places);

    struct Totals {
        QUBRAcurrency goods;   // the line amounts
        qint64 tax = 0;        // whole yen
        bool taxShown = true;  // false for the posting units without a slip tax
        QUBRAcurrency total;   // goods and tax
        QUBRAcurrency profit;  // the lines' profits, not rounded
    };

    // Works out every line's profit (amount less unit cost times quantity, two
    // decimals), taxable amount (the amount of an added-tax line, whole yen) and tax
    // (whole yen by the rounding code, whatever the posting unit), and the slip's
    // tax by posting unit: per line the lines' taxes, per slip once on the taxable
    // amount, otherwise none. `rate` is a fraction (0.10).
    static Totals computeLines(QVector<DMSTmeisai>& lines, QUBRAcurrency rate, PostingUnit unit,
                               RoundingCode rounding);

    // computeLines over the document's lines with its header's rate, posting unit
    // and rounding, then the header's totals as its kind stores them: sales and
    // purchases the goods, tax and total in whole yen; receipts and payments the
    // total in price1 and price3 and no tax; the earlier stages the goods in whole
    // yen. The gross profit (whole yen) for every kind that keeps one; the lines of a
    // kind that keeps none carry no profit either. Where the kind cuts its lines' profit
    // to whole yen, the slip's profit is the sum of the cut ones. A kind that does not work
    // its lines out keeps them as they are: the goods are their sum, the profit 0.
    static Totals applyTotals(SlipDocument& doc);

    // A line of a register sale, after applyTotals: a line of added tax carries the tax
    // base and tax of one unit at the product's list price, rounded by the customer's
    // code, whatever its quantity and price; any other line neither. What computeLines
    // worked out from the amount is replaced. `rate` is a fraction (0.05).
    static void applyRegisterLineTax(DMSTmeisai& line, QUBRAcurrency listPrice, QUBRAcurrency rate,
                                     RoundingCode rounding);
    // A register discount as a slip line: one unit of its amount (normally negative).
    static void makeRegisterDiscountLine(DMSTmeisai& line, QUBRAcurrency amount);
    // A register sale's profit: each line's amount less its cost, rounded to whole yen
    // (halves away from zero), and the slip's the sum of those whole amounts.
    static void applyRegisterProfit(SlipDocument& doc);

    // Whether every figure of the document fits what a slip holds (SlipFigures), after
    // applyTotals: each line's price, quantity, cost, cost times quantity, amount, tax and
    // profit, the running sums of the lines' amounts, taxes and profits, and the header's
    // totals; a refusal with the word for the user when one does not.
    static QUBRAresult checkFigures(const SlipDocument& doc);

    // Whether the document can be saved as it is: its figures fit (checkFigures), a partner chosen, and each
    // date the kind keeps typed, valid, from 2000 on and in order (slip date <= billing date <= collection
    // date); a refusal saying what is wrong, for the user, when it cannot.
    static QUBRAresult check(const SlipDocument& doc);
    // What no slip is saved without, even by a kind that keeps an incomplete one flagged:
    // figures that fit, its first date, and no date field holding a day the calendar lacks. `typed` are the
    // texts of the kind's date fields, first to third (a blank later date is the kind's
    // business). The refusal names the date, for the user.
    static QUBRAresult checkDates(const SlipDocument& doc, const QStringList& typed);
};
