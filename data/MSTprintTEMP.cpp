#include "data/MSTprintTEMP.h"

#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"

namespace {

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

const MSTschema& MSTprintTEMP::tableSchema() {
    // Scratch rows of one run: no index, no default rows, no backup block.
    static const MSTschema schema("TBLprintTEMP", kColumns, {}, {}, {});
    return schema;
}

MSTprintTEMP::MSTprintTEMP() : MSTtable(tableSchema(), kColumns) {}

QString MSTprintTEMP::createStatement() {
    return tableSchema().createStatement();
}

void MSTprintTEMP::checkTable() {
    // It may exist already.
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBsqlExecute(createStatement()).ignore();
}

void MSTprintTEMP::setWhileLockedForTesting(std::function<void()> work) {
    whileLocked = std::move(work);
}

QUBRAresult MSTprintTEMP::run(const QUBRAresultTable& rows, QStringView order) {
    QStringList names;
    QVector<int> from;
    for (const MSTcolumn<DMSTprintTEMP>& c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        const int at = rows.columnIndex(name);
        if (at < 0 || name == QLatin1String("U_CODE")) continue;
        names << name;
        from << at;
    }
    const QString table = tableSchema().table();
    QUBRAtransaction unit({table});
    if (!unit.started()) return unit.result();
    for (const QString& sql :
         {QStringLiteral("delete from TBLprintTEMP"),
          QUBRAdbFLGrealSQL ? QStringLiteral("update sqlite_sequence set seq=0 where name='TBLprintTEMP'")
                            : QStringLiteral("alter table TBLprintTEMP AUTO_INCREMENT=1")})
        if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql); r.failed()) return r;
    if (!names.isEmpty()) {
        QUBRAbulkInsert fill(table, names);
        QVariantList values;
        for (int r = 0; r < rows.rowCount() && fill.result().ok(); ++r) {
            values.clear();
            for (int c : from) {
                const QVariant v = rows.value(r, c);
                values << (v.metaType() == QMetaType::fromType<QUBRAcurrency>()
                               ? QVariant(v.value<QUBRAcurrency>().toDouble())
                               : v);
            }
            fill.add(values);
        }
        if (!fill.flush()) return fill.result();
    }
    if (whileLocked) whileLocked();
    searchData(QString(), QStringLiteral("order by ") + order.toString());
    if (!resultRs.ok())
        return QUBRAresult::failure(QStringLiteral("select * from TBLprintTEMP"), QUBRAlastErrorText());
    return unit.commit();
}
