#include "stats/ProductTable.h"

#include "data/MSTprintTEMP.h"
#include "data/SlipSums.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAmonthColumns.h"

bool ProductTable::hasFigures(const QUBRAresultTable& months, int row, int monthCount) {
    for (int k = 1; k <= monthCount; ++k)
        for (QStringView value : {u"price", u"profit", u"count"}) {
            const int c = months.columnIndex(QUBRAmonthColumns::columnName(value, k));
            if (c >= 0 && months.amount(months.row(row), c) != QUBRAcurrency()) return true;
        }
    return false;
}

QUBRAresult ProductTable::calculate(const ProductTable& choice, ProductTable& out) {
    const QUBRAmonthColumns span(choice.firstYM, choice.months);
    SlipSums sums =
        SlipSums::productMonths([](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }, span);
    sums.orderBy(u"TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.U_CODE");
    if (choice.category > 0) sums.whereMaster(u"TBLprod.PcatU_CODE=?", {choice.category});

    // The sums are read before the scratch table is locked, and under no lock.
    bool ok = false;
    const QUBRAresultTable grouped = sums.monthTable(&ok);
    if (!ok) return QUBRAresult::failure(sums.statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    QUBRAresultTable kept(grouped.columns());
    for (int r = 0; r < grouped.rowCount(); ++r)
        if (choice.allProducts || hasFigures(grouped, r, choice.months)) kept.appendRow(grouped.row(r));

    MSTprintTEMP scratch;
    if (const QUBRAresult done = scratch.run(kept, order(choice.sort, choice.months)); done.failed()) return done;
    ProductTable t;
    static_cast<CategoryTable&>(t) = fromScratch(scratch.dat, choice.firstYM, choice.months, choice.sort);
    t.category = choice.category;
    t.categoryName = choice.categoryName;
    t.allProducts = choice.allProducts;
    for (int i = 0; i < scratch.dat.size(); ++i) {
        t.lines[i].name = scratch.dat[i].prodNAME;
        t.categories << scratch.dat[i].prodCatNAME;
    }
    out = t;
    return {};
}
