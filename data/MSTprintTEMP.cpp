/*
 * Fills a scratch table with one run's rows and lets the database sort them, then loads the sorted
 * rows into dat. The column declaration below serves the schema, the record mapping and the
 * matching of incoming columns by name. checkTable has to have created the table before the first
 * run. A run does its emptying, filling and reading back inside one transaction; only keys come
 * back from the database, and each key leads to its row in the caller's result table, from which
 * the exact values are taken.
 */
#include "data/MSTprintTEMP.h"

#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"

#include <QSqlQuery>

#include <type_traits>
#include <variant>

namespace {

// One hook per thread: work set on one thread is not seen by a run on another, so a test sets it
// on the thread that calls run.
thread_local std::function<void()> whileLocked;

const MSTcolumn<DMSTprintTEMP> kColumns[] = {
    {"U_CODE", "integer not null primary key auto_increment", &DMSTprintTEMP::U_CODE},
    {"price01", "double not null default'0'", &DMSTprintTEMP::price01},
    {"profit01", "double not null default'0'", &DMSTprintTEMP::profit01},
    {"count01", "double not null default'0'", &DMSTprintTEMP::count01},
    {"price02", "double not null default'0'", &DMSTprintTEMP::price02},
    {"profit02", "double not null default'0'", &DMSTprintTEMP::profit02},
    {"count02", "double not null default'0'", &DMSTprintTEMP::count02},
    {"price03", "double not null default'0'", &DMSTprintTEMP::price03},
    {"profit03", "double not null default'0'", &DMSTprintTEMP::profit03},
    {"count03", "double not null default'0'", &DMSTprintTEMP::count03},
    {"price04", "double not null default'0'", &DMSTprintTEMP::price04},
    {"profit04", "double not null default'0'", &DMSTprintTEMP::profit04},
    {"count04", "double not null default'0'", &DMSTprintTEMP::count04},
    {"price05", "double not null default'0'", &DMSTprintTEMP::price05},
    {"profit05", "double not null default'0'", &DMSTprintTEMP::profit05},
    {"count05", "double not null default'0'", &DMSTprintTEMP::count05},
    {"price06", "double not null default'0'", &DMSTprintTEMP::price06},
    {"profit06", "double not null default'0'", &DMSTprintTEMP::profit06},
    {"count06", "double not null default'0'", &DMSTprintTEMP::count06},
    {"price07", "double not null default'0'", &DMSTprintTEMP::price07},
    {"profit07", "double not null default'0'", &DMSTprintTEMP::profit07},
    {"count07", "double not null default'0'", &DMSTprintTEMP::count07},
    {"price08", "double not null default'0'", &DMSTprintTEMP::price08},
    {"profit08", "double not null default'0'", &DMSTprintTEMP::profit08},
    {"count08", "double not null default'0'", &DMSTprintTEMP::count08},
    {"price09", "double not null default'0'", &DMSTprintTEMP::price09},
    {"profit09", "double not null default'0'", &DMSTprintTEMP::profit09},
    {"count09", "double not null default'0'", &DMSTprintTEMP::count09},
    {"price10", "double not null default'0'", &DMSTprintTEMP::price10},
    {"profit10", "double not null default'0'", &DMSTprintTEMP::profit10},
    {"count10", "double not null default'0'", &DMSTprintTEMP::count10},
    {"price11", "double not null default'0'", &DMSTprintTEMP::price11},
    {"profit11", "double not null default'0'", &DMSTprintTEMP::profit11},
    {"count11", "double not null default'0'", &DMSTprintTEMP::count11},
    {"price12", "double not null default'0'", &DMSTprintTEMP::price12},
    {"profit12", "double not null default'0'", &DMSTprintTEMP::profit12},
    {"count12", "double not null default'0'", &DMSTprintTEMP::count12},
    {"price13", "double not null default'0'", &DMSTprintTEMP::price13},
    {"profit13", "double not null default'0'", &DMSTprintTEMP::profit13},
    {"count13", "double not null default'0'", &DMSTprintTEMP::count13},
    {"prodU_CODE", "integer default'0'", &DMSTprintTEMP::prodU_CODE},
    {"prodNAME", "text default ''", &DMSTprintTEMP::prodNAME},
    {"prodCatNAME", "text default ''", &DMSTprintTEMP::prodCatNAME},
};

}  // namespace

// The schema is built at the first call and shared from then on; callers get a reference to the
// same object.
const MSTschema& MSTprintTEMP::tableSchema() {
    // Scratch rows of one run: no index, no default rows, no backup block.
    static const MSTschema schema("TBLprintTEMP", kColumns, {}, {}, {});
    return schema;
}

MSTprintTEMP::MSTprintTEMP() : MSTtable(tableSchema(), kColumns) {}

QString MSTprintTEMP::createStatement() {
    return tableSchema().createStatement();
}

// The create is attempted each time and its result dropped, so an existing table is the normal
// case here. A table that could not be created shows first in run, when the delete fails.
void MSTprintTEMP::checkTable() {
    // It may exist already.
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBsqlExecute(createStatement()).ignore();
}

// An empty function switches the hook off, since run tests it before calling.
void MSTprintTEMP::setWhileLockedForTesting(std::function<void()> work) {
    whileLocked = std::move(work);
}

namespace {

// A value of `rows` as the record holds it: amounts exact, as the run computed them.
void setField(DMSTprintTEMP& rec, const MSTfield<DMSTprintTEMP>& field, const QVariant& v) {
    // The member's type picks the conversion at compile time. A type without a branch leaves the
    // member untouched, so a new kind of column needs its own branch here.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(rec.*member)>;
            // A value that already is a currency is taken over as it is; other kinds go through
            // the field conversion.
            if constexpr (std::is_same_v<T, QUBRAcurrency>)
                rec.*member = v.metaType() == QMetaType::fromType<QUBRAcurrency>()
                                  ? v.value<QUBRAcurrency>()
                                  : QUBRAfield(v, false).CurrencyValue();
            else if constexpr (std::is_same_v<T, qint32>)
                rec.*member = qint32(v.toLongLong());
            else if constexpr (std::is_same_v<T, QString>)
                rec.*member = v.toString();
            else if constexpr (std::is_same_v<T, double>)
                rec.*member = v.toDouble();
        },
        field);
}

}  // namespace

QUBRAresult MSTprintTEMP::run(const QUBRAresultTable& rows, QStringView order) {
    // Each row takes its place from 1 as its key, so no counter needs resetting (on the
    // server that is a table change, which would commit the emptying on its own).
    QStringList names = {QStringLiteral("U_CODE")};
    // from and filled run in parallel: rows column from[c] belongs to the table column filled[c].
    // names has the key in front, so its entry c + 1 goes with them.
    QVector<int> from;
    QVector<const MSTcolumn<DMSTprintTEMP>*> filled;
    for (const MSTcolumn<DMSTprintTEMP>& c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        const int at = rows.columnIndex(name);
        // A table column that rows lacks is left out of the insert and takes its declared default.
        // A U_CODE column in rows is passed over because the row's place is the key.
        if (at < 0 || name == QLatin1String("U_CODE")) continue;
        names << name;
        from << at;
        filled << &c;
    }
    const QString table = tableSchema().table();
    // Each early return below leaves the unit without a commit, so the previous run's rows are not
    // lost to a half-finished one.
    QUBRAtransaction unit({table});
    if (!unit.started()) return unit.result();
    if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLprintTEMP")); r.failed())
        return r;
    {
        QUBRAbulkInsert fill(table, names);
        QVariantList values;
        // Ends at the first failed insert instead of going through the remaining rows.
        for (int r = 0; r < rows.rowCount() && fill.result().ok(); ++r) {
            values.clear();
            values << r + 1;
            for (int c : from) {
                const QVariant v = rows.value(r, c);
                // The columns are doubles, so the table gets the nearest double, which serves for
                // sorting; dat later takes the exact amount from rows.
                values << (v.metaType() == QMetaType::fromType<QUBRAcurrency>()
                               ? QVariant(v.value<QUBRAcurrency>().toDouble())
                               : v);
            }
            fill.add(values);
        }
        // The last rows may still be waiting in the buffer; without this the select below would
        // miss them.
        if (!fill.flush()) return fill.result();
    }
    if (whileLocked) whileLocked();

    // The database gives the order; the values are those just written, so only the keys
    // come back (a run of every product would read 20,000 rows of 43 columns again).
    QVector<int> places;
    places.reserve(rows.rowCount());
    // The order goes into the statement as text, so it must hold at least one SQL term on this
    // table's columns. Ending it with U_CODE settles ties by the row's place in rows.
    const QString select = QStringLiteral("select U_CODE from TBLprintTEMP order by ") + order.toString();
    const bool read = QUBRA_SYS_DBsqlSelectRows(select, {}, [&places](const QSqlQuery& q, bool) {
        places << q.value(0).toInt();
    });
    if (!read) return QUBRAresult::failure(select, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    // Every row written must come back exactly once, or dat would lack lines of the run.
    if (places.size() != rows.rowCount())
        return QUBRAresult::failure(select, QStringLiteral("%1 rows written, %2 read back")
                                                .arg(rows.rowCount())
                                                .arg(places.size()));
    dat.clear();
    // dat keeps one default record even when there are no rows, while recordCount is then 0; count
    // by recordCount, not by the size of dat.
    dat.resize(qMax<qsizetype>(1, places.size()));
    recordCount = int(places.size());
    for (int i = 0; i < places.size(); ++i) {
        // Keys start at 1, rows at 0. With price13 of 10, 30 and 20 and the order "price13
        // desc,U_CODE", places is 2, 3, 1, so dat[0] comes from row 1 of rows, dat[1] from row 2
        // and dat[2] from row 0.
        const int r = places[i] - 1;
        if (r < 0 || r >= rows.rowCount())
            return QUBRAresult::failure(select, QStringLiteral("unknown row %1 read back").arg(places[i]));
        DMSTprintTEMP& rec = dat[i];
        rec.U_CODE = places[i];
        for (int c = 0; c < from.size(); ++c) setField(rec, filled[c]->field, rows.value(r, from[c]));
    }
    // dat is already filled here, but it counts only when the commit succeeds. The rows stay in
    // the table until the next run deletes them.
    return unit.commit();
}
