#pragma once

#include <QtGlobal>

#include <optional>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// A hand correction of one month's carried-over balance in one column group of
// TBLmotoK. A blank entry, or one equal to the carried-over balance, withdraws it
// (flag off, amount 0); any other whole amount sets it. Either way the counterpart is
// marked for the ledger passes from the month's first day, and the passes are asked
// to catch up. An amount past what the currency holds is refused with refusalWord(),
// nothing written and nothing marked.
class MotoKcorrection {
public:
    // `ledgerU_CODE` is the month's ledger row; `carried` its stored carried-over balance.
    [[nodiscard]] static QUBRAresult write(qint32 ledgerU_CODE, qint32 custU_CODE, int monthKey,
                                           MotoKgroup group, std::optional<qint64> entered,
                                           QUBRAcurrency carried);
    static QString refusalWord();
    // True when the entry withdraws the correction.
    static bool withdraws(std::optional<qint64> entered, QUBRAcurrency carried);
};
