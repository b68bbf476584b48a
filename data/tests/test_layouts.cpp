// The product, price, slip, ledger, opening-stock and statistics tables are created
// with exactly the columns, types and indexes of their layouts on both engines, and
// their creation is silent, repeatable and keeps the silencing flag.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprintTEMP.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"
#include "testsupport/AtOnce.h"
#include "data/tests/SchemaReport.h"

namespace {

// The expected shape of one table and the call that creates it. The definitions leave out the
// leading columns in kStart. The index lists are separate because an engine may need another name:
// TBLmotoP has idx_motop_produ_code in the local file, where the slip lines already use
// idx_produ_code, but idx_produ_code on the server.
struct Layout {
    const char* table;
    const char* definitions;
    // Compared as an ordered list, so the entries must stand in alphabetical order and a new index
    // has to be entered at its place.
    QStringList localFileIndexes;  // "index(column)", lower case
    QStringList serverIndexes;
    std::function<void()> create;
};

// Stamps and key that open every table in layouts(). It ends with a comma because the definitions
// follow directly. The scratch table has no stamps and does not use it.
const QString kStart = QStringLiteral(
    "DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null primary key auto_increment,");

// Generates the 36 ledger columns of TBLmotoK: four groups of nine, told apart by their prefix.
// Groups starting with U have 03income and 05sell, those starting with S have 03payment and 05buy.
// So SD yields SD03payment and SD05buy, and UM yields UM03income and UM05sell.
QString motoKGroups() {
    QString out;
    for (const char* g : {"SD", "SM", "UD", "UM"}) {
        const bool sales = g[0] == 'U';
        const QString p = QLatin1String(g);
        // The text starts with a comma because it is appended to definitions that end without one.
        out += u',' + p + "01before double," + p + "02beforeRepair double," + p +
               "02FLGbeforeRepair boolean," + p + (sales ? "03income" : "03payment") + " double," + p +
               "04zandaka double," + p + (sales ? "05sell" : "05buy") + " double," + p + "06tax double," + p +
               "07total double," + p + "08finalZANDAKA double";
    }
    return out;
}

// In the order the start-up creates them: the slip lines' product index comes before the stock ledger's.
const std::vector<Layout>& layouts() {
    // Shared by both engines. Two pairs cover the same column under different names (cust1u_code
    // and uniqueipu_code). Both names of a pair are expected, so dropping one as a duplicate fails
    // the comparison.
    static const QStringList headIndexes = {"idx_cust1u_code(cust1u_code)",
                                            "idx_head_custu_code(cust1u_code)",
                                            "idx_head_date1(date1)",
                                            "idx_head_date2(date2)",
                                            "idx_head_dcat(dcat)",
                                            "idx_head_dcat_create(dcat,datecreate,x_no)",
                                            "idx_head_dcat_date1(dcat,date1)",
                                            "idx_head_dcat_invalid(dcat,x_flginvaliddata,date1)",
                                            "idx_head_dcat_no(dcat,x_no,datecreate)",
                                            "idx_head_flg_unique(uniqueipu_code)",
                                            "idx_head_searchstr(x_searchstr)",
                                            "idx_head_uniqueu_code(uniqueipu_code)"};
    // Built once and kept, so the reference returned stays valid. The tests create the tables in
    // list order, so moving TBLmotoP ahead of TBLmeisai would change which of them meets the name
    // idx_produ_code first.
    static const std::vector<Layout> all = {
        {"TBLprod",
         "FLGbuai boolean,FLGdaichoDSP boolean,FLGdaichoPRT boolean,FLGjyoudai boolean,FLGretire "
         "boolean,FLGsyukka "
         "boolean,FLGtanaoroshiDSP boolean,FLGtanaoroshiPRT boolean,kataban text,name text,yomikana "
         "text,shortName "
         "text,memo text,unitU_CODE integer,ZAIKOstartNum integer,NoInPCAT integer,PcatU_CODE "
         "integer,PcatU_CODE2 "
         "integer,PcatU_CODE3 integer,PcatU_CODE4 integer,ScustU_CODE integer,Sprice double,StaxRise "
         "integer,Uprice1 double,Uprice2 double,UtaxRise integer,RKTNcategoryAuto text,RKTNcategoryDiff "
         "text,RKTNflgNotSend boolean,RKTNkataban text,RKTNdateFirstSend DATETIME,X_longProdNum "
         "text,X_shortProdNum "
         "text,X_updateDate DATETIME,X_updateDateStart DATETIME,X_searchStr text,RKTNkatabanBefore "
         "text,RKTNitemCat "
         "text,RKTNitemCatBefore text,FLGnoNEBIKIforPOS boolean",
         {"idx_prod_mark(x_updatedate)", "idx_prod_stamp(datemodify)"},
         {"idx_prod_mark(x_updatedate)", "idx_prod_stamp(datemodify)"},
         [] { MSTprod().checkTable(); }},
        {"TBLprice",
         "price double,U_CODEc integer,U_CODEp integer",
         {"idx_price_cust_prod(u_codec,u_codep,datemodify)", "idx_price_prod(u_codep)"},
         {"idx_price_cust_prod(u_codec,u_codep,datemodify)", "idx_price_prod(u_codep)"},
         [] { MSTprice().checkTable(); }},
        {"TBLhead",
         "Dcat integer,DnoFree text,cust1U_CODE integer,cust1Name text,cust2U_CODE integer,cust2Name "
         "text,date1 "
         "DATETIME,date2 DATETIME,date3 DATETIME,staff1U_CODE integer,staff2U_CODE integer,staff3U_CODE "
         "integer,kenmei text,memo text,price1 double,price2 double,price3 double,taxCalc integer,taxRise "
         "integer,taxRate double,printNo integer,FLGuniqueIP boolean,uniqueIPu_code integer,printPaperType "
         "Integer,printTmpFLGuseInfo boolean,printTmpFLGcompany boolean,printTmpZip1 text,printTmpZip2 "
         "text,printTmpAdd1 text,printTmpAdd2 text,printTmpAdd3 text,printTmpTel text,printTmpFax "
         "text,printSendFLGuseInfo boolean,printSendFLGcompany boolean,printSendZip1 text,printSendZip2 "
         "text,printSendAdd1 text,printSendAdd2 text,printSendAdd3 text,printSendTel text,printSendName "
         "text,printSendMemo text,ESTkigen text,ESTnouki text,ESTplace text,ESTpayment text,FLGtimeOut "
         "boolean,FLGpostedAccount boolean,X_no integer,X_Dno text,X_profit double,X_FLGinvalidData "
         "boolean,X_shitenU_CODE integer,X_SearchStr text",
         headIndexes, headIndexes, [] { MSThead().checkTable(); }},
        {"TBLmeisai",
         "U_U_CODE integer,shitenU_CODE integer,no double,custU_CODE integer,custU_CODE2 integer,prodU_CODE "
         "integer,prodKataban text,prodName text,prodTanka double,prodGenka double,prodCount "
         "double,prodCount2 "
         "double,prodUnit integer,prodPrice double,prodTaxS integer,prodTaxU integer,prodTax double,prodMemo "
         "text,FLGlastMeisai boolean,PreStageU_CODE integer,X_prodPriceForTax double,X_Dcat integer,X_Ddate "
         "DATETIME,X_profit double,X_searchStr text,X_Dno text",
         {"idx_meisai_cust_dcat(custu_code,x_dcat)", "idx_meisai_dcat_date(x_dcat,x_ddate)",
          "idx_meisai_order_dcat(prestageu_code,x_dcat,x_ddate)", "idx_meisai_prod_date(produ_code,x_ddate)",
          "idx_produ_code(produ_code)", "idx_u_u_code(u_u_code)"},
         {"idx_meisai_cust_dcat(custu_code,x_dcat)", "idx_meisai_dcat_date(x_dcat,x_ddate)",
          "idx_meisai_order_dcat(prestageu_code,x_dcat,x_ddate)", "idx_meisai_prod_date(produ_code,x_ddate)",
          "idx_produ_code(produ_code)", "idx_u_u_code(u_u_code)"},
         [] { MSTmeisai().checkTable(); }},
        {"TBLmotoK",
         "custU_CODE integer,UtaxRate double,UtaxCalc integer,StaxRate double,StaxCalc integer,targetYM "
         "integer",
         {"idx_custu_code(custu_code)", "idx_motok_cust_ym(custu_code,targetym)"},
         {"idx_custu_code(custu_code)", "idx_motok_cust_ym(custu_code,targetym)"},
         [] { MSTmotoK().checkTable(); }},
        {"TBLmotoP",
         "prodU_CODE integer,shitenU_CODE integer,targetYM integer,beforeCount integer,beforeRepair "
         "integer,beforeReal integer,FLGbeforeRepair boolean,inNo integer,outNo integer,total integer",
         {"idx_motop_produ_code(produ_code)", "idx_motop_prodym(produ_code,targetym)",
          "idx_targetym(targetym)"},
         {"idx_motop_prodym(produ_code,targetym)", "idx_produ_code(produ_code)", "idx_targetym(targetym)"},
         [] { MSTmotoP().checkTable(); }},
        {"TBLmotoPfirst",
         "prodU_CODE integer,shitenU_CODE integer,no integer",
         {"idx_motopfirst_prod(produ_code,shitenu_code)"},
         {"idx_motopfirst_prod(produ_code,shitenu_code)"},
         [] { MSTmotoPfirst().checkTable(); }},
    };
    return all;
}

// The full column list to compare with. Only TBLmotoK gets generated columns; the other
// definitions are complete as written.
QString definitionsOf(const Layout& layout) {
    QString d = kStart + QString::fromLatin1(layout.definitions);
    if (QLatin1String(layout.table) == QLatin1String("TBLmotoK")) d += motoKGroups();
    return d;
}

class LayoutTest : public DataTest {};

TEST_P(LayoutTest, EveryTableHasTheColumnsTypesAndIndexesOfItsLayout) {
    // The tables are all created before the first one is checked, because an index name taken by
    // one table can change what another gets. Checking inside this loop would miss a later table's
    // effect on an earlier one.
    for (const Layout& layout : layouts()) layout.create();
    for (const Layout& layout : layouts()) {
        const QString table = QString::fromLatin1(layout.table);
        // One definition serves both engines: expectedColumns turns it into what the given engine
        // should report, so a column type is maintained in a single place.
        EXPECT_EQ(SchemaReport::columns(table, server()),
                  SchemaReport::expectedColumns(definitionsOf(layout), server()))
            << layout.table;
        EXPECT_EQ(SchemaReport::indexes(table, server()),
                  server() ? layout.serverIndexes : layout.localFileIndexes)
            << layout.table;
    }
}

TEST_P(LayoutTest, AnOlderTableGetsItsMissingIndexesAndKeepsItsRows) {
    // Written out by hand, with the full set of columns but no index, so that checkTable finds an
    // existing table and has to complete it instead of creating it.
    exec(QStringLiteral(
        "CREATE TABLE TBLmotoP(DATEcreate DATETIME,DATEmodify DATETIME,U_CODE integer not null "
        "primary key auto_increment,prodU_CODE integer,shitenU_CODE integer,targetYM integer,"
        "beforeCount integer,beforeRepair integer,beforeReal integer,FLGbeforeRepair boolean,inNo "
        "integer,outNo integer,total integer)"));
    exec(QStringLiteral("insert into TBLmotoP(prodU_CODE,targetYM,total) values('5','200907','12')"));
    // The slip lines come first, as at start-up, so that their idx_produ_code exists before the
    // stock ledger adds its own product index.
    MSTmeisai().checkTable();
    MSTmotoP().checkTable();
    // Only the number is checked, because the name of the product index depends on the engine
    // while the count of three does not.
    EXPECT_EQ(SchemaReport::indexes(QStringLiteral("TBLmotoP"), server()).size(), 3);
    MSTmotoP p;
    p.searchData(QString(), QString());
    // Stops the test when the row is lost; dat[0] below needs a record. The total of 12 shows that
    // the row survived the added indexes.
    ASSERT_EQ(p.recordCount, 1);
    EXPECT_EQ(p.dat[0].total, 12);
}

TEST_P(LayoutTest, CreationIsSilentRepeatableAndRestoresTheSilencingFlag) {
    // Both starting values are needed. A creation that always left the flag off would pass with
    // false alone, and one that always left it on would pass with true alone.
    for (const bool before : {false, true}) {
        QUBRAsetNoErrorOccured(before);
        for (const Layout& layout : layouts()) {
            // The first call may create the table, the second meets it already there. The flag is
            // checked after both, so neither path may leave it changed.
            layout.create();
            layout.create();
            EXPECT_EQ(QUBRAdbFLGnoErrorOccured(), before) << layout.table;
        }
        MSTprintTEMP().checkTable();
        MSTprintTEMP().checkTable();
        EXPECT_EQ(QUBRAdbFLGnoErrorOccured(), before);
        // Put back to false, so that the value tried here does not silence errors in the checks
        // that follow.
        QUBRAsetNoErrorOccured(false);
    }
    // Creating a table repeatedly must not leave rows behind. The select also fails to give 0
    // where a table was never created.
    for (const Layout& layout : layouts())
        EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + QLatin1String(layout.table))
                      .IdxField(1)
                      .IntegerValue(),
                  0)
            << layout.table;
}

// The scratch table: 13 groups of amount, profit and quantity that start at 0, the
// row's product and names, no stamps; a new start-up keeps the last run's rows.
TEST_P(LayoutTest, TheStatisticsScratchTable) {
    MSTprintTEMP scratch;
    scratch.checkTable();
    QString definitions = QStringLiteral("U_CODE integer not null primary key auto_increment");
    // The number is padded to two digits, which gives price01, profit01, count01 and so on up to
    // count13: 13 groups of three, or 39 columns. The order within a group matters for the reads
    // by position further down.
    for (int g = 1; g <= 13; ++g)
        for (const char* kind : {"price", "profit", "count"})
            definitions += QStringLiteral(",%1%2 double").arg(QLatin1String(kind)).arg(g, 2, 10, QChar(u'0'));
    definitions += QStringLiteral(",prodU_CODE integer,prodNAME text,prodCatNAME text");
    EXPECT_EQ(SchemaReport::columns(QStringLiteral("TBLprintTEMP"), server()),
              SchemaReport::expectedColumns(definitions, server()));
    // The primary key is not part of this report, so a table with no other index gives an empty
    // list.
    EXPECT_TRUE(SchemaReport::indexes(QStringLiteral("TBLprintTEMP"), server()).isEmpty());

    // Names a single column, so whatever the others hold afterwards comes from their defaults.
    exec(QStringLiteral("insert into TBLprintTEMP(prodNAME) values('ＡＢＣ商事')"));
    // Plays the part of the next start-up: the table exists and holds a row, which this call must
    // neither drop nor empty.
    scratch.checkTable();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLprintTEMP"));
    ASSERT_EQ(rs.RecordCount(), 1);
    // One key, 39 amounts, and the product's key, name and category name: 1 + 39 + 3 = 43.
    EXPECT_EQ(rs.columnCount(), 43);
    EXPECT_EQ(rs.Field(QStringLiteral("U_CODE")).IntegerValue(), 1);
    // Columns 2 to 40 are the amounts and 41 is prodU_CODE, which starts at 0 as well. The two
    // names, 42 and 43, are text and are checked separately. The null check is needed because a
    // NULL could also read as 0.
    for (int c = 2; c <= 41; ++c) {
        EXPECT_FALSE(rs.IdxField(c).isNull()) << c;
        EXPECT_EQ(rs.IdxField(c).DoubleValue(), 0.0) << c;
    }
    EXPECT_EQ(rs.Field(QStringLiteral("prodNAME")).UTF8value(), QStringLiteral("ＡＢＣ商事"));
    // An unset name is stored as empty text, not as NULL.
    EXPECT_FALSE(rs.Field(QStringLiteral("prodCatNAME")).isNull());
    EXPECT_EQ(rs.Field(QStringLiteral("prodCatNAME")).UTF8value(), QString());

    // The amounts refuse an empty value.
    QUBRAsilenceErrors quiet;
    // The default helps only a column left out of the insert. A NULL given explicitly is not
    // replaced by 0 but refused.
    const QUBRAresult refused =
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLprintTEMP(price01) values(NULL)"));
    EXPECT_FAILED(refused);
    // Silencing suppresses the report, not the failure: the caller still gets a failed result and
    // has to look at it.
    EXPECT_FALSE(refused.reported());  // silenced: nobody was told
}

// Declared like the other tables: in the registry without a backup block, its records
// written and read from the declaration (no stamps to write).
TEST_P(LayoutTest, TheScratchTableIsDeclared) {
    const auto& all = MSTtableRegistry::tables();
    const auto entry = std::find_if(all.begin(), all.end(), [](const MSTregisteredTable& t) {
        return t.schema->table() == QStringLiteral("TBLprintTEMP");
    });
    // Ends the test when the table is not registered, since the end iterator must not be
    // dereferenced below.
    ASSERT_NE(entry, all.end());
    // A position of -1 stands for no backup block, and backedUp has to agree with it.
    EXPECT_EQ(entry->backupPosition, -1);
    EXPECT_FALSE(MSTtableRegistry::backedUp(QStringLiteral("TBLprintTEMP")));
    MSTprintTEMP scratch;
    scratch.checkTable();
    DMSTprintTEMP row;
    // Text that breaks careless quoting: single quotes, a backslash, and a character outside the
    // basic plane, which takes two UTF-16 units and four UTF-8 bytes. It must come back unchanged
    // from both engines.
    row.prodNAME = QStringLiteral("O'Brien 'x \\ 𠮷");
    // Sets the first and the last group, so that a shift in the column order would show, as would
    // a lost fraction in 2.5.
    row.price13 = QUBRAcurrency::fromWhole(1234567890);
    row.count01 = QUBRAcurrency::fromText(QStringLiteral("2.5"));
    const QUBRAresult r = scratch.insertRecord(row);
    ASSERT_DONE(r);
    // The result of the insert carries the new row's key, which is used to read that row back. The
    // record may be absent, so it is tested before it is used.
    const auto back = scratch.recordOf(qint32(r.key()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->prodNAME, row.prodNAME);
    EXPECT_EQ(back->price13, QUBRAcurrency::fromWhole(1234567890));
    EXPECT_EQ(back->count01, QUBRAcurrency::fromText(QStringLiteral("2.5")));
    // A field never set in the record comes back as zero, not as an error or a leftover value.
    EXPECT_EQ(back->profit07, QUBRAcurrency());
}

// Two workstations running multi-month tables at once: each run empties the table, fills
// it and reads it back as one locked unit, so a run reads its own rows only, all of them,
// in the order it asked for.
TEST_P(LayoutTest, ScratchRunsOfTwoWorkstationsNeverMix) {
    // Created before the threads start, so that they compete over runs only and not over creating
    // the table.
    MSTprintTEMP().checkTable();
    // Both threads add to these counters, which therefore must be atomic. They are judged once,
    // after the threads have finished.
    std::atomic<int> wrong{0}, failed{0};
    // Returns the work of one thread. tag and rows are captured by value because they are gone
    // once this function returns; the counters are captured by reference and belong to the test.
    const auto workstation = [&](const QString& tag, int rows) {
        return [&, tag, rows] {
            QUBRAresultTable table({QUBRAcolumn::shown(u"prodNAME", u"品名"),
                                    QUBRAcolumn::shown(u"price01", u"金額").amount(QString())});
            // The amounts go in ascending, 1 to rows, while the run asks for them descending. Rows
            // read back in insertion order would therefore be caught.
            for (int i = 1; i <= rows; ++i)
                table.appendRow({tag, QVariant::fromValue(QUBRAcurrency::fromWhole(i))});
            MSTprintTEMP scratch;
            for (int run = 0; run < 12; ++run) {
                // A failed run is counted apart and skipped, because its records say nothing about
                // mixing.
                if (scratch.run(table, u"price01 desc").failed()) {
                    ++failed;
                    continue;
                }
                if (scratch.recordCount != rows) ++wrong;
                // Descending order puts rows - i at index i: with 5 rows the amounts read 5, 4, 3,
                // 2, 1. A foreign row shows by its tag, a missing or repeated one by its amount.
                for (int i = 0; i < scratch.recordCount; ++i)
                    if (scratch.dat[i].prodNAME != tag ||
                        scratch.dat[i].price01 != QUBRAcurrency::fromWhole(rows - i))
                        ++wrong;
            }
        };
    };
    // The sizes differ on purpose of the count check: a run that read the other's rows would find
    // 8 instead of 5, and one that read both sets 13.
    runAtOnce({workstation(QStringLiteral("A"), 5), workstation(QStringLiteral("B"), 8)});
    // Without this check, runs that all failed would leave wrong at 0 and the test would prove
    // nothing.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrong, 0);
}

TALVEX_BOTH_ENGINES(LayoutTest);

}  // namespace
