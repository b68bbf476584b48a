#pragma once

#include <QDate>

#include "data/SlipSums.h"
#include "lib/QUBRAquery.h"

// One month's receipts and payments per money category, and the lines behind one
// category. Every category is listed, in code order, also without lines in the month;
// the month runs from its first day 00:00:00 to its last day 23:59:59 by the slip's
// date. The sums are read in one grouped pass over the month's receipt and payment
// lines (SlipSums), and the print reads the same statement as the list.
class MoneyCategorySums {
public:
    enum Column { Code, Name, Receipts, Payments };
    enum LineColumn { SlipCode, Day, SlipNo, Partner, Amount };

    // The first day of a month key (year × 100 + month); a month part outside 1 .. 12
    // is taken as 1 or 12, as typed dates are.
    static QDate monthStart(int monthKey);

    static SlipSums sums(int monthKey);
    static QUBRAstatement statement(int monthKey) { return sums(monthKey).statement(); }
    // The categories with their two sums; `ok` false when the select failed.
    static QUBRAresultTable run(int monthKey, bool* ok = nullptr);
    // The column totals of a run.
    static QUBRAcurrency receipts(const QUBRAresultTable& t) { return t.sum(Receipts); }
    static QUBRAcurrency payments(const QUBRAresultTable& t) { return t.sum(Payments); }

    // The receipt (true) or payment lines of a category in the month, by the slip's date,
    // number, the line's place and its key.
    static const QUBRAquery& lineQuery();
    static QUBRAstatement lineStatement(int monthKey, int category, bool receipts);
    static QUBRAresultTable lines(int monthKey, int category, bool receipts);
};
