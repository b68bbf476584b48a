#pragma once

#include <QString>

#include <array>
#include <optional>

#include "ledger/LedgerMonth.h"
#include "ledger/MotoKrebuild.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdb.h"

// The month figures of one ledger row by the plain correlated statements, one customer,
// product and month at a time: slow, and independent of the grouped statements the
// rebuilds run, so the tests hold the rebuilds' rows against them.
namespace LedgerOracle {

inline qint64 whole(const QUBRArecordSet& rs, int column) {
    return rs.RecordCount() ? qRound64(rs.IdxField(column).DoubleValue()) : 0;
}

// The twelve movements of a customer's month, in the order of MotoKrebuild::MonthSums;
// the codes are the month row's UtaxCalc/StaxCalc.
inline std::optional<MotoKrebuild::MonthSums> accountsMonth(qint32 cust, qint32 month, qint32 uTaxCode,
                                                            qint32 sTaxCode) {
    const QString from = LedgerMonth::firstDay(month);
    const QString to = LedgerMonth::nextFirstDay(month);
    const std::optional<double> rate = MotoKrebuild::taxRateOn(from);
    if (!rate) return std::nullopt;
    MotoKrebuild::MonthSums sums{};
    struct Group {
        int money, goods;
        const char* date;
        qint32 code;
    };
    const Group groups[4] = {{5, 4, "date2", uTaxCode},
                             {5, 4, "date1", uTaxCode},
                             {7, 6, "date2", sTaxCode},
                             {7, 6, "date1", sTaxCode}};
    for (int g = 0; g < 4; ++g) {
        const Group& gr = groups[g];
        const QString window = QStringLiteral("(%1>=? and %1<?)").arg(QLatin1String(gr.date));
        const QUBRArecordSet head = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select sum(case when Dcat=? then price3 else 0 end),"
                           "sum(case when Dcat=? then price1 else 0 end),"
                           "sum(case when Dcat=? and taxRise<2 then price2 else 0 end) from TBLhead where "
                           "(Dcat=? or Dcat=?) and cust1U_CODE=? and ") +
                window,
            {gr.money, gr.goods, gr.goods, gr.money, gr.goods, cust, from, to});
        const QUBRArecordSet base = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select sum(TBLmeisai.X_prodPriceForTax) from TBLmeisai left join TBLhead on "
                "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.Dcat=? and TBLhead.cust1U_CODE=? and "
                "TBLhead.taxRise=2 and (TBLhead.%1>=? and TBLhead.%1<?)")
                .arg(QLatin1String(gr.date)),
            {gr.goods, cust, from, to});
        if (!head.ok() || !base.ok()) return std::nullopt;
        const QUBRAcurrency billed =
            base.RecordCount() ? QUBRAcurrency::fromDouble(base.IdxField(1).DoubleValue()) : QUBRAcurrency();
        sums[g * 3] = whole(head, 1);
        sums[g * 3 + 1] = whole(head, 2);
        sums[g * 3 + 2] = whole(head, 3) + MotoKrebuild::perBillingTax(billed, *rate, gr.code);
    }
    return sums;
}

// In (purchases) and out (sales) of a product at a branch in a month, by its slips' branch and date.
inline std::optional<std::pair<qint64, qint64>> stockMonth(qint32 prod, qint64 branch, qint32 month) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select sum(case when TBLhead.Dcat=6 then TBLmeisai.prodCount else 0 end),sum(case when "
            "TBLhead.Dcat=4 then TBLmeisai.prodCount else 0 end) from TBLmeisai left join TBLhead on "
            "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLmeisai.prodU_CODE=? and "
            "TBLhead.X_shitenU_CODE=? and (TBLhead.date1>=? and TBLhead.date1<?)"),
        {prod, branch, LedgerMonth::firstDay(month), LedgerMonth::nextFirstDay(month)});
    if (!rs.ok()) return std::nullopt;
    return std::pair{whole(rs, 1), whole(rs, 2)};
}
}  // namespace LedgerOracle
