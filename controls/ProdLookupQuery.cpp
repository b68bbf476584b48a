#include "controls/ProdLookupQuery.h"

#include <QHash>
#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
// "###" writes no digit before the point.
constexpr QStringView kWhole = u"###,###,###;-###,###,###;0";
constexpr QStringView kTwoDecimals = u"###,###,###.00;-###,###,###.00;0.00";

C price(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(kWhole).wide(u"90");
}

const QUBRAquery& lookUp() {
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().wide(u"0").unsorted(),
            C::shown(u"name", u"商品名").from(u"name"),
            price(u"Uprice1", u"定価").from(u"Uprice1"),
            price(u"price", u"売価").missing(u"-----"),
            price(u"Sprice", u"仕入").from(u"Sprice"),
            C::carried(u"Uprice2").from(u"Uprice2").amount(kWhole),
            C::carried(u"FLGretire").from(u"FLGretire").flag(),
            C::carried(u"ownPrice").amount(kWhole).missing(u"-----"),
        });
        // Half-width without blanks, the retired ones marked.
        const int name = q.column(u"name"), retired = q.column(u"FLGretire");
        q.computing(u"name", [=](const QUBRAresultRow& r) {
            return QVariant((r[retired].toBool() ? ProdLookupQuery::retiredMark() : QString()) +
                            QUBRAtrimAll(QUBRAzenToHan(r[name].toString())));
        });
        return q;
    }();
    return q;
}

// The customer's own price of each product: the first row of each product in the
// read's order, the newest of a doubled pair. Read apart from the products and matched
// here: a price sub-select per product left the server's plan to its statistics, and
// some made it read every price row of the customer for each product.
QHash<qint64, QVariant> ownPrices(int custU_CODE) {
    QHash<qint64, QVariant> prices;
    const QUBRArecordSet rs = ProdLookupQuery::ownPricesStatement(custU_CODE).select();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto& row = rs.row(i);
        const qint64 product = QUBRAfield(row[0], rs.localFile()).IntegerValue();
        if (prices.contains(product)) continue;
        prices.insert(product, row[1].isNull()
                                   ? QVariant()
                                   : QUBRAquery::typed(QUBRAvalueKind::Amount, row[1], rs.localFile()));
    }
    return prices;
}

}  // namespace

const QUBRAquery& ProdLookupQuery::query() {
    return lookUp();
}

namespace {

// The products a search text finds, as the condition of a select from TBLprod (none: all).
QString foundBy(const QString& searchText, QVariantList& values) {
    const QString found = QUBRAlikeSearch(QStringLiteral("X_searchStr"), searchText, values);
    return found.isEmpty() ? QString() : QStringLiteral(" where ") + found;
}

}  // namespace

QUBRAstatement ProdLookupQuery::statement(const QString& searchText) {
    QVariantList values;
    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from TBLprod") +
                  foundBy(searchText, values);
    sql += QStringLiteral(" order by FLGretire,X_longProdNum,yomikana,name,U_CODE");
    return {sql, values};
}

bool ProdLookupQuery::findsAny(const QString& searchText) {
    QVariantList values;
    const QString sql =
        QStringLiteral("select U_CODE from TBLprod") + foundBy(searchText, values) + QStringLiteral(" limit 1");
    return QUBRA_SYS_DBsqlSelectP(sql, values).RecordCount() > 0;
}

QUBRAstatement ProdLookupQuery::ownPricesStatement(int custU_CODE) {
    // Descending on every column of the customer's index: read backwards along it.
    return {QStringLiteral("select U_CODEp,price from TBLprice where (U_CODEc=?) order by U_CODEp desc,"
                           "DATEmodify desc,U_CODE desc"),
            {custU_CODE}};
}

QUBRAresultTable ProdLookupQuery::run(const QString& searchText, int custU_CODE) {
    // The customer's pattern and rate are the same for every row: read once.
    int pattern = 1;
    QUBRAcurrency ratio;
    if (custU_CODE >= 1) {
        const QUBRArecordSet c = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,URpricePat,URpriceRatio from TBLcust where U_CODE=?"),
            {custU_CODE});
        if (c.RecordCount() > 0) {
            pattern = int(c.IdxField(2).IntegerValue());
            ratio = QUBRAcurrency::fromDouble(c.IdxField(3).DoubleValue());
        }
    }
    const QUBRAquery& q = query();
    const QHash<qint64, QVariant> own = pattern == 0 ? ownPrices(custU_CODE) : QHash<qint64, QVariant>();

    const int shown = q.column(u"price"), list = q.column(u"Uprice1"), selling = q.column(u"Uprice2"),
              ownPrice = q.column(u"ownPrice"), code = q.column(u"U_CODE");
    QUBRAresultTable table = q.run(statement(searchText), [&](QUBRAresultRow& r) {
        r[ownPrice] = own.value(r[code].toLongLong());
        if (pattern == 0)
            r[shown] = r[ownPrice];
        else if (pattern == 2)
            r[shown] = QVariant::fromValue(r[list].value<QUBRAcurrency>() * ratio);
        else
            r[shown] = r[selling];
    });
    for (const int c : {list, shown, q.column(u"Sprice")}) {
        for (const QUBRAresultRow& r : table.rows()) {
            if (!r[c].isNull() && r[c].value<QUBRAcurrency>().units() % QUBRAcurrency::kScale != 0) {
                table.column(c).pattern = kTwoDecimals.toString();
                break;
            }
        }
    }
    return table;
}

namespace {
bool& stopped() {
    static bool on = false;
    return on;
}
}  // namespace

bool ProdLookupQuery::retiredAsStopped() {
    return stopped();
}

void ProdLookupQuery::setRetiredAsStopped(bool on) {
    stopped() = on;
}

QString ProdLookupQuery::retiredMark() {
    return stopped() ? QStringLiteral("【停】") : QStringLiteral("【廃】");
}
