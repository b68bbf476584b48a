#pragma once

#include "lib/QUBRAquery.h"

// The queries of the transfer dialogs, which take lines of open slips of the preceding
// stage into the slip being written: the open, valid slips of the source kind, the
// lines of one of them, and (purchase side) every line of every such slip at once.
class SlipTransferQuery {
public:
    // The source slip kind for a target kind; 99 (no slip) for any other.
    static int sourceKind(int targetKind);
    // Lines taken across the sides of the business (an order into a purchase order) are
    // priced at their cost, the others at their unit price.
    static bool pricedAtCost(int targetKind);

    // The open, valid slips of the kind before `targetKind`, newest first, with a tick
    // column "完" to close them.
    static const QUBRAquery& slipsQuery();
    static QUBRAstatement slipsStatement(int targetKind);
    static QUBRAresultTable slips(int targetKind);

    // The lines of one slip with a tick column "適"; for a purchase order (target 3) the
    // price is the cost and the amount cost × quantity.
    static const QUBRAquery& slipLinesQuery();
    static QUBRAresultTable slipLines(int slipU_CODE, int targetKind);

    // Every line of the open, valid slips of the kind before `targetKind`, with the
    // supplier on the line, the slip's date, number and party, and the ticks "適" and "完".
    static const QUBRAquery& linesQuery();
    static QUBRAstatement linesStatement(int targetKind);
    static QUBRAresultTable lines(int targetKind);
};
