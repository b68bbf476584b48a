/*
 * Defines TBLsryPrice and looks up its prices for a set of processes, by diameter. Each search
 * lets anyProcess build the filter and append the codes to the bound values, then loads the rows
 * through searchDataP. The values must stand in the order of the question marks in the SQL.
 */
#include "data/MSTsryPrice.h"

#include "data/MSTcolumnNames.h"

namespace {

const MSTcolumn<DMSTsryPrice> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryPrice::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryPrice::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryPrice::U_CODE},
    {"processNameU_CODE", "integer", &DMSTsryPrice::processNameU_CODE},
    {"prodU_CODE", "integer", &DMSTsryPrice::prodU_CODE},
    {"hakei", "double", &DMSTsryPrice::hakei},
    {"price", "double", &DMSTsryPrice::price},
};

// "(processNameU_CODE=? or ...)" for the processes, whose codes are appended to `values`.
QString anyProcess(const QVector<qint32>& processes, QVariantList& values) {
    // Two processes 4 and 9 give "(processNameU_CODE=? or processNameU_CODE=?)" and append 4 and
    // 9. The list must hold at least one process, as an empty one leaves bare brackets.
    QString filter;
    for (const qint32 u : processes) {
        filter +=
            (filter.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("processNameU_CODE=?");
        values << u;
    }
    // The brackets keep the or-chain together when a caller puts a diameter test and "and" before
    // it.
    return u'(' + filter + u')';
}

}  // namespace

const MSTschema& MSTsryPrice::tableSchema() {
    static const MSTschema schema("TBLsryPrice", kColumns, {}, {}, {});
    return schema;
}

MSTsryPrice::MSTsryPrice() : MSTtable(tableSchema(), kColumns) {}

void MSTsryPrice::checkTable() {
    createTable();
}

// Defined here because kColumns, which turns the field pointers into column names, is visible in
// this file only.
QStringList MSTcolumnNames(const MSTfields<DMSTsryPrice>& fields) {
    return MSTnamesOf<DMSTsryPrice>(kColumns, fields);
}

void MSTsryPrice::searchOfProcesses(const QVector<qint32>& processes) {
    QVariantList values;
    const QString filter = anyProcess(processes, values);
    // By key within a diameter: of two rows of one process there, the later one shows.
    searchDataP(MSTcolumnNames({&DMSTsryPrice::U_CODE, &DMSTsryPrice::processNameU_CODE, &DMSTsryPrice::hakei,
                                &DMSTsryPrice::price})
                    .join(u','),
                QStringLiteral("where ") + filter + QStringLiteral(" order by hakei,U_CODE"), values);
}

void MSTsryPrice::searchNearestDiameter(const QVector<qint32>& processes, double hakei) {
    // The diameter goes in first because its question mark precedes those of the processes.
    QVariantList values{hakei};
    const QString filter = anyProcess(processes, values);
    searchDataP(QString(),
                QStringLiteral("where hakei>=? and ") + filter + QStringLiteral(" order by hakei limit 1"),
                values);
    // With prices at 100, 150 and 200, a hakei of 120 finds 150 and ends here; 250 finds nothing
    // and falls through to 100.
    if (recordCount > 0) return;
    // The second select has no diameter test, so its value must go to keep values and question
    // marks paired.
    values.removeFirst();
    searchDataP(QString(), QStringLiteral("where ") + filter + QStringLiteral(" order by hakei limit 1"),
                values);
}

void MSTsryPrice::searchAtDiameter(const QVector<qint32>& processes, double hakei) {
    QVariantList values{hakei};
    const QString filter = anyProcess(processes, values);
    searchDataP(QString(), QStringLiteral("where hakei=? and ") + filter + QStringLiteral(" order by U_CODE"),
                values);
}
