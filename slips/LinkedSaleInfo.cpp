/*
 * Builds a text from two selects on TBLhead: the receipts tied to a sales slip, then the slip's
 * own billed amount. The receipts are read first because their sum is needed for the open balance.
 */
#include "slips/LinkedSaleInfo.h"

#include <cmath>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

QString yen(qint64 amount) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(amount), QUBRAformat::kWhole);
}

}  // namespace

QString LinkedSaleInfo::text(qint32 saleU_CODE) {
    if (saleU_CODE < 1) return {};
    const QUBRArecordSet receipts = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select date1,price3,X_Dno from TBLhead where (uniqueIPu_CODE=?) and (Dcat=?) "
                       "order by date1,X_Dno,U_CODE"),
        {saleU_CODE, 5});
    QString list;
    qint64 received = 0;
    for (int i = 0; i < receipts.RecordCount(); ++i) {
        const auto f = [&](int c) { return QUBRAfield(receipts.row(i)[c], receipts.localFile()); };
        // Each receipt is rounded before it is added, so the total equals the sum of the lines
        // shown: 100.5 twice gives 101 + 101 = 202.
        const qint64 amount = std::llround(f(1).DoubleValue());
        received += amount;
        list += f(0).DateXvalue().left(10) + QStringLiteral("【") + f(2).UTF8value() +
                QStringLiteral("】￥") + yen(amount) + QStringLiteral(" \n");
    }
    list = list.isEmpty() ? QStringLiteral("----- 入金は一件もありません")
                          : QStringLiteral("-----（入金伝票一覧）----\n") + list;
    const QUBRArecordSet sale =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select price3 from TBLhead where (U_CODE=?)"), {saleU_CODE});
    QString billed = QStringLiteral("-"), open = QStringLiteral("-");
    if (sale.RecordCount() == 1) {
        const qint64 b = std::llround(sale.IdxField(1).DoubleValue());
        billed = yen(b);
        // Receipts above the billed amount give a negative balance: 1000 billed and 1200 received
        // leave -200.
        open = yen(b - received);
    }
    return QStringLiteral("【請求金額】￥") + billed + QStringLiteral("【入金合計】￥") + yen(received) +
           QStringLiteral("【請求残高】￥") + open + u'\n' + list;
}
