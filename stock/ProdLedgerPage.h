#pragma once

#include <QString>

#include <optional>

#include "lib/QUBRAresultTable.h"
#include "stock/StockMonthList.h"

// What one product's ledger page shows for a month and branch: the product's and the
// branch's names, the month's five figures (none before the first ledger month) and
// the month's movement lines at that branch.
struct ProdLedgerPage {
    qint32 prodU_CODE = 0;
    qint32 shitenU_CODE = 0;
    qint32 targetYM = 0;
    QString prodName;
    QString branchName;
    std::optional<StockMonthList::Row> figures;
    QUBRAresultTable lines;

    static ProdLedgerPage load(qint32 prodU_CODE, qint32 shitenU_CODE, qint32 targetYM);
    // "2009 年 10 月"
    QString monthText() const;
};
