// Every table is created with exactly the columns and types of its layout, on both
// engines, and its creation is silent, repeatable and keeps the silencing flag.
#include <gtest/gtest.h>

#include <functional>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"
#include "data/tests/DataTest.h"
#include "data/tests/SchemaReport.h"

namespace {

// The tables' column definitions as their layouts give them, in the order the
// start-up creates them (the staff table reads the branches).
struct Layout {
    const char* table;
    // A comma-separated list of names with their types, the form expectedColumns() works from. It
    // states the layout a second time beside the declaration in the table class, so a change of
    // columns has to be made in both.
    const char* definitions;
    // checkTable() takes an argument for some tables and none for others; a function without
    // arguments lets the tests treat them alike. The creation runs when a test calls it, not when
    // the array below is initialised.
    std::function<void()> create;
};

// The order matters, since the tests call create() from top to bottom and TBLstaff needs TBLshiten
// before it. Adjacent string pieces are joined with nothing between them, so a piece that ends
// inside a definition must carry its own trailing space.
const Layout kLayouts[] = {
    {"TBLversion",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key "
     "auto_increment,versionSerial "
     "integer,STRpassword text",
     [] { EXPECT_DONE(MSTversion().checkTable(true)); }},
    {"TBLprinterList",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,INTosType "
     "integer,"
     "STRipAddress text,STRsetupString text,STRoutputName text",
     [] { MSTprinterList().checkTable(); }},
    {"TBLdefParam",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key "
     "auto_increment,updatedMonth "
     "integer,updatedDATE DATETIME,updatedMonthP integer,updatedDATEp DATETIME,Pcalc1 boolean,Pcalc2 "
     "boolean,Pcalc3 "
     "boolean,PsTax integer,PuTax integer,printDef1 boolean,printDef2 boolean,printDef3 boolean,printDef4 "
     "boolean,printDef5 boolean,printDef6 boolean,printDef7 boolean,printGname text,printGadd "
     "text,printGbank "
     "text,printGadvr text,SlimitDay integer,SpayMonth integer,SpayDay integer,Stax1 integer,Stax2 "
     "integer,ScalcRaise "
     "integer,UcustCat boolean,UlimitDay integer,UincomeMonth integer,UincomeDay integer,Utax1 integer,Utax2 "
     "integer,UuseFixPrice boolean,UcalcRaise integer,paperTypeUS integer,machineSerial integer,sealX "
     "integer,sealY "
     "integer,RKTNdateLastSend DATETIME,POScustU_CODE integer,POScustU_CODE2 integer,POScustU_CODE3 "
     "integer,POSnebikiProdU_CODE integer,POSflgNEBIKIanytime boolean,POSimagePath text,POSmessage "
     "text,POSmessageU "
     "text,POSprintLeftOffset integer,POSincomeCat1 integer,POSincomeCat2 integer,POSincomeCat3 "
     "integer,POSincomeCat4 "
     "integer,POSsubDisplayX integer,POSsubDisplayY integer,POScalcProdCat1 integer,POScalcProdCat2 "
     "integer,POScalcProdCat3 integer,POScalcProdCat4 integer,POScalcProdCat5 integer,POScalcProdCat6 "
     "integer,POScalcProdCat7 integer,POSincomeFLGproDiv1 boolean,POSincomeFLGproDiv2 "
     "boolean,POSincomeFLGproDiv3 "
     "boolean,POSincomeFLGproDiv4 boolean,FLGmemoPrint boolean,UDpaperType integer,printerFont "
     "text,POSflgUstart "
     "boolean",
     [] { EXPECT_DONE(MSTdefParam().checkTable(true)); }},
    {"TBLcust",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,addzip1 "
     "text,addzip2 text,add1 text,add2 text,add3 text,addFax text,addTel text,FLGcompany boolean,FLGdmNG "
     "boolean,name "
     "text,yomikana text,shortName text,staffU_CODE integer,shitenU_CODE integer,NoInShiten integer,memo "
     "text,memorialDate DATETIME,tantoName text,tantoYakusyoku text,SHflag boolean,SHlimitDay "
     "integer,SHpayMonth "
     "integer,SHpayDay integer,SHstartMoney1 integer,SHstartMoney2 integer,SHtaxCalc integer,SHtaxRise "
     "integer,URflag "
     "boolean,URflgPrintBill boolean,URflgSellTEIKA boolean,URlimitDay integer,URincomeMonth "
     "integer,URincomeDay "
     "integer,URstartMoney1 integer,URstartMoney2 integer,URtaxCalc integer,URtaxRise integer,URpricePat "
     "integer,URpriceRatio double,INTtmp01 integer,X_number text,X_updateDate DATETIME,X_updateDateStart "
     "DATETIME,X_searchStr text",
     [] { MSTcust().checkTable(); }},
    {"TBLshiten",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,no "
     "integer,name "
     "text,FLGclose boolean",
     [] { EXPECT_DONE(MSTshiten().checkTable(true)); }},
    {"TBLstaff",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,NoInShiten "
     "integer,name text,FLGretire boolean,shitenU_CODE integer",
     [] { EXPECT_DONE(MSTstaff().checkTable(true)); }},
    {"TBLunit",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,name text",
     [] { EXPECT_DONE(MSTunit().checkTable(true)); }},
    {"TBLcatMoney",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,name text",
     [] { EXPECT_DONE(MSTcatMoney().checkTable(true)); }},
    {"TBLcatProd",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,no "
     "integer,name "
     "text,FLGnoRakuten boolean",
     [] { EXPECT_DONE(MSTcatProd().checkTable(true)); }},
    {"TBLtax",
     "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,startDate "
     "datetime,rate double",
     [] { EXPECT_DONE(MSTtax().checkTable(true)); }},
};

class SchemaTest : public DataTest {};

TEST_P(SchemaTest, EveryTableHasExactlyTheColumnsAndTypesOfItsLayout) {
    for (const Layout& layout : kLayouts) {
        layout.create();
        // Both helper calls are told which engine is in use, and the lists are compared by
        // position, so a missing, added or misplaced column fails as well as a wrong type.
        const QStringList expected =
            SchemaReport::expectedColumns(QString::fromLatin1(layout.definitions), server());
        EXPECT_EQ(SchemaReport::columns(QString::fromLatin1(layout.table), server()), expected)
            << layout.table;
        // Only the server has information_schema to ask. Collation names begin with their
        // character set, so utf8mb4_general_ci passes and utf8mb3_general_ci does not.
        if (server()) {
            // Japanese text needs a 4-byte character set on every table.
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
                QStringLiteral(
                    "select TABLE_COLLATION from information_schema.TABLES where TABLE_SCHEMA=database() "
                    "and TABLE_NAME=?"),
                {QString::fromLatin1(layout.table)});
            EXPECT_TRUE(rs.IdxField(1).StringValue().startsWith(QLatin1String("utf8mb4"))) << layout.table;
        }
    }
}

TEST_P(SchemaTest, CreationIsSilentRepeatableAndRestoresTheSilencingFlag) {
    // Both starting values are tried: a creation that merely cleared the flag at its end would
    // pass with false and fail with true, and one that left it set would do the opposite.
    for (const bool before : {false, true}) {
        QUBRAsetNoErrorOccured(before);
        for (const Layout& layout : kLayouts) {
            layout.create();
            // The immediate second call meets the finished table, so it must neither fail on it
            // nor add the starting rows again.
            layout.create();
            EXPECT_EQ(QUBRAdbFLGnoErrorOccured(), before) << layout.table;
        }
        // The flag outlives the loop. Left at true, it could silence errors in the queries below
        // and in tests that run later.
        QUBRAsetNoErrorOccured(false);
    }
    // The second round of every creation added no rows.
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLunit")).IdxField(1).IntegerValue(),
        19);
    // Each table was created four times, twice for each flag value. A settings table that added
    // its row at every call would count 4 here.
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLdefParam"))
                  .IdxField(1)
                  .IntegerValue(),
              1);
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLstaff"))
                  .IdxField(1)
                  .IntegerValue(),
              1);
}

TEST_P(SchemaTest, AnOlderLayoutIsBuiltFromTheSameDeclarationWithoutLaterColumns) {
    const QStringList later = {QStringLiteral("INTtmp01"), QStringLiteral("URpricePat"),
                               QStringLiteral("URpriceRatio"), QStringLiteral("X_updateDateStart")};
    exec(MSTcust::tableSchema().createStatement(later));
    const QStringList columns = SchemaReport::columns(QStringLiteral("TBLcust"), server());
    // The full TBLcust layout has 47 columns, counting the two dates and the key; without the four
    // named above, 43 remain.
    EXPECT_EQ(columns.size(), 43);
    // Entries have the form of a name, a space and a type. The anchor and the trailing space make
    // the whole name match, so a longer or shorter name cannot be taken for it.
    for (const QString& c : later)
        EXPECT_FALSE(columns.filter(QRegularExpression(u'^' + c + u' ')).size()) << c.toStdString();

    // The table class still searches the older table; the missing columns keep their initial values.
    MSTcust cust;
    // checkTable() is not called on this object, so the insert and the search meet the table just
    // as the shorter statement built it.
    ASSERT_DONE(cust.insertDataP(QStringLiteral("name"), {QStringLiteral("旧顧客")}));
    cust.searchData(QString(), QString());
    ASSERT_EQ(cust.recordCount, 1);
    EXPECT_EQ(cust.dat[0].name, QStringLiteral("旧顧客"));
    EXPECT_EQ(cust.dat[0].URpricePat, 0);
    // A column absent from the result leaves the date invalid, unlike one that is present but
    // NULL, which reads as 1900-01-01.
    EXPECT_FALSE(cust.dat[0].X_updateDateStart.isValid());
}

// Two tables that use one index name both get their index, also in the local file
// where index names are global.
struct DMSTindexed {
    qint32 U_CODE = 0;
    qint32 ref = 0;
};
// Each entry ties a column name and its type to the record field it fills. The same array gives
// the two schemas their columns and the table class its mapping.
const MSTcolumn<DMSTindexed> kIndexedColumns[] = {
    {"U_CODE", "integer not null primary key auto_increment", &DMSTindexed::U_CODE},
    {"ref", "integer", &DMSTindexed::ref},
};
const MSTindexDef kFirstIndex[] = {{"IDX_REF", "ref"}};
// The third text is the index name used in the local file, where IDX_REF is already taken by the
// first table. The server keeps IDX_REF, as index names there belong to their table.
const MSTindexDef kSecondIndex[] = {{"IDX_REF", "ref", "IDX_REF_B"}};

// Takes the schema from outside so that one class can stand for both tables, and makes
// createTable() public so that the test can call it directly.
class Indexed : public MSTtable<DMSTindexed> {
public:
    explicit Indexed(const MSTschema& schema) : MSTtable(schema, kIndexedColumns) {}
    using MSTtable::createTable;
};

TEST_P(SchemaTest, IndexesSharingANameAreAllCreated) {
    // Static, so the schemas are built on the first run and serve the run on the other engine as
    // well.
    static const MSTschema first("TBLfirst", kIndexedColumns, kFirstIndex, {}, {});
    static const MSTschema second("TBLsecond", kIndexedColumns, kSecondIndex, {}, {});
    Indexed(first).createTable();
    Indexed(second).createTable();
    Indexed(second).createTable();  // again: silent
    // The engines keep their index lists in different catalogues, so each has its own query, and
    // both return table name and index name in this order, sorted by table. The pattern ends in %
    // to catch the name with a suffix too.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        server()
            ? QStringLiteral("select TABLE_NAME,INDEX_NAME from information_schema.STATISTICS where "
                             "TABLE_SCHEMA=database() and INDEX_NAME like 'IDX_REF%' order by TABLE_NAME")
            : QStringLiteral("select tbl_name,name from sqlite_master where type='index' and name like "
                             "'IDX_REF%' order by tbl_name"));
    QStringList found;
    for (QUBRArecordSet r = rs; !r.EOF_(); r.MoveNext())
        found << r.IdxField(1).StringValue() + u'.' + r.IdxField(2).StringValue();
    EXPECT_EQ(found, QStringList({QStringLiteral("TBLfirst.IDX_REF"),
                                  server() ? QStringLiteral("TBLsecond.IDX_REF")
                                           : QStringLiteral("TBLsecond.IDX_REF_B")}));
}

TALVEX_BOTH_ENGINES(SchemaTest);

}  // namespace
