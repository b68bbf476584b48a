#include "data/MSTprice.h"

#include "lib/QUBRAdb.h"

namespace {

const MSTcolumn<DMSTprice> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTprice::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTprice::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTprice::U_CODE},
    {"price", "double", &DMSTprice::price},
    {"U_CODEc", "integer", &DMSTprice::U_CODEc},
    {"U_CODEp", "integer", &DMSTprice::U_CODEp},
};

// Two decimals as the file has always written prices; a price with more keeps every
// digit (the writer never rounds), so a restore gives back what was stored.
const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"},
                                   {"price", 2},   {"U_CODEc"},    {"U_CODEp"}};

// A customer's newest price of a product: the product look-up reads it for every row.
// Every customer's price of one product: the price list by product.
const MSTindexDef kIndexes[] = {{"IDX_PRICE_CUST_PROD", "U_CODEc,U_CODEp,DATEmodify"},
                                {"IDX_PRICE_PROD", "U_CODEp"}};

const QString kPair =
    QStringLiteral("where (U_CODEc=?) and (U_CODEp=?) order by DATEmodify DESC,U_CODE DESC");

}  // namespace

const MSTschema& MSTprice::tableSchema() {
    static const MSTschema schema("TBLprice", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTprice::MSTprice() : MSTtable(tableSchema(), kColumns) {}

void MSTprice::checkTable() {
    createTable();
}

void MSTprice::LIBsearchPrice(qint32 custU_CODE, qint32 prodU_CODE) {
    searchDataP(QString(), kPair + QStringLiteral(" limit 1"), {custU_CODE, prodU_CODE});
}

QUBRAresult MSTprice::LIBstorePrice(qint32 custU_CODE, qint32 prodU_CODE, double price) {
    QUBRAtransaction lock({tableSchema().table(), QStringLiteral("TBLqubraZIP")});
    if (!lock.started()) return lock.result();
    LIBsearchPrice(custU_CODE, prodU_CODE);
    const QUBRAresult written =
        recordCount > 0
            ? updateDataP(QStringLiteral("price=?"), QStringLiteral("(U_CODEc=?) and (U_CODEp=?)"),
                          {price, custU_CODE, prodU_CODE})
            : insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {price, custU_CODE, prodU_CODE});
    if (written.failed()) return written;
    return lock.commit();
}
