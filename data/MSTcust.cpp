/*
 * Declares the columns, indexes and backup order of TBLcust and builds the schema and the table
 * object from them. The column names given to callers come from the same list that creates the
 * table. The two ledger-mark methods pass this table on to MSTdirtyMark, which holds the rules for
 * moving and clearing a mark.
 */
#include "data/MSTcust.h"

#include "data/MSTcolumnNames.h"

#include "data/MSTdirtyMark.h"

namespace {

// The member's C++ type, not the SQL type beside it, decides the column's kind (MSTcolumn::kind).
// The compiler does not check that name and member belong together: two swapped members of one
// type would fill each other's fields.
const MSTcolumn<DMSTcust> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTcust::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTcust::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTcust::U_CODE},
    {"addzip1", "text", &DMSTcust::addzip1},
    {"addzip2", "text", &DMSTcust::addzip2},
    {"add1", "text", &DMSTcust::add1},
    {"add2", "text", &DMSTcust::add2},
    {"add3", "text", &DMSTcust::add3},
    {"addFax", "text", &DMSTcust::addFax},
    {"addTel", "text", &DMSTcust::addTel},
    {"FLGcompany", "boolean", &DMSTcust::FLGcompany},
    {"FLGdmNG", "boolean", &DMSTcust::FLGdmNG},
    {"name", "text", &DMSTcust::name},
    {"yomikana", "text", &DMSTcust::yomikana},
    {"shortName", "text", &DMSTcust::shortName},
    {"staffU_CODE", "integer", &DMSTcust::staffU_CODE},
    {"shitenU_CODE", "integer", &DMSTcust::shitenU_CODE},
    {"NoInShiten", "integer", &DMSTcust::NoInShiten},
    {"memo", "text", &DMSTcust::memo},
    {"memorialDate", "DATETIME", &DMSTcust::memorialDate},
    {"tantoName", "text", &DMSTcust::tantoName},
    {"tantoYakusyoku", "text", &DMSTcust::tantoYakusyoku},
    {"SHflag", "boolean", &DMSTcust::SHflag},
    {"SHlimitDay", "integer", &DMSTcust::SHlimitDay},
    {"SHpayMonth", "integer", &DMSTcust::SHpayMonth},
    {"SHpayDay", "integer", &DMSTcust::SHpayDay},
    {"SHstartMoney1", "integer", &DMSTcust::SHstartMoney1},
    {"SHstartMoney2", "integer", &DMSTcust::SHstartMoney2},
    {"SHtaxCalc", "integer", &DMSTcust::SHtaxCalc},
    {"SHtaxRise", "integer", &DMSTcust::SHtaxRise},
    {"URflag", "boolean", &DMSTcust::URflag},
    {"URflgPrintBill", "boolean", &DMSTcust::URflgPrintBill},
    {"URflgSellTEIKA", "boolean", &DMSTcust::URflgSellTEIKA},
    {"URlimitDay", "integer", &DMSTcust::URlimitDay},
    {"URincomeMonth", "integer", &DMSTcust::URincomeMonth},
    {"URincomeDay", "integer", &DMSTcust::URincomeDay},
    {"URstartMoney1", "integer", &DMSTcust::URstartMoney1},
    {"URstartMoney2", "integer", &DMSTcust::URstartMoney2},
    {"URtaxCalc", "integer", &DMSTcust::URtaxCalc},
    {"URtaxRise", "integer", &DMSTcust::URtaxRise},
    {"URpricePat", "integer", &DMSTcust::URpricePat},
    {"URpriceRatio", "double", &DMSTcust::URpriceRatio},
    {"INTtmp01", "integer", &DMSTcust::INTtmp01},
    {"X_number", "text", &DMSTcust::X_number},
    {"X_updateDate", "DATETIME", &DMSTcust::X_updateDate},
    {"X_updateDateStart", "DATETIME", &DMSTcust::X_updateDateStart},
    {"X_searchStr", "text", &DMSTcust::X_searchStr},
};

// The few rows marked for a ledger rebuild are found through this index, not by a
// scan of every row (the ledger windows ask on each load); so are the rows stamped in
// the last seconds, which every open ledger list asks for each second.
const MSTindexDef kIndexes[] = {{"IDX_CUST_MARK", "X_updateDate"}, {"IDX_CUST_STAMP", "DATEmodify"}};

// The block leaves out the claim stamp X_updateDateStart; the start-up sets a missing one.
const MSTbackupColumn kBackup[] = {
    {"DATEcreate"},     {"DATEmodify"},     {"U_CODE"},         {"addzip1"},    {"addzip2"},
    {"add1"},           {"add2"},           {"add3"},           {"addFax"},     {"addTel"},
    {"FLGcompany"},     {"FLGdmNG"},        {"name"},           {"yomikana"},   {"shortName"},
    {"staffU_CODE"},    {"shitenU_CODE"},   {"NoInShiten"},     {"memo"},       {"memorialDate"},
    {"tantoName"},      {"tantoYakusyoku"}, {"SHflag"},         {"SHlimitDay"}, {"SHpayMonth"},
    {"SHpayDay"},       {"SHstartMoney1"},  {"SHstartMoney2"},  {"SHtaxCalc"},  {"SHtaxRise"},
    {"URflag"},         {"URflgPrintBill"}, {"URflgSellTEIKA"}, {"URlimitDay"}, {"URincomeMonth"},
    {"URincomeDay"},    {"URstartMoney1"},  {"URstartMoney2"},  {"URtaxCalc"},  {"URtaxRise"},
    {"X_number"},       {"X_updateDate"},   {"X_searchStr"},    {"INTtmp01"},   {"URpricePat"},
    {"URpriceRatio", 3}};

}  // namespace

const MSTschema& MSTcust::tableSchema() {
    // The empty fourth argument is the default rows: this table has none.
    static const MSTschema schema("TBLcust", kColumns, kIndexes, {}, kBackup);
    return schema;
}

// MSTschema knows no record type, so the table is also given kColumns itself, whose member
// pointers tell which field each column fills.
MSTcust::MSTcust() : MSTtable(tableSchema(), kColumns) {}

// Names come in the order of `fields`, not of the table: name before addTel if asked so. A field
// without a column is skipped silently, which would leave the names out of step with the values
// bound for them.
QStringList MSTcolumnNames(const MSTfields<DMSTcust>& fields) {
    return MSTnamesOf<DMSTcust>(kColumns, fields);
}

void MSTcust::checkTable() {
    createTable();
}

// With a mark on day 10, a call for day 20 leaves it there and one for day 5 moves it to day 5.
QUBRAresult MSTcust::LIBsetUpdateDate(qint32 custU_CODE, const QString& dateText) {
    return MSTdirtyMark::lower(*this, custU_CODE, dateText);
}

// Pass the mark as it was read before the recalculation began. If a change has lowered it since,
// the values differ and the mark stays, so that change is still recalculated; a mark read afresh
// just before clearing would lose it.
QUBRAresult MSTcust::LIBclearUpdateDate(qint32 custU_CODE, const QString& markRead) {
    return MSTdirtyMark::clear(*this, custU_CODE, markRead);
}
