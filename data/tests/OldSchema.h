#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTschemaSetUp.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTversion.h"
#include "lib/QUBRAdb.h"

// Builds the company database as an older release left it at a given schema
// version: every table from its current declaration without the columns and
// indexes that the migration steps above that version add (read from the steps'
// own statements), the version row, and the settings row that every company has.
namespace OldSchema {

inline QVector<const MSTschema*> schemas() {
    QVector<const MSTschema*> all;
    for (const MSTregisteredTable& t : MSTtableRegistry::tables()) all.append(t.schema);
    return all;
}

// Empty when every statement ran; otherwise the first that failed, with the engine's reason.
inline QString build(int version) {
    QString failed;
    auto exec = [&](const QString& sql) {
        if (!failed.isEmpty()) return;
        const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql);
        if (r.failed()) failed = sql + u' ' + r.message();
    };
    const QVector<MSTschemaChange> later = MSTschemaSetUp::changesAfter(version);
    for (const MSTschema* s : schemas()) {
        QStringList columns, indexes;
        for (const MSTschemaChange& c : later)
            if (c.table == s->table()) (c.index ? indexes : columns) << c.name;
        // An index over a column the table does not have yet did not exist either.
        for (const MSTschema::Index& i : s->indexes())
            for (const QString& col : i.columns.split(u','))
                if (columns.contains(col.trimmed(), Qt::CaseInsensitive)) indexes << i.name;
        exec(s->createStatement(columns));
        for (const QString& sql : s->indexStatements(QUBRAdbFLGrealSQL, indexes)) exec(sql);
    }
    exec(QStringLiteral("insert into TBLversion(U_CODE,versionSerial,STRpassword) values('1',%1,'')")
             .arg(QUBRAsq(version)));
    exec(QStringLiteral("insert into TBLdefParam(U_CODE,Pcalc1) values('1',true)"));
    return failed;
}

}  // namespace OldSchema
