#pragma once

#include "lib/QUBRAquery.h"

// One product's sales, purchase and transfer lines of a month at one branch (the slip
// header's branch, as the stock ledger counts it), so that without transfers they add
// up to the month's receipts and issues: by slip date, number, slip and line. The
// date, number and kind are shown only where they change from the line above; a
// purchase's quantity stands under 入数, a sale's under 出数, each rounded to whole
// pieces; a transfer, which the ledger does not count, shows neither. Each row carries
// its slip's code (the tag of its first cell).
class ProdMovementQuery {
public:
    static const QUBRAquery& query();
    // `targetYM` outside the calendar is held to January 1 .. December 9999.
    static QUBRAstatement statement(qint32 prodU_CODE, qint32 targetYM, qint32 shitenU_CODE);
    static QUBRAresultTable run(qint32 prodU_CODE, qint32 targetYM, qint32 shitenU_CODE);
    // The label of a slip kind: 売上, 仕入, 転送.
    static QString kindLabel(qint64 dcat);
};
