#pragma once

#include <QtGlobal>

#include <optional>

#include "ledger/MotoKgroup.h"
#include "ledger/MotoKmonthList.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// A hand correction of one month's carried-over balance in one column group of
// TBLmotoK. A blank entry, or one equal to the carried-over balance, withdraws it
// (flag off, amount 0); any other whole amount sets it. Either way the counterpart is
// marked for the ledger passes from the month's first day, and the passes are asked
// to catch up. An amount past what the currency holds is refused with refusalWord(),
// nothing written and nothing marked; check() refuses as well one with which the month or
// a later one would pass it.
class MotoKcorrection {
public:
    // `ledgerU_CODE` is the month's ledger row; `carried` its stored carried-over balance.
    [[nodiscard]] static QUBRAresult write(qint32 ledgerU_CODE, qint32 custU_CODE, int monthKey,
                                           MotoKgroup group, std::optional<qint64> entered,
                                           QUBRAcurrency carried);
    // Whether `entered` may stand as the carried-over balance of `months[row]` (newest
    // first, as the list shows them): refused with refusalWord() past the currency's range,
    // and with the ledger's word naming the month when that month or a later one, rolled
    // on as a rebuild rolls them, would pass it, so that no correction locks its ledger.
    [[nodiscard]] static QUBRAresult check(const QVector<MotoKmonthList::Row>& months, int row,
                                           qint32 custU_CODE, std::optional<qint64> entered);
    // The month (yyyymm) of the first of those months that would pass it; 0 when none.
    static qint64 firstPastRange(const QVector<MotoKmonthList::Row>& months, int row,
                                 std::optional<qint64> entered);
    static QString refusalWord();
    static QString notWholeWord();
    // True when the entry withdraws the correction.
    static bool withdraws(std::optional<qint64> entered, QUBRAcurrency carried);
};
