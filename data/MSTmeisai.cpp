/*
 * Defines the slip-line table TBLmeisai through constant arrays for its columns, indexes, backup
 * block and copied columns, and reads a slip's lines or copies one of them. The schema and the row
 * mapping both rest on kColumns, so a new column starts there and also needs an entry in kBackup
 * and kCopied if the backup or a copied line is to carry it. The two readers go through
 * searchDataP and hand out the first recordCount entries of dat, so they share that state with
 * their caller. duplicateData reads its source row first, then numbers and inserts the copy in a
 * transaction of its own.
 */
#include "data/MSTmeisai.h"

#include "data/MSTcolumnNames.h"

#include "data/MSTrowCopy.h"
#include "lib/QUBRAdb.h"

namespace {

// Each entry ties a column name and its SQL type to the row member that holds the value. U_CODE is
// drawn by auto_increment, which is why duplicateData can leave it out of its insert and ask for
// the new key afterwards.
const MSTcolumn<DMSTmeisai> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTmeisai::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTmeisai::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTmeisai::U_CODE},
    {"U_U_CODE", "integer", &DMSTmeisai::U_U_CODE},
    {"shitenU_CODE", "integer", &DMSTmeisai::shitenU_CODE},
    {"no", "double", &DMSTmeisai::no},
    {"custU_CODE", "integer", &DMSTmeisai::custU_CODE},
    {"custU_CODE2", "integer", &DMSTmeisai::custU_CODE2},
    {"prodU_CODE", "integer", &DMSTmeisai::prodU_CODE},
    {"prodKataban", "text", &DMSTmeisai::prodKataban},
    {"prodName", "text", &DMSTmeisai::prodName},
    {"prodTanka", "double", &DMSTmeisai::prodTanka},
    {"prodGenka", "double", &DMSTmeisai::prodGenka},
    {"prodCount", "double", &DMSTmeisai::prodCount},
    {"prodCount2", "double", &DMSTmeisai::prodCount2},
    {"prodUnit", "integer", &DMSTmeisai::prodUnit},
    {"prodPrice", "double", &DMSTmeisai::prodPrice},
    {"prodTaxS", "integer", &DMSTmeisai::prodTaxS},
    {"prodTaxU", "integer", &DMSTmeisai::prodTaxU},
    {"prodTax", "double", &DMSTmeisai::prodTax},
    {"prodMemo", "text", &DMSTmeisai::prodMemo},
    {"FLGlastMeisai", "boolean", &DMSTmeisai::FLGlastMeisai},
    {"PreStageU_CODE", "integer", &DMSTmeisai::preStageU_CODE},
    {"X_prodPriceForTax", "double", &DMSTmeisai::X_prodPriceForTax},
    {"X_Dcat", "integer", &DMSTmeisai::X_Dcat},
    {"X_Ddate", "DATETIME", &DMSTmeisai::X_Ddate},
    {"X_profit", "double", &DMSTmeisai::X_profit},
    {"X_searchStr", "text", &DMSTmeisai::X_searchStr},
    {"X_Dno", "text", &DMSTmeisai::X_Dno},
};

const MSTindexDef kIndexes[] = {
    {"IDX_U_U_CODE", "U_U_CODE"},
    {"IDX_PRODU_CODE", "prodU_CODE"},
    // The earlier lines of a counterpart (the slip windows' history) by the slip kinds of a side.
    {"IDX_MEISAI_CUST_DCAT", "custU_CODE,X_Dcat"},
    // A product's lines in date order, without sorting them.
    {"IDX_MEISAI_PROD_DATE", "prodU_CODE,X_Ddate"},
    // The lines of a kind in a period (the statistics by category).
    {"IDX_MEISAI_DCAT_DATE", "X_Dcat,X_Ddate"},
    // The lines booked against an order, by kind and in date order (the order profitability list).
    {"IDX_MEISAI_ORDER_DCAT", "preStageU_CODE,X_Dcat,X_Ddate"},
};

// Amounts and quantities with two decimals, the line number as a whole number.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},     {"DATEmodify"},    {"U_CODE"},
                                   {"U_U_CODE"},       {"no", 0},         {"custU_CODE"},
                                   {"prodU_CODE"},     {"prodKataban"},   {"prodName"},
                                   {"prodTanka", 2},   {"prodGenka", 2},  {"prodCount", 2},
                                   {"prodCount2", 2},  {"prodUnit"},      {"prodPrice", 2},
                                   {"prodTaxS"},       {"prodTaxU"},      {"prodTax", 2},
                                   {"prodMemo"},       {"FLGlastMeisai"}, {"X_prodPriceForTax", 2},
                                   {"X_Dcat"},         {"X_Ddate"},       {"X_profit", 2},
                                   {"X_searchStr"},    {"X_Dno"},         {"custU_CODE2"},
                                   {"preStageU_CODE"}, {"shitenU_CODE"}};

// A copy takes every column but the key, the stamps and the line number.
const QStringList kCopied = {
    QStringLiteral("U_U_CODE"),          QStringLiteral("shitenU_CODE"), QStringLiteral("custU_CODE"),
    QStringLiteral("custU_CODE2"),       QStringLiteral("prodU_CODE"),   QStringLiteral("prodKataban"),
    QStringLiteral("prodName"),          QStringLiteral("prodTanka"),    QStringLiteral("prodGenka"),
    QStringLiteral("prodCount"),         QStringLiteral("prodCount2"),   QStringLiteral("prodUnit"),
    QStringLiteral("prodPrice"),         QStringLiteral("prodTaxS"),     QStringLiteral("prodTaxU"),
    QStringLiteral("prodTax"),           QStringLiteral("prodMemo"),     QStringLiteral("FLGlastMeisai"),
    QStringLiteral("X_prodPriceForTax"), QStringLiteral("X_Dcat"),       QStringLiteral("X_Ddate"),
    QStringLiteral("X_profit"),          QStringLiteral("X_searchStr"),  QStringLiteral("X_Dno"),
    QStringLiteral("PreStageU_CODE"),
};

}  // namespace

// The schema is built once, on the first call, and the same object is returned from then on, so
// the reference stays valid for the rest of the run.
const MSTschema& MSTmeisai::tableSchema() {
    static const MSTschema schema("TBLmeisai", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTmeisai::MSTmeisai() : MSTtable(tableSchema(), kColumns) {}

// The overload for this row type: the names are looked up in kColumns, so callers can name fields
// by member and need not repeat the column spelling.
QStringList MSTcolumnNames(const MSTfields<DMSTmeisai>& fields) {
    return MSTnamesOf<DMSTmeisai>(kColumns, fields);
}

void MSTmeisai::checkTable() {
    createTable();
}

// The source is read through a plain select, not through searchDataP, and the copy is written with
// the values just as they were read. Three lists must stay in step: the select, the values and the
// column list of the insert all follow the order of kCopied.
QUBRAresult MSTmeisai::duplicateData(qint32 meisaiU_CODE) {
    const QUBRArecordSet source =
        QUBRA_SYS_DBsqlSelectP(MSTrowCopy::sourceSelect(tableSchema(), kCopied), {meisaiU_CODE});
    // Leaving here, before the lock is taken, means an unknown code costs the other workstations
    // no waiting.
    if (source.RecordCount() < 1)
        return QUBRAresult::failure(QString(), QStringLiteral("no row %1 to copy").arg(meisaiU_CODE));
    // The values come in the order of kCopied, whose first entry is U_U_CODE. The numbering below
    // takes the slip's code from values.first(), so that entry must stay first.
    const QVariantList values = MSTrowCopy::values(tableSchema(), kCopied, source);

    // The number and the key are taken under the lock, the key from the insert itself;
    // a failed insert leaves the table as it was.
    QUBRAtransaction lock({tableSchema().table(), QStringLiteral("TBLqubraZIP")});
    // The lock must cover both the reading of the highest number and the insert; otherwise two
    // workstations could read the same maximum and give two lines one number.
    if (!lock.started()) return lock.result();
    const QUBRArecordSet last = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(no) from TBLmeisai where U_U_CODE=?"), {values.first()});
    const double no = (last.RecordCount() > 0 ? last.IdxField(1).DoubleValue() : 0.0) + 1.0;
    // The number goes in front on both sides, as first column and as first value, so the remaining
    // values still line up with kCopied.
    const QUBRAresult inserted =
        insertDataP(QStringLiteral("no,") + kCopied.join(u','), QVariantList{no} + values);
    if (inserted.failed()) return inserted;
    // The id is that of the connection's latest insert, so it is fetched at once and kept over the
    // commit.
    const qint64 key = QUBRAlastInsertId();
    const QUBRAresult committed = lock.commit();
    // The key is given out only after the commit has succeeded, so a caller never gets the code of
    // a line that was not kept.
    return committed.failed() ? committed : QUBRAresult::withKey(key);
}

// U_CODE as second sort key gives lines with equal no a fixed order, so repeated reads agree.
QVector<DMSTmeisai> MSTmeisai::LIBlinesOf(qint32 slipU_CODE) {
    searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no,U_CODE"), {slipU_CODE});
    // Only the first recordCount entries belong to this search; a slip without lines gives an
    // empty list.
    return dat.mid(0, recordCount);
}

// Both left joins keep a line whose unit or supplier is not found. The columns are written with
// their table names because U_CODE exists in all three tables and would be ambiguous alone.
MSTmeisai::NamedLines MSTmeisai::LIBnamedLinesOf(qint32 slipU_CODE) {
    NamedLines named;
    // The names first, where no column of the lines can take their place.
    searchDataP(QStringLiteral("TBLunit.name as X_unitName,TBLcust.name as X_supplierName,TBLmeisai.*"),
                QStringLiteral("left join TBLunit on TBLunit.U_CODE=TBLmeisai.prodUnit "
                               "left join TBLcust on TBLcust.U_CODE=TBLmeisai.custU_CODE2 "
                               "where TBLmeisai.U_U_CODE=? order by TBLmeisai.no,TBLmeisai.U_CODE"),
                {slipU_CODE}, [&named](const QSqlQuery& q, bool localFile) {
                    // The callback adds one entry to each name list for a row, so lines[i],
                    // unitNames[i] and supplierNames[i] belong together. QSqlQuery counts columns
                    // from 0: 0 is the unit's name and 1 the supplier's, as the select lists them.
                    named.unitNames << QUBRAfield(q.value(0), localFile).UTF8value();
                    named.supplierNames << QUBRAfield(q.value(1), localFile).UTF8value();
                });
    named.lines = dat.mid(0, recordCount);
    return named;
}
