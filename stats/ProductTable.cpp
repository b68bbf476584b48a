#include "stats/ProductTable.h"

#include "data/MSTprintTEMP.h"
#include "data/SlipSums.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/ProductSums.h"

namespace {

// The columns of the months' figures in the grouped month rows (not the period's).
QVector<int> monthFigures(const QUBRAresultTable& months, int monthCount) {
    QVector<int> columns;
    for (int k = 1; k <= monthCount; ++k)
        for (QStringView value : {u"price", u"profit", u"count"})
            if (const int c = months.columnIndex(QUBRAmonthColumns::columnName(value, k)); c >= 0)
                columns << c;
    return columns;
}

// True when the row has a figure in one of those columns.
bool hasFigures(const QUBRAresultTable& months, int row, const QVector<int>& figures) {
    for (int c : figures)
        if (months.amount(months.row(row), c) != QUBRAcurrency()) return true;
    return false;
}

// Every cell cut to its whole part toward zero, as the monthly list shows a product's
// figures; the period cell from the month's exact sum, the totals the sums of the cut cells.
void cutToWhole(CategoryTable& t) {
    for (QVector<QUBRAcurrency>* v : {&t.total.sell, &t.total.profit, &t.total.count})
        v->fill(QUBRAcurrency());
    for (CategoryTable::Line& l : t.lines) {
        const QVector<QVector<QUBRAcurrency>*> cells = {&l.sell, &l.profit, &l.count};
        const QVector<QVector<QUBRAcurrency>*> totals = {&t.total.sell, &t.total.profit, &t.total.count};
        for (int k = 0; k < cells.size(); ++k)
            for (int j = 0; j < cells[k]->size(); ++j) {
                (*cells[k])[j] = ProductSums::toWhole((*cells[k])[j]);
                (*totals[k])[j] += (*cells[k])[j];
            }
    }
}

}  // namespace

QUBRAresult ProductTable::calculate(const ProductTable& choice, ProductTable& out) {
    const QUBRAmonthColumns span(choice.firstYM, choice.months);
    SlipSums sums =
        SlipSums::productMonths([](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }, span);
    sums.orderBy(u"TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.U_CODE");
    if (choice.category > 0) sums.whereMaster(u"TBLprod.PcatU_CODE=?", {choice.category});

    // The sums are read before the scratch table is locked, and under no lock.
    bool ok = false;
    const QUBRAresultTable grouped = sums.monthTable(&ok);
    if (!ok)
        return QUBRAresult::failure(sums.statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    const QVector<int> figures = monthFigures(grouped, choice.months);
    QUBRAresultTable kept(grouped.columns());
    kept.reserve(grouped.rowCount());
    for (int r = 0; r < grouped.rowCount(); ++r)
        if (choice.allProducts || hasFigures(grouped, r, figures)) kept.appendRow(grouped.row(r));

    MSTprintTEMP scratch;
    if (const QUBRAresult done = scratch.run(kept, order(choice.sort, choice.months)); done.failed())
        return done;
    ProductTable t;
    static_cast<CategoryTable&>(t) = fromScratch(scratch.dat, choice.firstYM, choice.months, choice.sort);
    cutToWhole(t);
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
