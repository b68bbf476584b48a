/*
 * Reads from the database what the period report is worked out from, and builds the query for the
 * products sold. statements() writes three SQL texts, each with its values in the order of its
 * question marks; rows() runs them and gathers the joined rows into slips, relying on their sort
 * order. Sales and cash take the start of the period and leave out its end, while receipts reach
 * three seconds past both. The other functions look up single values, such as the newest sale or a
 * category's name.
 */
#include "register/RegisterPeriodStore.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArecordSet.h"

#include <QSqlQuery>

namespace RegisterPeriodStore {

namespace {

// Year first and each part at a fixed width, so that comparing two such texts as strings also
// compares the times. ordered() depends on this.
const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void ordered(QString& start, QString& end) {
    if (end < start) std::swap(start, end);
}

// "yyyy-MM-dd HH:mm:ss" read without the format parser: one per slip of the period.
QDateTime stamp(const QVariant& v, bool localFile) {
    const QString t = QUBRAfield(v, localFile).DateXvalue();
    const auto at = [&t](int from, int length) { return QStringView(t).mid(from, length).toInt(); };
    return QDateTime(QDate(at(0, 4), at(5, 2), at(8, 2)), QTime(at(11, 2), at(14, 2), at(17, 2)));
}

// Adds the condition and its value together, so the two can't get out of step. Call it where the
// values already hold those of the question marks earlier in the statement, and copy the list only
// afterwards. Staff 0 means no condition.
QString staffCondition(qint32 staff, QVariantList& values) {
    if (staff == 0) return {};
    values << staff;
    return QStringLiteral(" and TBLhead.staff3U_CODE=?");
}

// The table name is joined into the text because a placeholder can stand only for a value; the
// callers pass fixed names. IdxField() counts columns from 1, unlike QSqlQuery::value(), which
// counts from 0.
std::optional<QString> nameOf(const QString& table, qint32 code) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select name from ") + table + QStringLiteral(" where U_CODE=?"), {code});
    if (rs.RecordCount() != 1) return std::nullopt;
    return rs.IdxField(1).UTF8value();
}

}  // namespace

// The bounds may come in either order. The column order of the sales and receipts statements is a
// contract with rows(), which reads by index, and their last column, the line's own code, shows
// whether a slip has lines at all.
Statements statements(QString start, QString end, qint32 staff, qint32 cashCategory) {
    ordered(start, end);
    Statements out;
    QVariantList values{start, end};
    out.sales.sql =
        QStringLiteral(
            "select TBLhead.U_CODE,TBLhead.DATEcreate,TBLcatProd.name,TBLmeisai.prodName,"
            "TBLmeisai.prodTanka,TBLmeisai.prodCount,TBLmeisai.prodPrice,TBLmeisai.prodU_CODE,"
            "TBLcatProd.U_CODE,TBLmeisai.U_CODE from TBLhead left join TBLmeisai on "
            "TBLmeisai.U_U_CODE=TBLhead.U_CODE left join TBLprod on TBLmeisai.prodU_CODE=TBLprod.U_CODE "
            "left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE where TBLhead.DATEcreate>=? "
            "and TBLhead.DATEcreate<? and TBLhead.Dcat='4'") +
        staffCondition(staff, values) +
        QStringLiteral(" order by TBLhead.DATEcreate,TBLhead.U_CODE,TBLmeisai.no,TBLmeisai.U_CODE");
    out.sales.values = values;

    // A sale just inside either bound may be paid by a receipt just outside it.
    const QDateTime from = QDateTime::fromString(start, kStamp).addSecs(-3);
    const QDateTime to = QDateTime::fromString(end, kStamp).addSecs(3);
    // The three seconds match the window of receiptFor(): a period from 2024-05-01 00:00:00 reads
    // receipts from 2024-04-30 23:59:57. The bounds must be in the form of kStamp, since any other
    // gives an invalid time and so an empty text here.
    values = {from.toString(kStamp), to.toString(kStamp)};
    out.receipts.sql =
        QStringLiteral(
            "select TBLhead.U_CODE,TBLhead.DATEcreate,TBLhead.uniqueIPu_code,TBLmeisai.prodU_CODE,"
            "TBLmeisai.prodName,TBLmeisai.prodPrice,TBLmeisai.prodMemo,TBLmeisai.U_CODE from TBLhead "
            "left join TBLmeisai on TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.DATEcreate>=? and "
            "TBLhead.DATEcreate<=? and TBLhead.Dcat='5'") +
        staffCondition(staff, values) +
        QStringLiteral(" order by TBLhead.DATEcreate,TBLhead.U_CODE,TBLmeisai.no,TBLmeisai.U_CODE");
    out.receipts.values = values;

    values = {start, end};
    out.cash.sql = QStringLiteral(
                       "select sum(TBLmeisai.prodPrice) from TBLmeisai left join TBLhead on "
                       "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.DATEcreate>=? and "
                       "TBLhead.DATEcreate<? and TBLhead.Dcat='5'") +
                   staffCondition(staff, values) + QStringLiteral(" and TBLmeisai.prodU_CODE=?");
    // The category's question mark stands after the staff condition, so its value has to be added
    // last.
    values << cashCategory;
    out.cash.values = values;
    return out;
}

// Gives nothing at all if one of the three reads fails, so that a partly read period never passes
// for a complete one.
std::optional<RegisterPeriodCalc::Rows> rows(QString start, QString end, qint32 staff, qint32 cashCategory) {
    using namespace RegisterPeriodCalc;
    const Statements st = statements(std::move(start), std::move(end), staff, cashCategory);
    Rows out;
    const bool salesRead =
        QUBRA_SYS_DBsqlSelectRows(st.sales.sql, st.sales.values, [&out](const QSqlQuery& q, bool local) {
            // A slip comes as one row per line, its head repeated. The sort keeps these rows
            // together, so a changed code starts a new sale: codes 10, 10, 11 make two sales, the
            // first with two lines.
            const qint32 code = q.value(0).toInt();
            if (out.sales.isEmpty() || out.sales.last().U_CODE != code)
                out.sales.append(Sale{code, stamp(q.value(1), local), {}});
            // The left join gives a slip without lines one row whose line columns are null. The
            // sale is kept, with no lines.
            if (q.value(9).isNull()) return;  // a slip without lines
            SaleLine l;
            l.categoryName = QUBRAfield(q.value(2), local).UTF8value();
            l.prodName = QUBRAfield(q.value(3), local).UTF8value();
            l.tanka = QUBRAfield(q.value(4), local).CurrencyValue();
            l.count = QUBRAfield(q.value(5), local).CurrencyValue();
            l.price = QUBRAfield(q.value(6), local).CurrencyValue();
            l.prodU_CODE = qint32(QUBRAfield(q.value(7), local).IntegerValue());
            l.categoryU_CODE = qint32(QUBRAfield(q.value(8), local).IntegerValue());
            out.sales.last().lines.append(std::move(l));
        });
    if (!salesRead) return std::nullopt;

    const bool receiptsRead = QUBRA_SYS_DBsqlSelectRows(
        st.receipts.sql, st.receipts.values, [&out](const QSqlQuery& q, bool local) {
            const qint32 code = q.value(0).toInt();
            if (out.receipts.isEmpty() || out.receipts.last().U_CODE != code)
                out.receipts.append(Receipt{code,
                                            stamp(q.value(1), local),
                                            qint32(QUBRAfield(q.value(2), local).IntegerValue()),
                                            {}});
            // Column 7 is the line's own code, null for a receipt without lines, which is kept and
            // can still be paired with a sale.
            if (q.value(7).isNull()) return;
            MoneyLine m;
            m.prodU_CODE = qint32(QUBRAfield(q.value(3), local).IntegerValue());
            m.name = QUBRAfield(q.value(4), local).UTF8value();
            m.price = QUBRAfield(q.value(5), local).CurrencyValue();
            m.memo = QUBRAfield(q.value(6), local).UTF8value();
            out.receipts.last().lines.append(std::move(m));
        });
    if (!receiptsRead) return std::nullopt;

    const QUBRArecordSet sum = QUBRA_SYS_DBsqlSelectP(st.cash.sql, st.cash.values);
    if (!sum.ok()) return std::nullopt;
    // A sum without grouping comes back as one row even when no line matches.
    if (sum.RecordCount() == 1) out.cashTaken = sum.IdxField(1).CurrencyValue();
    return out;
}

// Built at the first call and kept for the life of the program, so the reference stays valid.
// productsSold() takes its select list from here, which keeps the columns and the statement in
// step.
const QUBRAquery& productsSoldQuery() {
    static const QUBRAquery query({
        QUBRAcolumn::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").unsorted(),
        QUBRAcolumn::shown(u"category", u"分類").from(u"TBLcatProd.name").wide(u"170").unsorted(),
        QUBRAcolumn::shown(u"name", u"品名").from(u"TBLprod.name").unsorted(),
        QUBRAcolumn::shown(u"count", u"数量")
            .from(u"sum(TBLmeisai.prodCount)")
            .amount(QUBRAformat::kWhole)
            .wide(u"100")
            .unsorted(),
    });
    return query;
}

// Counts a sale when the staff code stands in either of two fields, where statements() looks at
// staff3U_CODE alone. The code is bound twice, once per question mark, and a sale matching both is
// still counted once. Lines whose product isn't in TBLprod fall into one group with a null code.
QUBRAstatement productsSold(QString start, QString end, qint32 staff) {
    ordered(start, end);
    QVariantList values{start, end};
    QString who;
    if (staff != 0) {
        who = QStringLiteral(" and (TBLhead.staff2U_CODE=? or TBLhead.staff3U_CODE=?)");
        values << staff << staff;
    }
    return {
        QStringLiteral("select ") + productsSoldQuery().selectList() +
            QStringLiteral(" from TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE left join "
                           "TBLprod on TBLmeisai.prodU_CODE=TBLprod.U_CODE left join TBLcatProd on "
                           "TBLprod.PcatU_CODE=TBLcatProd.U_CODE where TBLhead.Dcat='4' and "
                           "TBLhead.DATEcreate>=? and TBLhead.DATEcreate<?") +
            who + QStringLiteral(" group by TBLprod.U_CODE order by TBLcatProd.no,TBLprod.U_CODE"),
        values};
}

std::optional<QDateTime> newestSale() {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(DATEcreate) from TBLhead where Dcat='4'"));
    // max() gives one row even without sales, so the null value, not the row count, tells that
    // there are none.
    if (rs.RecordCount() != 1 || rs.IdxField(1).isNull()) return std::nullopt;
    return QDateTime::fromString(rs.IdxField(1).DateXvalue(), kStamp);
}

// Gives 0 when there is no staff, the same value that the statements above take as no condition on
// staff.
qint32 firstStaff() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select TBLstaff.U_CODE from TBLstaff left join TBLshiten on "
                       "TBLstaff.shitenU_CODE=TBLshiten.U_CODE order by TBLshiten.no,TBLshiten.U_CODE,"
                       "TBLstaff.noInShiten,TBLstaff.U_CODE limit 1"));
    return rs.RecordCount() == 1 ? qint32(rs.IdxField(1).IntegerValue()) : 0;
}

// Nothing comes back when the code isn't found, which a caller can tell from a category whose name
// is empty.
std::optional<QString> moneyCategoryName(qint32 code) {
    return nameOf(QStringLiteral("TBLcatMoney"), code);
}
std::optional<QString> productCategoryName(qint32 code) {
    return nameOf(QStringLiteral("TBLcatProd"), code);
}

}  // namespace RegisterPeriodStore
