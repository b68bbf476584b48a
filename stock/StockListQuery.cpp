#include "stock/StockListQuery.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include "controls/ProdLookupQuery.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kDash = u"-----";

// A ledger figure: shown whole, dashes for a product without any ledger month.
C figure(QStringView name, QStringView heading, QStringView width) {
    return C::shown(name, heading).whole(QUBRAformat::kWhole).wide(width).missing(kDash);
}

// The sum of a ledger column over the month's rows of the chosen branch, or of all.
QString branchSum(const QString& value, bool oneBranch) {
    return oneBranch ? QStringLiteral("sum(case when m.shitenU_CODE=? then ") + value +
                           QStringLiteral(" else 0 end)")
                     : QStringLiteral("sum(") + value + QStringLiteral(")");
}

}  // namespace

const QUBRAquery& StockListQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").aligned(3).unsorted(),
        C::shown(u"catName", u"分類").from(u"TBLcatProd.name").wide(u"90").unsorted(),
        C::shown(u"name", u"品名").wide(u"*").unsorted(),
        figure(u"before", u"前月残", u"80"),
        C::shown(u"mark", u" ").wide(u"30").aligned(2),
        figure(u"inNo", u"入数", u"80").counted(),
        figure(u"outNo", u"出数", u"80").counted(),
        figure(u"total", u"当月残", u"80"),
        C::shown(u"value", u"(棚卸金額)").amount(QUBRAformat::kWhole).wide(u"100").missing(kDash).counted(),
        C::carried(u"FLGretire").from(u"TBLprod.FLGretire").flag(),
        C::carried(u"prodName").from(u"TBLprod.name"),
        C::carried(u"Sprice").from(u"TBLprod.Sprice").amount(QUBRAformat::kWhole),
        C::carried(u"foundYM").from(u"S.ym").whole(),
        C::carried(u"sBefore").from(u"S.sBefore").whole(),
        C::carried(u"sRepaired").from(u"S.sRepaired").whole(),
        C::carried(u"sIn").from(u"S.sIn").whole(),
        C::carried(u"sOut").from(u"S.sOut").whole(),
        C::carried(u"sTotal").from(u"S.sTotal").whole(),
        C::carried(u"sRows").from(u"S.sRows").whole(),
        // The product's place in the list's order.
        C::carried(u"catNo").from(u"TBLcatProd.no").whole(),
        C::carried(u"noInCat").from(u"TBLprod.NoInPcat").whole(),
    });
    return q;
}

namespace {

// " in (1,2,3)" of the product codes.
QString inCodes(const QList<qint32>& codes) {
    QStringList numbers;
    numbers.reserve(codes.size());
    for (qint32 code : codes) numbers << QString::number(code);
    return QStringLiteral(" in (") + numbers.join(u',') + u')';
}

}  // namespace

QUBRAstatement StockListQuery::statement(const StockListChoice& choice, const QList<qint32>& codes) {
    const bool oneBranch = choice.shitenU_CODE > 0;
    QVariantList values;
    auto sum = [&](const QString& value) {
        if (oneBranch) values << choice.shitenU_CODE;
        return branchSum(value, oneBranch);
    };
    // The month of each product is its latest ledger month on or before the chosen one,
    // over all branches; the figures are that month's rows of the branch (or of all).
    // Its rows are found through the index of product and month; without that index the
    // engines read every product's rows of the month once per product.
    QString sql = QStringLiteral("select ") + query().selectList() +
                  QStringLiteral(
                      " from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                      " left join (select m.prodU_CODE,L.ym,") +
                  sum(QStringLiteral("m.beforeReal")) + QStringLiteral(" sBefore,");
    if (oneBranch) {
        values << choice.shitenU_CODE;
        sql += QStringLiteral(
            "sum(case when (m.FLGbeforeRepair is true) and m.shitenU_CODE=? then 1 else 0 end) sRepaired,");
    } else {
        sql += QStringLiteral("sum(case when m.FLGbeforeRepair is true then 1 else 0 end) sRepaired,");
    }
    sql += sum(QStringLiteral("m.inNo")) + QStringLiteral(" sIn,") + sum(QStringLiteral("m.outNo")) +
           QStringLiteral(" sOut,") + sum(QStringLiteral("m.total")) +
           QStringLiteral(
               " sTotal,count(m.U_CODE) sRows from TBLmotoP m join (select prodU_CODE,max(targetYM) ym from "
               "TBLmotoP where targetYM<=?");
    // Some products only: their ledger rows alone are read, through the product's index.
    if (!codes.isEmpty()) sql += QStringLiteral(" and prodU_CODE") + inCodes(codes);
    sql += QStringLiteral(
        " group by prodU_CODE) L on m.prodU_CODE=L.prodU_CODE and "
        "m.targetYM=L.ym group by m.prodU_CODE,L.ym) S on S.prodU_CODE=TBLprod.U_CODE");
    values << choice.targetYM;
    QStringList where;
    if (choice.catU_CODE > 0) {
        where << QStringLiteral("TBLprod.PcatU_CODE=?");
        values << choice.catU_CODE;
    }
    if (!codes.isEmpty()) where << QStringLiteral("TBLprod.U_CODE") + inCodes(codes);
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by TBLcatProd.no,TBLprod.NoInPcat,TBLprod.U_CODE");
    return {sql, values};
}

QUBRAstatement StockListQuery::exactMonthStatement(const StockListChoice& choice) {
    // The month's rows alone, grouped once per product through the index of the month;
    // a product without any has no group, so its month reads as none and shows dashes.
    QString sql = QStringLiteral("select ") + query().selectList() +
                  QStringLiteral(
                      " from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                      " left join (select TBLmotoP.prodU_CODE,TBLmotoP.targetYM ym,"
                      "sum(TBLmotoP.beforeReal) sBefore,"
                      "sum(case when TBLmotoP.FLGbeforeRepair is true then 1 else 0 end) sRepaired,"
                      "sum(TBLmotoP.inNo) sIn,sum(TBLmotoP.outNo) sOut,sum(TBLmotoP.total) sTotal,"
                      "count(TBLmotoP.U_CODE) sRows from TBLmotoP where TBLmotoP.targetYM=?");
    QVariantList values{choice.targetYM};
    if (choice.shitenU_CODE > 0) {
        sql += QStringLiteral(" and TBLmotoP.shitenU_CODE=?");
        values << choice.shitenU_CODE;
    }
    sql +=
        QStringLiteral(" group by TBLmotoP.prodU_CODE,TBLmotoP.targetYM) S on S.prodU_CODE=TBLprod.U_CODE");
    if (choice.catU_CODE > 0) {
        sql += QStringLiteral(" where TBLprod.PcatU_CODE=?");
        values << choice.catU_CODE;
    }
    sql += QStringLiteral(" order by TBLcatProd.no,TBLprod.NoInPcat,TBLprod.U_CODE");
    return {sql, values};
}

QUBRAresultTable StockListQuery::loadDataBKUP(const StockListChoice& choice, bool* ok) {
    const QUBRArecordSet rs = exactMonthStatement(choice).select();
    if (ok) *ok = rs.ok();
    return read(rs, choice, -1);
}

QUBRAresultTable StockListQuery::run(const StockListChoice& choice, bool* ok, const QList<qint32>& codes,
                                     const QSet<qint32>& held) {
    const QUBRArecordSet count = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLshiten"));
    const qint64 branches = count.RecordCount() > 0 ? count.IdxField(1).IntegerValue() : 0;
    const QUBRArecordSet rs = statement(choice, codes).select();
    if (ok) *ok = count.ok() && rs.ok();
    return read(rs, choice, branches, held);
}

std::optional<QUBRAresultTable> StockListQuery::readAgain(const QUBRAresultTable& table,
                                                          const StockListChoice& choice,
                                                          const QList<qint32>& codes) {
    if (codes.isEmpty()) return table;
    // Many products edited at once (a bulk update): one calculation reads them all.
    if (codes.size() > kReadAgainAtMost) return std::nullopt;
    bool ok = true;
    const QUBRAresultTable fresh = run(choice, &ok, codes);
    if (!ok) return std::nullopt;
    const QUBRAquery& q = query();
    static const int code = q.column(u"U_CODE"), catNo = q.column(u"catNo"), noInCat = q.column(u"noInCat");
    QHash<qint32, int> freshRow;
    for (int r = 0; r < fresh.rowCount(); ++r) freshRow.insert(qint32(fresh.value(r, code).toInt()), r);
    const QSet<qint32> wanted(codes.begin(), codes.end());
    QUBRAresultTable out(table.columns());
    out.reserve(table.rowCount());
    int replaced = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        const qint32 c = qint32(table.value(r, code).toInt());
        if (!wanted.contains(c)) {
            out.appendRow(table.row(r));
            continue;
        }
        const auto at = freshRow.constFind(c);
        // Gone from the list, or moved within its order: only a calculation places it.
        if (at == freshRow.cend() || fresh.value(*at, catNo) != table.value(r, catNo) ||
            fresh.value(*at, noInCat) != table.value(r, noInCat))
            return std::nullopt;
        out.appendRow(fresh.row(*at));
        ++replaced;
    }
    // One come into the list.
    if (replaced != fresh.rowCount()) return std::nullopt;
    return out;
}

QUBRAresultTable StockListQuery::read(const QUBRArecordSet& rs, const StockListChoice& choice,
                                      qint64 branches, const QSet<qint32>& held) {
    const QUBRAquery& q = query();
    static const int name = q.column(u"name"), before = q.column(u"before"), mark = q.column(u"mark"),
                     inNo = q.column(u"inNo"), outNo = q.column(u"outNo"), total = q.column(u"total"),
                     value = q.column(u"value"), retired = q.column(u"FLGretire"),
                     prodName = q.column(u"prodName"), price = q.column(u"Sprice"),
                     found = q.column(u"foundYM"), sBefore = q.column(u"sBefore"),
                     sRepaired = q.column(u"sRepaired"), sIn = q.column(u"sIn"), sOut = q.column(u"sOut"),
                     sTotal = q.column(u"sTotal"), sRows = q.column(u"sRows");
    // Retired products are marked as in the product list and look-ups.
    const QString retiredMark = ProdLookupQuery::retiredMark();
    const QUBRAresultTable read = q.read(rs, [&](QUBRAresultRow& row) {
        row[name] = (row[retired].toBool() ? retiredMark : QString()) + row[prodName].toString();
        const qint64 month = row[found].toLongLong();
        if (month <= 0) {
            row[mark] = QString();
            return;  // no ledger month: the figures stay missing and show dashes
        }
        const bool own = month == choice.targetYM;
        const qint64 closing = row[sTotal].toLongLong();
        row[before] = own ? row[sBefore].toLongLong() : closing;
        row[inNo] = own ? row[sIn].toLongLong() : qint64(0);
        row[outNo] = own ? row[sOut].toLongLong() : qint64(0);
        row[total] = closing;
        // Whole yen, so that the shown values and their sum agree.
        const QUBRAcurrency exact = QUBRAcurrency::fromWhole(closing) * row[price].value<QUBRAcurrency>();
        row[value] = QVariant::fromValue(QUBRAcurrency::fromWhole(QUBRAroundByCode(exact, 0)));
        QString m;
        if (own && row[sRepaired].toLongLong() >= 1) m = QStringLiteral("訂");
        const qint64 rows = row[sRows].toLongLong();
        if (branches >= 0 && choice.shitenU_CODE == 0 && rows >= 1 && rows != branches) m += u'!';
        row[mark] = m;
    });
    if (choice.allProducts) return read;
    static const int code = q.column(u"U_CODE");
    QUBRAresultTable listed(q.columns());
    listed.reserve(read.rowCount());
    for (const QUBRAresultRow& row : read.rows()) {
        const bool moved = row[before].toLongLong() != 0 || row[inNo].toLongLong() != 0 ||
                           row[outNo].toLongLong() != 0 || row[total].toLongLong() != 0;
        // One being rebuilt may have lost its rows for now: it is not dropped from the list.
        if (moved || held.contains(qint32(row[code].toLongLong()))) listed.appendRow(row);
    }
    return listed;
}

StockListQuery::Totals StockListQuery::totals(const QUBRAresultTable& table) {
    const QUBRAquery& q = query();
    Totals t;
    t.rows = table.rowCount();
    t.in = table.sum(q.column(u"inNo"));
    t.out = table.sum(q.column(u"outNo"));
    t.value = table.sum(q.column(u"value"));
    return t;
}
