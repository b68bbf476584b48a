#include "ledger/LedgerRowWriter.h"

#include <cmath>

#include "data/MSTtableBase.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

namespace {
QStringList stamped(QStringList columns) {
    return columns << QStringLiteral("DATEcreate") << QStringLiteral("DATEmodify");
}
}  // namespace

// On the server a statement costs a round trip: many rows go in one, up to about 2,000
// bound values, under every engine's limit. The local file has no round trip, and there
// a single-row statement prepared once per rebuild and run again is cheapest (measured).
static int rowsPerStatement(int valuesPerRow) {
    return QUBRAdbFLGrealSQL ? 1 : qMax(1, 2000 / valuesPerRow);
}

LedgerRowWriter::LedgerRowWriter(const QString& table, const QStringList& insertColumns,
                                 const QStringList& updateColumns, qint64 largest)
    : largest_(largest),
      table_(table),
      updateColumns_(updateColumns),
      now_(MSTtableBase::nowText()),
      inserts_(table, stamped(insertColumns), rowsPerStatement(int(insertColumns.size()) + 2)),
      batch_(rowsPerStatement(int(3 * updateColumns.size() + 3))) {}

// Rows not flushed belong to a rebuild that gave up: they are not sent.
LedgerRowWriter::~LedgerRowWriter() {
    inserts_.discard();
}

QString LedgerRowWriter::pastRangeWord(qint64 largest) {
    return QStringLiteral("元帳の数字が桁あふれになります（%1 まで）。元帳は作り直していません。")
        .arg(QUBRAformat::number(QUBRAcurrency::fromWhole(largest), QUBRAformat::kWhole));
}

bool LedgerRowWriter::holdsFigures(const QVariantList& values, qint64 largest) {
    const double kLargest = double(largest);
    for (const QVariant& v : values) switch (v.typeId()) {
            case QMetaType::Double:
                if (!(std::fabs(v.toDouble()) <= kLargest)) return false;
                break;
            case QMetaType::LongLong:
            case QMetaType::Int:
                if (std::abs(v.toLongLong()) > largest) return false;
                break;
            default:
                break;
        }
    return true;
}

QUBRAresult LedgerRowWriter::holdsFigures(const QString& rows, const QStringList& columns, qint64 largest) {
    // The largest and the smallest of each column stand for all its figures.
    QStringList ends;
    for (const QString& column : columns)
        ends << QStringLiteral("max(%1)").arg(column) << QStringLiteral("min(%1)").arg(column);
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select ") + ends.join(u',') + QStringLiteral(" from ") + rows);
    if (!rs.ok()) return QUBRAresult::failure(rows, QUBRAlastErrorText());
    QVariantList figures;
    if (rs.RecordCount() > 0)
        for (int i = 0; i < ends.size(); ++i)
            figures << QUBRAfield(rs.row(0)[i], rs.localFile()).DoubleValue();
    if (!holdsFigures(figures, largest)) return QUBRArefusal(pastRangeWord(largest));
    return {};
}

QUBRAresult LedgerRowWriter::insert(const QVariantList& row) {
    if (result_.failed()) return result_;
    if (!holdsFigures(row, largest_)) return result_ = QUBRArefusal(pastRangeWord(largest_));
    if (!inserts_.add(QVariantList(row) << now_ << now_)) result_ &= inserts_.result();
    return result_;
}

QUBRAresult LedgerRowWriter::update(qint64 uCode, const QVariantList& values) {
    if (result_.failed()) return result_;
    if (!holdsFigures(values, largest_)) return result_ = QUBRArefusal(pastRangeWord(largest_));
    keys_.append(uCode);
    values_.append(values);
    if (keys_.size() == batch_) return sendUpdates();
    return result_;
}

QUBRAresult LedgerRowWriter::flush() {
    if (result_.failed()) return result_;
    if (!inserts_.flush()) return result_ &= inserts_.result();
    return sendUpdates();
}

// A row whose figures stay as they were keeps its stamp (the stamp is worked out first, from
// the stored figures, on both engines): the lists elsewhere find only changed rows by it.
// "update T set DATEmodify=case U_CODE when ? then case when c=? and ... then DATEmodify else ?
// end ... end,c=case U_CODE when ? then ? ... end,... where U_CODE in (?,...)"; for one row
// "update T set DATEmodify=case when c=? and ... then DATEmodify else ? end,c=?,... where U_CODE=?".
QString LedgerRowWriter::updateText(int rows) const {
    QVector<Assign> bound;
    for (const QString& column : updateColumns_) bound.append({column, QStringLiteral("?")});
    const QString same =
        QStringLiteral("case when ") + sameFigures(bound) + QStringLiteral(" then DATEmodify else ? end");
    QString sql = QStringLiteral("update ") + table_ + QStringLiteral(" set DATEmodify=");
    if (rows == 1)
        return sql + same + u',' + updateColumns_.join(QStringLiteral("=?,")) +
               QStringLiteral("=? where U_CODE=?");
    QString whens;
    for (int r = 0; r < rows; ++r) whens += QStringLiteral(" when ? then ?");
    sql += QStringLiteral("case U_CODE");
    for (int r = 0; r < rows; ++r) sql += QStringLiteral(" when ? then ") + same;
    sql += QStringLiteral(" end");
    for (const QString& column : updateColumns_)
        sql += u',' + column + QStringLiteral("=case U_CODE") + whens + QStringLiteral(" end");
    sql += QStringLiteral(" where U_CODE in (?");
    for (int r = 1; r < rows; ++r) sql += QStringLiteral(",?");
    return sql + u')';
}

QString LedgerRowWriter::sameFigures(const QVector<Assign>& figures, const QString& table) {
    const QString of = table.isEmpty() ? QString() : table + u'.';
    QStringList same;
    for (const Assign& a : figures) same << of + a.column + u'=' + a.value;
    return same.join(QStringLiteral(" and "));
}

// The local file names the target's columns bare and joins with "from"; the server names them
// with their table and joins before "set". The stamp goes in a statement of its own, run before
// the figures change: the server sets a joined update's columns in no promised order, so a
// comparison beside the figures' assignments could read them already changed.
LedgerRowWriter::SetUpdate LedgerRowWriter::setUpdate(const QString& table, const QString& source,
                                                      const QString& match, const QVector<Assign>& figures) {
    const bool local = QUBRAdbFLGrealSQL;
    const QString target = local ? QString() : table + u'.';
    QVector<Assign> targeted = figures;
    for (Assign& a : targeted) a.column = target + a.column;
    const QString set = setClause(targeted);
    const auto update = [&](const QString& assignments, const QString& where) {
        if (local)
            return QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments +
                   QStringLiteral(" from ") + source + QStringLiteral(" where ") + match + where;
        return QStringLiteral("update ") + table + QStringLiteral(" join ") + source +
               QStringLiteral(" on ") + match + QStringLiteral(" set ") + assignments +
               (where.isEmpty() ? QString() : QStringLiteral(" where true") + where);
    };
    return {update(target + QStringLiteral("DATEmodify=?"),
                   QStringLiteral(" and not(") + sameFigures(figures, table) + u')'),
            update(set, QString())};
}

QString LedgerRowWriter::setClause(const QVector<Assign>& figures) {
    QStringList set;
    for (const Assign& a : figures) set << a.column + u'=' + a.value;
    return set.join(u',');
}

std::optional<bool> LedgerRowWriter::rowHolds(const QString& table, const QString& where,
                                              const QVariantList& keys, const QVector<Assign>& figures,
                                              const QVariantList& values) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                                   where + QStringLiteral(" and ") + sameFigures(figures),
                               keys + values);
    if (!rs.ok() || rs.RecordCount() < 1) return std::nullopt;
    return rs.IdxField(1).IntegerValue() > 0;
}

QUBRAresult LedgerRowWriter::runSetUpdate(const SetUpdate& update, const QString& now,
                                          const QVariantList& values) {
    if (QUBRAresult stamped = QUBRA_SYS_DBsqlExecuteP(update.restamp, QVariantList{now} + values);
        stamped.failed())
        return stamped;
    return QUBRA_SYS_DBsqlExecuteP(update.figures, values);
}

QUBRAresult LedgerRowWriter::sendUpdates() {
    const int rows = int(keys_.size());
    if (rows == 0) return result_;
    QVariantList bound;
    bound.reserve(rows * (3 * updateColumns_.size() + 3));
    if (rows == 1) {
        bound << values_[0] << now_ << values_[0] << keys_[0];
    } else {
        for (int r = 0; r < rows; ++r) bound << keys_[r] << values_[r] << now_;
        for (int c = 0; c < updateColumns_.size(); ++c)
            for (int r = 0; r < rows; ++r) bound << keys_[r] << values_[r][c];
        for (qint64 key : keys_) bound << key;
    }
    keys_.clear();
    values_.clear();
    if (rows == batch_) {
        if (!full_) full_ = std::make_unique<QUBRApreparedStatement>(updateText(rows));
        return result_ &= full_->exec(bound);
    }
    return result_ &= QUBRA_SYS_DBsqlExecuteP(updateText(rows), bound);
}
