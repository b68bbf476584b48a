/*
 * Turns a category and a search text into the rows of two product grids. query() holds the
 * columns, statement() joins their select list and the filter() text into SQL with its values, and
 * read() fills in cells the database does not supply. run() first asks filter() whether anything
 * narrows the products and returns an empty table if nothing does.
 */
#include "masters/ProdGridQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/ProdModelStop.h"
#include "masters/ProdPricing.h"

namespace {

using C = QUBRAcolumn;
using Grid = ProdGridQuery::Grid;
constexpr QStringView kPrice = u"###,###,##0.00;-###,###,##0.00";

// Both grids get their columns from one list, so that they stay in step. edited() makes a column
// editable in the product grid alone; the stock column is the reverse, editable in the stock grid
// alone.
QVector<QUBRAcolumn> columns(Grid grid, bool stopped) {
    const bool products = grid == Grid::Products;
    auto edited = [products](C c) { return products ? c.editing() : c; };
    C stock = C::shown(u"stock", u"開始在庫数")
                  .from(products ? u"TBLprod.ZAIKOstartNum" : u"TBLmotoPfirst.no")
                  .amount(u"###,###,##0;-###,###,##0.00")
                  .wide(products ? u"0" : u"50");
    C retired = products
                    ? C::shown(u"FLGretire", u"廃番").from(u"TBLprod.FLGretire").flag().aligned(2).wide(u"40")
                    : C::shown(u"retiredWord", u"廃番").aligned(2).wide(u"40");
    if (stopped) retired.heading = QStringLiteral("取停");
    QVector<QUBRAcolumn> c = {
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"category", u"分類")
            .from(u"TBLcatProd.name")
            .wide(u"0")
            .tagged({QStringLiteral("PcatU_CODE")}),
        edited(C::shown(u"NoInPCAT", u"番号")
                   .from(u"TBLprod.NoInPCAT")
                   .whole(u"######0;-######0;0")
                   .wide(u"40")),
        edited(C::shown(u"kataban", u"型番").from(u"TBLprod.kataban").wide(u"110")),
        edited(C::shown(u"name", u"品名").from(u"TBLprod.name").wide(u"200")),
        edited(C::shown(u"Uprice1", u"定価").from(u"TBLprod.Uprice1").amount(kPrice).wide(u"95")),
        edited(C::shown(u"Uprice2", u"売価").from(u"TBLprod.Uprice2").amount(kPrice).wide(u"95")),
        C::shown(u"discount", u"(%)").aligned(3).wide(u"50"),
        edited(C::shown(u"Sprice", u"原価").from(u"TBLprod.Sprice").amount(kPrice).wide(u"95")),
        products ? stock : stock.editing(),
        edited(C::shown(u"shortName", u"略称").from(u"TBLprod.shortName").wide(u"120")),
        retired,
        edited(C::shown(u"memo", u"備考").from(u"TBLprod.memo").wide(u"120")),
        C::carried(u"PcatU_CODE").from(u"TBLprod.PcatU_CODE").whole(),
    };
    // The stock grid's word column has no source; read() fills it from this carried flag. The
    // product grid already has FLGretire among its shown columns.
    if (!products) c.append(C::carried(u"FLGretire").from(u"TBLprod.FLGretire").flag());
    for (QUBRAcolumn& col : c) col.sortable = false;  // rows stay in the query's order
    return c;
}

}  // namespace

QString ProdGridQuery::retiredWord() {
    return ProdModelStop::byModel() ? QStringLiteral("停止") : QStringLiteral("廃番");
}

const QUBRAquery& ProdGridQuery::query(Grid grid) {
    // The retired column is headed as the edition words the flag.
    static const QUBRAquery queries[2][2] = {
        {QUBRAquery(columns(Grid::Products, false)), QUBRAquery(columns(Grid::Stock, false))},
        {QUBRAquery(columns(Grid::Products, true)), QUBRAquery(columns(Grid::Stock, true))}};
    // The first index is the wording, the second the grid: with byModel() true, the stock grid
    // takes queries[1][1]. All four are built on the first call, while byModel() is asked on each
    // call.
    return queries[ProdModelStop::byModel()][grid == Grid::Stock];
}

QString ProdGridQuery::filter(int categoryU_CODE, const QString& searchText, QVariantList& values) {
    // The search condition comes first in the text and in values, and the category follows in
    // both. Placeholders are matched by position, so a new condition must add its text and its
    // value at the same place.
    QString where = QUBRAlikeSearch(QStringLiteral("TBLprod.X_searchStr"), searchText, values);
    if (categoryU_CODE > 0) {
        if (!where.isEmpty()) where += QStringLiteral(" and ");
        where += QStringLiteral("(TBLprod.PcatU_CODE=?)");
        values << categoryU_CODE;
    }
    return where;
}

QUBRAstatement ProdGridQuery::statement(Grid grid, int categoryU_CODE, const QString& searchText,
                                        int shitenU_CODE) {
    QVariantList values;
    QString sql =
        QStringLiteral("select ") + query(grid).selectList() +
        QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE");
    if (grid == Grid::Stock) {
        // The branch is tested in the join and not in the where part, so a product with no opening
        // stock row at the branch still gets a line. Its placeholder stands before those of the
        // filter, hence its value is appended before filter() runs.
        sql += QStringLiteral(
            " left join TBLmotoPfirst on TBLprod.U_CODE=TBLmotoPfirst.prodU_CODE and "
            "TBLmotoPfirst.shitenU_CODE=?");
        values << shitenU_CODE;
    }
    const QString where = filter(categoryU_CODE, searchText, values);
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    sql += QStringLiteral(" order by TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.yomikana,TBLprod.U_CODE");
    // A product with several stock rows at the branch appears once for each; the row code fixes
    // their order.
    if (grid == Grid::Stock) sql += QStringLiteral(",TBLmotoPfirst.U_CODE");
    return {sql, values};
}

QUBRAresultTable ProdGridQuery::read(Grid grid, const QUBRArecordSet& rs) {
    const QUBRAquery& q = query(grid);
    const int list = q.column(u"Uprice1"), sell = q.column(u"Uprice2"), discount = q.column(u"discount");
    const bool products = grid == Grid::Products;
    const QString suffix = products ? QStringLiteral(" %OFF") : QStringLiteral(" % OFF");
    const int word = products ? -1 : q.column(u"retiredWord");
    const int flag = q.column(u"FLGretire");
    const QString retired = retiredWord();
    return q.read(rs, [=](QUBRAresultRow& r) {
        r[discount] = ProdPricing::discountAtLoad(r[list].value<QUBRAcurrency>(),
                                                  r[sell].value<QUBRAcurrency>(), suffix);
        if (word >= 0) r[word] = r[flag].toBool() ? retired : QStringLiteral(" ");
    });
}

QUBRAresultTable ProdGridQuery::run(Grid grid, int categoryU_CODE, const QString& searchText,
                                    int shitenU_CODE) {
    QVariantList probe;
    // The values gathered here are dropped; statement() calls filter() again to collect its own in
    // the right order.
    if (filter(categoryU_CODE, searchText, probe).isEmpty()) return query(grid).empty();
    return read(grid, statement(grid, categoryU_CODE, searchText, shitenU_CODE).select());
}
