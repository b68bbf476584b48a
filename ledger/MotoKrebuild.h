#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "ledger/LedgerMonth.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// The accounts ledger (TBLmotoK) of one customer or supplier rebuilt from its
// sales, receipt, purchase and payment slips. Everything runs on the calling
// thread's connection, the tax-rate look-up included, so a worker thread shares
// no table object with the windows. Each step returns its first failure; the
// caller then puts the customer's mark back.
class MotoKrebuild {
public:
    // The twelve movements of a month, in the order UD receipts, sales, tax; UM
    // the same; SD payments, purchases, tax; SM the same.
    using MonthSums = std::array<qint64, 12>;

    explicit MotoKrebuild(LedgerStop stop = {}) : stop_(std::move(stop)) {}

    // The whole ledger of the customer; the movements are summed afresh from
    // `targetYM` on, the balances always roll from the opening balances.
    QUBRAresult calcMotoK(qint32 custU_CODE, qint32 targetYM);
    // Several customers (distinct codes) in one unit: the customers a pass holds.
    QUBRAresult calcMotoK(const QList<LedgerItem>& items);
    // A customer without ledger slips: one row of the current month with the
    // opening balances, or none when they are all 0.
    QUBRAresult calcMotoK01(qint32 custU_CODE);

    // The per-billing tax of a month: base times rate, rounded once. The row keeps
    // the tax posting unit code in UtaxCalc/StaxCalc and it is used here as the
    // rounding code: 1 floor, 2 ceiling (toward minus and plus infinity, unlike the
    // slip rounding), anything else halves away from zero.
    static qint64 perBillingTax(QUBRAcurrency base, double rate, qint32 code);
    // The rate of the latest tax period that starts on or before the day.
    static std::optional<double> taxRateOn(const QString& day);

private:
    struct Batch;
    // The customers' reads made together, then each customer's ledger in turn.
    QUBRAresult rebuildBatch(const QList<LedgerItem>& items);
    // The months of a customer with slips, from the batch's reads.
    QUBRAresult calcMotoK02(Batch& batch, const LedgerItem& item);
    QUBRAresult deleteSurplusRows(qint32 custU_CODE);
    LedgerStop stop_;
};
