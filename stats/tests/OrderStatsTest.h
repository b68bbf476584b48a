#pragma once

#include "stats/tests/MoneyStatsTest.h"
#include "testsupport/ResultAssertions.h"

// The money statistics' company with orders received and the sales and purchase lines
// booked against them; the clock stands at 2008-03-15 09:00.
class OrderStatsTest : public MoneyStatsTest {
protected:
    // An order received dated `at`; `closed` none leaves its closing never set.
    int order(const QDateTime& at, std::optional<bool> closed, const QString& cust1 = QStringLiteral("A社"),
              qint64 price = 0, qint64 profit = 0) {
        DMSThead h;
        h.Dcat = 2;
        h.date1 = at;
        h.cust1Name = cust1;
        h.kenmei = QStringLiteral("件");
        h.price1 = QUBRAcurrency::fromWhole(price);
        h.X_profit = QUBRAcurrency::fromWhole(profit);
        h.FLGtimeOut = closed.value_or(false);
        const int head = insertedKey(app_->MSThead->insertRecord(h));
        if (!closed)
            requireDone(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("update TBLhead set FLGtimeOut=null where U_CODE=?"), {head}));
        return head;
    }
    // A line of kind `kind` in slip `slip` dated `at`, booked against `against`.
    int booked(int against, int kind, int slip, const QDateTime& at, qint64 amount, int prod = 1,
               const QString& name = QStringLiteral("品")) {
        DMSTmeisai m;
        m.U_U_CODE = slip;
        m.X_Dcat = kind;
        m.X_Ddate = at;
        m.prodU_CODE = prod;
        m.prodName = name;
        m.prodPrice = QUBRAcurrency::fromWhole(amount);
        m.preStageU_CODE = against;
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }
    int headOf(int kind, const QDateTime& at, const QString& cust1 = QStringLiteral("A社")) {
        DMSThead h;
        h.Dcat = kind;
        h.date1 = at;
        h.cust1Name = cust1;
        return insertedKey(app_->MSThead->insertRecord(h));
    }
};
