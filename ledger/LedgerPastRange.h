#pragma once

#include <QString>
#include <QtGlobal>

#include "lib/QUBRAresult.h"

// Which ledger a rebuild was refused for, and at which month: a month's figure would pass
// what a month row holds (LedgerRowWriter::pastRangeWord). The refusal's word names the
// product or counterpart and the month, so that the log and the windows waiting on the
// ledger can say what holds it; the ledger cannot be rebuilt until those figures change.
namespace LedgerPastRange {

// The stock ledger of `prodU_CODE` at the month `monthKey` (yyyymm) of the branch
// `shitenU_CODE` (0 for none known):
// "商品「ドリル」（型番 DR-1）の 2009/05（本店）：元帳の数字が桁あふれになります（2,147,483,647 まで）。…"
QUBRAresult stock(qint32 prodU_CODE, qint64 monthKey, qint64 shitenU_CODE = 0);
// The accounts ledger of the customer or supplier `custU_CODE`, past the currency's range.
QUBRAresult accounts(qint32 custU_CODE, qint64 monthKey);

}  // namespace LedgerPastRange
