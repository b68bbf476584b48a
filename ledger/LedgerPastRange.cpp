/*
 * Builds the refusal text for a ledger whose figure is too large, looking up names in the master
 * tables and falling back to the bare code when no single row is found. Both entry points join the
 * subject and the month, stock adding the branch, and hand them to one helper that appends the
 * limit.
 */
#include "ledger/LedgerPastRange.h"

#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/MotoPrebuild.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAoutcome.h"

namespace {

// "の 2009/05" of a month key, nothing without one.
QString monthOf(qint64 monthKey) {
    // Keys below 100001 (year 1000, month 1) count as no month; 200905 splits into 2009 and 5,
    // padded to 05.
    if (monthKey < 100001) return QString();
    return QStringLiteral("の %1/%2").arg(monthKey / 100).arg(monthKey % 100, 2, 10, QChar(u'0'));
}

// "（本店）" of a branch, nothing without one.
QString branchOf(qint64 shitenU_CODE) {
    if (shitenU_CODE < 1) return QString();
    MSTshiten branch;
    branch.searchOfKey(qint32(shitenU_CODE), QStringLiteral("U_CODE,name"));
    // A branch code that finds no single row is left out of the text, not shown as a number.
    return branch.recordCount == 1 ? QStringLiteral("（") + branch.dat[0].Name + QStringLiteral("）")
                                   : QString();
}

QUBRAresult refusal(const QString& which, const QString& where, qint64 largest) {
    return QUBRArefusal(which + where + QStringLiteral("：") + LedgerRowWriter::pastRangeWord(largest));
}

}  // namespace

namespace LedgerPastRange {

QUBRAresult stock(qint32 prodU_CODE, qint64 monthKey, qint64 shitenU_CODE) {
    MSTprod prod;
    prod.searchOfKey(prodU_CODE, QStringLiteral("U_CODE,name,kataban"));
    QString which = QStringLiteral("商品コード %1").arg(prodU_CODE);
    if (prod.recordCount == 1) {
        which = QStringLiteral("商品「") + prod.dat[0].Name + u'」';
        if (!prod.dat[0].kataban.trimmed().isEmpty())
            which += QStringLiteral("（型番 ") + prod.dat[0].kataban.trimmed() + u'）';
    }
    // Stock quotes its own limit here, while accounts quote the currency's.
    return refusal(which, monthOf(monthKey) + branchOf(shitenU_CODE), MotoPrebuild::kLargestFigure);
}

QUBRAresult accounts(qint32 custU_CODE, qint64 monthKey) {
    MSTcust cust;
    cust.searchOfKey(custU_CODE, QStringLiteral("U_CODE,name"));
    const QString which = cust.recordCount == 1 ? QStringLiteral("取引先「") + cust.dat[0].name + u'」'
                                                : QStringLiteral("取引先コード %1").arg(custU_CODE);
    return refusal(which, monthOf(monthKey), QUBRAcurrency::kLargestWhole);
}

}  // namespace LedgerPastRange
