/*
 * Declares the product table and carries out the few writes that need more than the general table
 * class. The column list ties each database column to a record member, and the schema, the table
 * object and the name look-up all draw on it. Recalculation marks are handed to the shared
 * dirty-mark code, which works on this table object. Copying a product reads the source row first
 * and then inserts under a write lock, while a price update sends a record of which just one field
 * is named. The backup and copy lists are kept by hand beside the column list and have to be
 * looked at whenever that one changes.
 */
#include "data/MSTprod.h"

#include "data/MSTcolumnNames.h"

#include "data/MSTdirtyMark.h"
#include "data/MSTrowCopy.h"
#include "lib/QUBRAdb.h"

namespace {

// A column added here becomes part of the table's schema, but it is neither backed up nor copied
// until kBackup and kCopied name it too. The database name and the member name can differ, as with
// name and Name or memo and Memo, so SQL text has to use the string on the left.
const MSTcolumn<DMSTprod> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTprod::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTprod::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTprod::U_CODE},
    {"FLGbuai", "boolean", &DMSTprod::FLGbuai},
    {"FLGdaichoDSP", "boolean", &DMSTprod::FLGdaichoDSP},
    {"FLGdaichoPRT", "boolean", &DMSTprod::FLGdaichoPRT},
    {"FLGjyoudai", "boolean", &DMSTprod::FLGjyoudai},
    {"FLGretire", "boolean", &DMSTprod::FLGretire},
    {"FLGsyukka", "boolean", &DMSTprod::FLGsyukka},
    {"FLGtanaoroshiDSP", "boolean", &DMSTprod::FLGtanaoroshiDSP},
    {"FLGtanaoroshiPRT", "boolean", &DMSTprod::FLGtanaoroshiPRT},
    {"kataban", "text", &DMSTprod::kataban},
    {"name", "text", &DMSTprod::Name},
    {"yomikana", "text", &DMSTprod::yomikana},
    {"shortName", "text", &DMSTprod::shortName},
    {"memo", "text", &DMSTprod::Memo},
    {"unitU_CODE", "integer", &DMSTprod::unitU_CODE},
    {"ZAIKOstartNum", "integer", &DMSTprod::ZAIKOstartNum},
    {"NoInPCAT", "integer", &DMSTprod::NoInPCAT},
    {"PcatU_CODE", "integer", &DMSTprod::PcatU_CODE},
    {"PcatU_CODE2", "integer", &DMSTprod::PcatU_CODE2},
    {"PcatU_CODE3", "integer", &DMSTprod::PcatU_CODE3},
    {"PcatU_CODE4", "integer", &DMSTprod::PcatU_CODE4},
    {"ScustU_CODE", "integer", &DMSTprod::ScustU_CODE},
    {"Sprice", "double", &DMSTprod::Sprice},
    {"StaxRise", "integer", &DMSTprod::StaxRise},
    {"Uprice1", "double", &DMSTprod::Uprice1},
    {"Uprice2", "double", &DMSTprod::Uprice2},
    {"UtaxRise", "integer", &DMSTprod::UtaxRise},
    {"RKTNcategoryAuto", "text", &DMSTprod::RKTNcategoryAuto},
    {"RKTNcategoryDiff", "text", &DMSTprod::RKTNcategoryDiff},
    {"RKTNflgNotSend", "boolean", &DMSTprod::RKTNflgNotSend},
    {"RKTNkataban", "text", &DMSTprod::RKTNkataban},
    {"RKTNdateFirstSend", "DATETIME", &DMSTprod::RKTNdateFirstSend},
    {"X_longProdNum", "text", &DMSTprod::X_longProdNum},
    {"X_shortProdNum", "text", &DMSTprod::X_shortProdNum},
    {"X_updateDate", "DATETIME", &DMSTprod::X_updateDate},
    {"X_updateDateStart", "DATETIME", &DMSTprod::X_updateDateStart},
    {"X_searchStr", "text", &DMSTprod::X_searchStr},
    {"RKTNkatabanBefore", "text", &DMSTprod::RKTNkatabanBefore},
    {"RKTNitemCat", "text", &DMSTprod::RKTNitemCat},
    {"RKTNitemCatBefore", "text", &DMSTprod::RKTNitemCatBefore},
    {"FLGnoNEBIKIforPOS", "boolean", &DMSTprod::FLGnoNEBIKIforPOS},
};

// The few rows marked for a ledger rebuild are found through this index, not by a
// scan of every row (the ledger windows ask on each load); so are the rows stamped in
// the last seconds, which every open ledger list asks for each second.
const MSTindexDef kIndexes[] = {{"IDX_PROD_MARK", "X_updateDate"}, {"IDX_PROD_STAMP", "DATEmodify"}};

// Prices keep three decimals in the block; the marketplace columns follow the derived ones.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},
                                   {"DATEmodify"},
                                   {"U_CODE"},
                                   {"FLGbuai"},
                                   {"FLGdaichoDSP"},
                                   {"FLGdaichoPRT"},
                                   {"FLGjyoudai"},
                                   {"FLGretire"},
                                   {"FLGsyukka"},
                                   {"FLGtanaoroshiDSP"},
                                   {"FLGtanaoroshiPRT"},
                                   {"kataban"},
                                   {"name"},
                                   {"yomikana"},
                                   {"shortName"},
                                   {"memo"},
                                   {"unitU_CODE"},
                                   {"ZAIKOstartNum"},
                                   {"NoInPCAT"},
                                   {"PcatU_CODE"},
                                   {"PcatU_CODE2"},
                                   {"PcatU_CODE3"},
                                   {"PcatU_CODE4"},
                                   {"ScustU_CODE"},
                                   {"Sprice", 3},
                                   {"StaxRise"},
                                   {"Uprice1", 3},
                                   {"Uprice2", 3},
                                   {"UtaxRise"},
                                   {"X_longProdNum"},
                                   {"X_shortProdNum"},
                                   {"X_updateDate"},
                                   {"X_searchStr"},
                                   {"RKTNcategoryAuto"},
                                   {"RKTNcategoryDiff"},
                                   {"RKTNflgNotSend"},
                                   {"RKTNkataban"},
                                   {"RKTNdateFirstSend"},
                                   {"RKTNkatabanBefore"},
                                   {"RKTNitemCat"},
                                   {"RKTNitemCatBefore"},
                                   {"FLGnoNEBIKIforPOS"},
                                   {"X_updateDateStart"}};

// A copy takes every column but the key, the stamps, the marketplace columns and the claim stamp.
const QStringList kCopied = {
    QStringLiteral("FLGbuai"),
    QStringLiteral("FLGdaichoDSP"),
    QStringLiteral("FLGdaichoPRT"),
    QStringLiteral("FLGjyoudai"),
    QStringLiteral("FLGretire"),
    QStringLiteral("FLGsyukka"),
    QStringLiteral("FLGtanaoroshiDSP"),
    QStringLiteral("FLGtanaoroshiPRT"),
    QStringLiteral("kataban"),
    QStringLiteral("name"),
    QStringLiteral("yomikana"),
    QStringLiteral("shortName"),
    QStringLiteral("memo"),
    QStringLiteral("unitU_CODE"),
    QStringLiteral("ZAIKOstartNum"),
    QStringLiteral("NoInPCAT"),
    QStringLiteral("PcatU_CODE"),
    QStringLiteral("PcatU_CODE2"),
    QStringLiteral("PcatU_CODE3"),
    QStringLiteral("PcatU_CODE4"),
    QStringLiteral("ScustU_CODE"),
    QStringLiteral("Sprice"),
    QStringLiteral("StaxRise"),
    QStringLiteral("Uprice1"),
    QStringLiteral("Uprice2"),
    QStringLiteral("UtaxRise"),
    QStringLiteral("X_longProdNum"),
    QStringLiteral("X_shortProdNum"),
    QStringLiteral("X_updateDate"),
    QStringLiteral("X_searchStr"),
    QStringLiteral("FLGnoNEBIKIforPOS"),
};

}  // namespace

const MSTschema& MSTprod::tableSchema() {
    // The empty argument stands where default rows would go: a new product table starts without
    // any. The schema is built once, at the first call, and shared by every table object.
    static const MSTschema schema("TBLprod", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTprod::MSTprod() : MSTtable(tableSchema(), kColumns) {}

// Turns member pointers of a product record into column names. It is defined here because the
// column list is visible in this file only.
QStringList MSTcolumnNames(const MSTfields<DMSTprod>& fields) {
    return MSTnamesOf<DMSTprod>(kColumns, fields);
}

void MSTprod::checkTable() {
    createTable();
}

// An earlier mark wins: with a mark at 1 March, a call for 1 May changes nothing, while a call for
// 1 February moves it there. Callers can therefore mark in any order and the earliest date
// remains.
QUBRAresult MSTprod::LIBsetUpdateDate(qint32 prodU_CODE, const QString& dateText) {
    return MSTdirtyMark::lower(*this, prodU_CODE, dateText);
}

// markRead must be the value the caller read before it began recalculating. If another workstation
// lowers the mark from 1 March to 1 February meanwhile, the stored value no longer matches, the
// mark stays, and the days from 1 February are still due for recalculation.
QUBRAresult MSTprod::LIBclearUpdateDate(qint32 prodU_CODE, const QString& markRead) {
    return MSTdirtyMark::clear(*this, prodU_CODE, markRead);
}

QUBRAresult MSTprod::duplicateData(qint32 prodU_CODE) {
    // The source is read before the lock is taken, so the copy shows the product as it was at this
    // moment, and the table is not held while the values are prepared.
    const QUBRArecordSet source =
        QUBRA_SYS_DBsqlSelectP(MSTrowCopy::sourceSelect(tableSchema(), kCopied), {prodU_CODE});
    // An unknown code ends here, before any lock or write.
    if (source.RecordCount() < 1)
        return QUBRAresult::failure(QString(), QStringLiteral("no row %1 to copy").arg(prodU_CODE));
    // The values come in the order of kCopied. The insert below takes its column names from the
    // same list, so names and values stay in step when the list changes.
    const QVariantList values = MSTrowCopy::values(tableSchema(), kCopied, source);

    // The key comes from the insert itself, under the lock; a failed insert leaves the table as it was.
    QUBRAtransaction lock({tableSchema().table(), QStringLiteral("TBLqubraZIP")});
    // This opens a transaction of its own, which is why the caller must not already be in one.
    // When it cannot start, nothing has been written.
    if (!lock.started()) return lock.result();
    const QUBRAresult inserted = insertDataP(kCopied.join(u','), values);
    // Leaving without a commit gives up the transaction, and with it the insert.
    if (inserted.failed()) return inserted;
    // Taken directly after the insert, before another statement can change what the last inserted
    // key is.
    const qint64 key = QUBRAlastInsertId();
    const QUBRAresult committed = lock.commit();
    // The key is handed out only once the commit has succeeded, so a caller never receives the
    // code of a row that was not kept. On failure the commit's own result goes back instead.
    return committed.failed() ? committed : QUBRAresult::withKey(key);
}

// Builds a record holding just the key and the new price, so the product need not be read first.
// The key selects the row to update.
QUBRAresult MSTprod::LIBstoreSellingPrice(qint32 prodU_CODE, double price) {
    DMSTprod product;
    product.U_CODE = prodU_CODE;
    product.Uprice2 = price;
    // The field list is essential: the other members of this record are mere defaults, and naming
    // only Uprice2 keeps them from replacing the product's stored names, flags and other prices.
    return updateRecord(product, {&DMSTprod::Uprice2});
}

QUBRAresult MSTprod::LIBstorePurchasePrice(qint32 prodU_CODE, double price) {
    DMSTprod product;
    product.U_CODE = prodU_CODE;
    product.Sprice = price;
    // Sprice alone is named here, so Uprice2 and the product's other data keep their stored
    // values.
    return updateRecord(product, {&DMSTprod::Sprice});
}
