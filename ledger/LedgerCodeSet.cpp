/*
 * Builds and drops the temporary tables that a set-based rebuild joins against, and supplies the
 * pieces of SQL whose wording differs between the two engines. A true QUBRAdbFLGrealSQL picks the
 * SQLite texts of the local file, false those of the server. fill loads the codes and notes their
 * lowest and highest for within; keep adds further tables from a select. Both enter what they
 * create in tables_, which the destructor works through. The static helpers use none of the
 * object's state.
 */
#include "ledger/LedgerCodeSet.h"

#include <QVariantList>

#include <algorithm>

#include "lib/QUBRAdb.h"

const QString LedgerCodeSet::kTable = QStringLiteral("TMPledgerCodes");

namespace {
// The server appends no character set to a create that names one.
QString createTemp(const QString& name, const QString& body) {
    return QUBRAdbFLGrealSQL ? QStringLiteral("create temp table ") + name + u' ' + body
                             : QStringLiteral("create temporary table ") + name + u' ' + body;
}

// The "temp." or "temporary" confines the drop to the connection's own temporary tables, so a
// permanent table of the same name is not touched.
QString dropTemp(const QString& name) {
    return QUBRAdbFLGrealSQL ? QStringLiteral("drop table if exists temp.") + name
                             : QStringLiteral("drop temporary table if exists ") + name;
}

const int kCodesPerInsert = 500;
}  // namespace

LedgerCodeSet::~LedgerCodeSet() {
    QUBRAsilenceErrors quiet;  // a drop that fails goes with the connection
    for (const QString& table : tables_) QUBRA_SYS_DBsqlExecute(dropTemp(table)).ignore();
}

// Goes before keep: on SQLite, a change of temp_store deletes the temporary tables the connection
// already has. The codes must be distinct, since a repeated one breaks the primary key and fails
// the insert.
QUBRAresult LedgerCodeSet::fill(const QList<qint32>& codes) {
    // The temporary tables of a rebuild are held in memory, not in a file of their own
    // that each step writes through; on the server with room for a large company's
    // groupings (a table that outgrows it goes to the usual engine, see keep).
    if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(
            QUBRAdbFLGrealSQL
                ? QStringLiteral("pragma temp_store=memory")
                : QStringLiteral("set session max_heap_table_size=1073741824,tmp_table_size=1073741824"));
        done.failed())
        return done;
    // The name is fixed, so a second set filled on the same connection replaces the table of the
    // first.
    if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(dropTemp(kTable)); done.failed()) return done;
    const QString columns =
        QUBRAdbFLGrealSQL
            ? QStringLiteral("(code integer primary key)")
            : QStringLiteral("(code integer primary key) engine=memory default charset=utf8mb4");
    if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(createTemp(kTable, columns)); done.failed()) return done;
    tables_ << kTable;
    if (!codes.isEmpty()) {
        const auto [lowest, highest] = std::minmax_element(codes.begin(), codes.end());
        lowest_ = *lowest;
        highest_ = *highest;
    }
    // 1200 codes go in as inserts of 500, 500 and 200; an empty list runs none and leaves the
    // table empty.
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerInsert) {
        const qsizetype n = qMin<qsizetype>(kCodesPerInsert, codes.size() - from);
        QString sql = QStringLiteral("insert into ") + kTable + QStringLiteral(" (code) values (?)");
        QVariantList bound{codes[from]};
        for (qsizetype i = 1; i < n; ++i) {
            sql += QStringLiteral(",(?)");
            bound << codes[from + i];
        }
        if (QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(sql, bound); done.failed()) return done;
    }
    return {};
}

// On the server any failure of the in-memory create leads to a second try, so `select` may run
// twice; an error in the select itself fails again there and is returned.
QUBRAresult LedgerCodeSet::keep(const QString& name, const QString& select, const QString& key) {
    if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(dropTemp(name)); done.failed()) return done;
    if (QUBRAdbFLGrealSQL) {
        if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(createTemp(name, QStringLiteral("as ") + select));
            done.failed())
            return done;
    } else if (QUBRA_SYS_DBsqlExecute(
                   createTemp(name, QStringLiteral("engine=memory default charset=utf8mb4 as ") + select))
                   .failed()) {
        // More rows than the session's memory holds: the server's usual engine.
        if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(dropTemp(name)); done.failed()) return done;
        if (QUBRAresult done = QUBRA_SYS_DBsqlExecute(
                createTemp(name, QStringLiteral("default charset=utf8mb4 as ") + select));
            done.failed())
            return done;
    }
    // Entered before the index is made, so that the table is still dropped if the index fails.
    tables_ << name;
    if (key.isEmpty()) return {};
    return QUBRA_SYS_DBsqlExecute(QStringLiteral("create index ") + name + QStringLiteral("_key on ") + name +
                                  QStringLiteral(" (") + key + u')');
}

// Codes 3, 7 and 12 give "between 3 and 12", which lets 5 through as well, so the join with the
// set is still needed. With no codes filled the range is 0 to -1, which no row meets.
QString LedgerCodeSet::within(const QString& column) const {
    return QStringLiteral("%1 between %2 and %3").arg(column).arg(lowest_).arg(highest_);
}

// The set's table stands on the left of the ordered join, so its codes drive the look-ups, and
// "limit 1" ends them at the first match.
std::optional<bool> LedgerCodeSet::noRowOf(const QString& codes, const QString& key, const QString& table,
                                           const QString& column) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select %3.%4 from %1%5%3 on %3.%4=%1.%2 limit 1")
                                  .arg(codes, key, table, column, orderedJoin()));
    if (!rs.ok()) return std::nullopt;
    return rs.RecordCount() < 1;
}

// A value that no row holds has no entry, rather than a count of 0.
QHash<qint32, qint64> LedgerCodeSet::rowsBy(const QString& table, const QString& column) {
    QHash<qint32, qint64> rows;
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select %1,count(*) from %2 group by %1").arg(column, table));
    for (int i = 0; i < rs.RecordCount(); ++i)
        rows.insert(qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
                    QUBRAfield(rs.row(i)[1], rs.localFile()).IntegerValue());
    return rows;
}

// Belongs directly after the left table's name, because "not indexed" applies to the table before
// it.
QString LedgerCodeSet::orderedJoin() {
    return QUBRAdbFLGrealSQL ? QStringLiteral(" not indexed cross join ") : QStringLiteral(" straight_join ");
}

// 2.5 becomes 3 and -2.5 becomes -2. On the local file -2.6 gives -2.1, which the cast cuts to -2;
// as -2.1 is below -2, one more is taken off, giving -3. `expr` appears three times in that text,
// so it must yield the same value each time.
QString LedgerCodeSet::whole(const QString& expr) {
    const QString x = u'(' + expr + QStringLiteral(")+0.5");
    if (!QUBRAdbFLGrealSQL) return QStringLiteral("floor(") + x + u')';
    // The local file has no floor(): the cast cuts toward zero, one less below zero.
    return QStringLiteral("(cast(%1 as integer)-(%1<cast(%1 as integer)))").arg(x);
}
