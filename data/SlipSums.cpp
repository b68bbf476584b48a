/*
 * Builds and runs grouped sums of slip rows as SQL text with positional values. The setters only
 * collect pieces; groupStatement() turns the row pieces into one grouped select, and statement()
 * wraps that as a derived table and joins the master to it. groupQuery() and query() describe the
 * columns of those two selects, so their aliases have to agree. monthTable() takes another path:
 * it runs the grouped select and a plain master select apart and matches them in memory. The
 * master and the period must be set before a statement is built.
 */
#include "data/SlipSums.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include "data/MSTprintTEMP.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

// The alias of the grouped rows, and the names of their columns there.
const QString& grouped() {
    static const QString alias = QStringLiteral("G");
    return alias;
}

// Keys pass i + 1 because k0 is the master's key, while measures count from 0: the first further
// key is k1, the first measure m0.
QString groupedColumn(QStringView prefix, qsizetype i) {
    return prefix.toString() + QString::number(i);
}

}  // namespace

// The predicate is kept and asked again whenever a statement is built, so whatever it captures
// must live as long as this object.
SlipSums::SlipSums(SlipSumRows rows, std::function<bool(const SlipKindTraits&)> kinds)
    : rows_(rows), kinds_(std::move(kinds)) {}

SlipSums SlipSums::productMonths(std::function<bool(const SlipKindTraits&)> kinds,
                                 const QUBRAmonthColumns& span) {
    using C = QUBRAcolumn;
    SlipSums sums(SlipSumRows::Lines, std::move(kinds));
    // The category is left-joined, so a product without one keeps its row.
    sums.master(u"TBLprod", u"TBLmeisai.prodU_CODE")
        .masterJoin(u"left join TBLcatProd on TBLcatProd.U_CODE=TBLprod.PcatU_CODE")
        .masterColumn(C::shown(u"prodU_CODE", u"コード").from(u"TBLprod.U_CODE").whole())
        .masterColumn(C::shown(u"prodNAME", u"商品名").from(u"TBLprod.name"))
        .masterColumn(C::shown(u"prodCatNAME", u"商品分類").from(u"TBLcatProd.name"))
        .measure(
            C::shown(u"price", u"金額").from(u"TBLmeisai.prodPrice").amount(QUBRAformat::kWhole).counted())
        .measure(
            C::shown(u"profit", u"粗利").from(u"TBLmeisai.X_profit").amount(QUBRAformat::kWhole).counted())
        .measure(
            C::shown(u"count", u"数量").from(u"TBLmeisai.prodCount").amount(QUBRAformat::kWhole).counted())
        .months(span);
    return sums;
}

SlipSums& SlipSums::master(QStringView table, QStringView rowKey, QStringView masterKey) {
    master_ = table.toString();
    rowKey_ = rowKey.toString();
    masterKey_ = masterKey.toString();
    return *this;
}

SlipSums& SlipSums::masterColumn(QUBRAcolumn column) {
    masterColumns_ << std::move(column);
    return *this;
}

SlipSums& SlipSums::masterJoin(QStringView join) {
    // The added blank lets the joins be strung together. They stand in the SQL in call order, so a
    // join may name only tables joined before it.
    masterJoins_ += u' ' + join.trimmed().toString();
    return *this;
}

SlipSums& SlipSums::rowJoin(QStringView join) {
    rowJoins_ += u' ' + join.trimmed().toString();
    return *this;
}

SlipSums& SlipSums::key(QUBRAcolumn column) {
    keys_ << std::move(column);
    return *this;
}

SlipSums& SlipSums::measure(QUBRAcolumn column) {
    // The sums are added up as amounts, so a measure declared without a number kind is made one
    // here.
    if (!column.isNumber()) column.kind = QUBRAvalueKind::Amount;
    measures_ << std::move(column);
    return *this;
}

SlipSums& SlipSums::period(const QDate& from, const QDate& until) {
    from_ = from;
    until_ = until;
    return *this;
}

SlipSums& SlipSums::months(const QUBRAmonthColumns& span) {
    span_ = span;
    // The period is taken from the span, so the rows selected and the months they are split into
    // cover the same days.
    return period(span.from(), span.until());
}

SlipSums& SlipSums::where(QStringView condition, const QVariantList& values) {
    rowConditions_.append({condition.toString(), values});
    return *this;
}

SlipSums& SlipSums::whereMaster(QStringView condition, const QVariantList& values) {
    masterConditions_.append({condition.toString(), values});
    return *this;
}

SlipSums& SlipSums::orderBy(QStringView terms) {
    order_ = terms.toString();
    return *this;
}

QUBRAquery SlipSums::query() const {
    QVector<QUBRAcolumn> columns = masterColumns_;
    const QString g = grouped() + u'.';
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        columns << keys_[i];
        // The declared source is an expression on the summed rows, which are out of reach outside
        // the derived table; there the key is read by its alias, as G.k1.
        columns.back().source = g + groupedColumn(u"k", i + 1);
    }
    if (span_)
        columns << QUBRAcolumn::shown(u"ym", u"年月")
                       .from(QStringLiteral("coalesce(%1ym,%2)").arg(g).arg(span_->ymAt(0)))
                       .whole();
    for (qsizetype i = 0; i < measures_.size(); ++i) {
        columns << measures_[i];
        columns.back().source = g + groupedColumn(u"m", i);
    }
    return QUBRAquery(std::move(columns));
}

QString SlipSums::dateColumn() const {
    const bool lines = rows_ == SlipSumRows::Lines;
    return lines ? QStringLiteral("TBLmeisai.X_Ddate") : QStringLiteral("TBLhead.date1");
}

QString SlipSums::kindColumn() const {
    const bool lines = rows_ == SlipSumRows::Lines;
    return lines ? QStringLiteral("TBLmeisai.X_Dcat") : QStringLiteral("TBLhead.Dcat");
}

// Each source carries its alias in its text, which is what lets the outer select name it. The
// order k0, further keys, month, measures matters too: monthTable() reads these columns by
// position.
QUBRAquery SlipSums::groupQuery() const {
    // The rows that name no master keep their key missing.
    QVector<QUBRAcolumn> columns = {
        QUBRAcolumn::carried(u"k0").from(rowKey_ + QStringLiteral(" k0")).whole().missing(u"-")};
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        columns << keys_[i];
        columns.back().source += u' ' + groupedColumn(u"k", i + 1);
    }
    if (span_)
        columns << QUBRAcolumn::shown(u"ym", u"年月")
                       .from(QUBRAmonthColumns::monthOf(dateColumn()) + QStringLiteral(" ym"))
                       .whole();
    for (qsizetype i = 0; i < measures_.size(); ++i) {
        columns << measures_[i];
        // With the source TBLmeisai.prodPrice as first measure this gives
        // "sum(TBLmeisai.prodPrice) m0".
        columns.back().source =
            QStringLiteral("sum(") + measures_[i].source + QStringLiteral(") ") + groupedColumn(u"m", i);
    }
    return QUBRAquery(std::move(columns));
}

QUBRAstatement SlipSums::groupStatement() const {
    const QString table =
        rows_ == SlipSumRows::Heads ? QStringLiteral("TBLhead") : QStringLiteral("TBLmeisai");
    const QString headJoin = rows_ == SlipSumRows::LinesByHead
                                 ? QStringLiteral(" join TBLhead on TBLhead.U_CODE=TBLmeisai.U_U_CODE")
                                 : QString();
    const QString date = dateColumn();

    // One pass over the period's rows of the kinds.
    QStringList groupBy = {rowKey_};
    // Grouping repeats the bare expressions; the aliases were added only to the copies in
    // groupQuery().
    for (const QUBRAcolumn& k : keys_) groupBy << k.source;
    if (span_) groupBy << QUBRAmonthColumns::monthOf(date);
    // Values are bound by position: the two dates come first, then those of the conditions in the
    // order they were added. The joins stand before the dates in the text, so they can hold no
    // placeholder.
    QVariantList values = {QUBRAformat::date(from_, u"yyyy-MM-dd"), QUBRAformat::date(until_, u"yyyy-MM-dd")};
    // When no kind satisfies the predicate, sqlMatch gives "(1=0)" and the select finds no rows,
    // rather than those of all kinds.
    QString sql = QStringLiteral("select ") + groupQuery().selectList() + QStringLiteral(" from ") + table +
                  headJoin + rowJoins_ + QStringLiteral(" where ") + date + QStringLiteral(">=? and ") +
                  date + QStringLiteral("<? and ") + SlipKindTraits::sqlMatch(kindColumn(), kinds_);
    for (const Condition& c : rowConditions_) {
        // The brackets keep an "or" inside a condition from loosening the date and kind limits.
        sql += QStringLiteral(" and (") + c.sql + u')';
        values += c.values;
    }
    sql += QStringLiteral(" group by ") + groupBy.join(u',');
    return {sql, values};
}

// Values are appended, so the caller must already have added those of the text that stands before
// this clause.
QString SlipSums::masterConditions(QVariantList& values) const {
    QString sql;
    for (qsizetype i = 0; i < masterConditions_.size(); ++i) {
        sql += (i ? QStringLiteral(" and (") : QStringLiteral(" where (")) + masterConditions_[i].sql + u')';
        values += masterConditions_[i].values;
    }
    return sql;
}

QUBRAstatement SlipSums::statement() const {
    // The grouped select stands ahead of the master's conditions in the text, so its values lead.
    // Both joins drop a group whose key is null or matches no master; runGroups() still shows it.
    const QUBRAstatement rows = groupStatement();
    QVariantList values = rows.values;
    // Every master row, outer-joined once to the grouped rows: the grouped rows lead and
    // find their master by its key, the masters without rows follow. (With the masters
    // leading, the local file scanned the grouped rows again for each master.)
    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from (") + rows.sql +
                  QStringLiteral(") ") + grouped() +
                  (rowsOnly_ ? QStringLiteral(" join ") : QStringLiteral(" right join ")) + master_ +
                  QStringLiteral(" on ") + grouped() + QStringLiteral(".k0=") + master_ + u'.' + masterKey_ +
                  masterJoins_;
    sql += masterConditions(values);
    // Further keys and months only break ties here, so terms that are equal for two masters, such
    // as a shared name, let their rows mix unless the terms end in something unique.
    QStringList order = {order_.isEmpty() ? master_ + u'.' + masterKey_ : order_};
    for (qsizetype i = 0; i < keys_.size(); ++i) order << grouped() + u'.' + groupedColumn(u"k", i + 1);
    if (span_) order << grouped() + QStringLiteral(".ym");
    sql += QStringLiteral(" order by ") + order.join(u',');
    return {sql, values};
}

QUBRAresultTable SlipSums::run(bool* ok) const {
    const QUBRAquery q = query();
    const QUBRArecordSet rs = statement().select();
    if (ok) *ok = rs.ok();
    return q.read(rs);
}

bool SlipSums::each(const QUBRAquery::Completion& take) const {
    return query().each(statement(), take);
}

QUBRAresultTable SlipSums::runGroups(bool* ok) const {
    const QUBRArecordSet rs = groupStatement().select();
    if (ok) *ok = rs.ok();
    // Rows must be read with the query that wrote their select list; query() has other columns in
    // front.
    return groupQuery().read(rs);
}

QUBRAresultTable SlipSums::monthTable(bool* ok) const {
    // A further key would stand at position 1, where the month is read below.
    Q_ASSERT(span_ && keys_.isEmpty());
    // Two plain reads put together here by the master's key, rather than the one joined
    // select: sorting every (master, month) row with the master's names cost the server
    // as much again as the grouping itself.
    const int width = int(measures_.size());
    QHash<qint64, QVector<QUBRAcurrency>> sums;
    const QUBRAstatement grouped = groupStatement();
    bool read = QUBRA_SYS_DBsqlSelectRows(grouped.sql, grouped.values, [&](const QSqlQuery& q, bool local) {
        // Position 0 is the master's key, 1 the month, and the measures start at 2. A month the
        // span has no place for is skipped.
        const int place = span_->placeOf(q.value(1).toInt());
        if (place < 0) return;
        QVector<QUBRAcurrency>& s = sums[q.value(0).toLongLong()];
        for (int v = 0; v < width; ++v) {
            const QVariant a = QUBRAquery::typed(QUBRAvalueKind::Amount, q.value(2 + v), local);
            // SQL gives null for a sum over nothing but nulls; it counts as zero here.
            span_->addSum(s, place, v, width, a.isNull() ? QUBRAcurrency() : a.value<QUBRAcurrency>());
        }
    });

    QVector<QUBRAcolumn> masterColumns = masterColumns_;
    // The key goes last so that takeLast() below can strip it from each row, leaving just the
    // master's own columns before the sums.
    masterColumns << QUBRAcolumn::carried(u"k0").from(master_ + u'.' + masterKey_).whole();
    const QUBRAquery masters(masterColumns);
    QVariantList values;
    const QString sql = QStringLiteral("select ") + masters.selectList() + QStringLiteral(" from ") + master_ +
                        masterJoins_ + masterConditions(values) + QStringLiteral(" order by ") +
                        (order_.isEmpty() ? master_ + u'.' + masterKey_ : order_);
    // The key served only the matching and gets no column in the result, so it is removed before
    // the pivot columns are made, but after the select that needs it.
    masterColumns.removeLast();
    const QVector<QUBRAcolumn> columns = span_->pivotColumns(masterColumns, measures_);
    // Zeros for a master without rows, one per measure for each month and for the whole span: 12
    // months and 3 measures make 39.
    const QVector<QUBRAcurrency> none((span_->count() + 1) * width);
    QUBRAresultTable out(columns);
    out.reserve(int(sums.size()));
    // If the grouped read failed, the master select is not run and the result stays without rows;
    // `ok` is true only when both reads succeeded.
    read = read && masters.each({sql, values}, [&](QUBRAresultRow& row) {
        const auto found = sums.constFind(row.takeLast().toLongLong());
        // This does in memory what the inner join does in statement().
        if (found == sums.cend() && rowsOnly_) return;
        QUBRAmonthColumns::appendSums(row, found == sums.cend() ? none : *found, columns);
        out.appendRow(std::move(row));
    });
    if (ok) *ok = read;
    return out;
}

QUBRAresult SlipSums::monthRun(MSTprintTEMP& scratch, QStringView order) const {
    // The sums are read before the run takes its lock, and under no other.
    Q_ASSERT(!QUBRAinTransaction());
    bool ok = false;
    const QUBRAresultTable table = monthTable(&ok);
    // A failed read returns before `scratch` is touched, so a run never starts from a partial
    // month table.
    if (!ok) return QUBRAresult::failure(statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    return scratch.run(table, order);
}
