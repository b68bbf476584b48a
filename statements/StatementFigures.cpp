/*
 * Turns one ledger balance line into display text, seven amounts in a fixed order without
 * decimals, or an empty list when there is nothing to show.
 */
#include "statements/StatementFigures.h"

#include "data/MSTmotoK.h"
#include "lib/QUBRAformat.h"

QStringList StatementFigures::texts(qint32 custU_CODE, int targetYM, MotoKgroup mode) {
    if (custU_CODE < 1) return {};
    const MSTmotoK::BalanceLine b =
        MSTmotoK::balanceLine(custU_CODE, targetYM, mode.salesSide, mode.closingDayBasis);
    if (!b.present) return {};
    QStringList out;
    for (QUBRAcurrency v : {b.before, b.received, b.carried, b.sold, b.tax, b.total, b.finalBalance})
        out << QUBRAformat::number(v, QUBRAformat::kWhole);
    return out;
}
