/*
 * Collects what one ledger page needs into a plain value: names, month figures and movement lines,
 * all read for the same product, month and branch.
 */
#include "stock/ProdLedgerPage.h"

#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "lib/QUBRAformat.h"
#include "stock/ProdMovementQuery.h"

ProdLedgerPage ProdLedgerPage::load(qint32 prodU_CODE, qint32 shitenU_CODE, qint32 targetYM) {
    ProdLedgerPage p;
    p.prodU_CODE = prodU_CODE;
    p.shitenU_CODE = shitenU_CODE;
    p.targetYM = targetYM;
    // An unknown code leaves the name empty and the load goes on; the branch is treated alike.
    if (const std::optional<DMSTprod> prod = MSTprod().recordOf(prodU_CODE)) p.prodName = prod->Name;
    if (const std::optional<DMSTshiten> branch = MSTshiten().recordOf(shitenU_CODE))
        p.branchName = branch->Name;
    p.figures = StockMonthList::month(prodU_CODE, shitenU_CODE, targetYM);
    p.lines = ProdMovementQuery::run(prodU_CODE, targetYM, shitenU_CODE);
    return p;
}

QString ProdLedgerPage::monthText() const {
    // 202405 splits into 2024 and 5, padded to 05.
    return QString::number(targetYM / 100) + QStringLiteral(" 年 ") +
           QUBRAformat::number(QUBRAcurrency::fromWhole(targetYM % 100), u"00") + QStringLiteral(" 月");
}
