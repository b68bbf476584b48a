// Backup blocks, byte for byte against texts written from the block format: table
// line, column line, one line per row with every value followed by a TAB, quoted
// values, bare booleans, the no-date value for empty date-times, and the tokens for
// TAB and line breaks. Also the paging, the progress and the one consistent read.
#include <gtest/gtest.h>

#include <QThread>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/MSTreadSnapshot.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"
#include "data/tests/DataTest.h"

namespace {

// Rows written during a test carry this value in DATEcreate and DATEmodify because SetUp fixes the
// clock at kNow; a stamp that differs was changed by the test itself.
const QString N = QStringLiteral("'2024-05-06 07:08:09'");  // the fixed clock as the block writes it
// Expected wherever the column holds NULL or was never given a date, so a row line keeps its full
// number of values.
const QString NODATE = QStringLiteral("'1900-01-01 00:00:00'");

// A row line: the values as written, each followed by a TAB.
QString row(const QStringList& values) {
    // join puts TABs only between values, so the last value's TAB is added with the line end: the
    // values a and b give a, TAB, b, TAB, newline.
    return values.join(u'\t') + QStringLiteral("\t\n");
}
// Builds the two header lines. Unlike a row line, neither ends in a TAB. The column names are
// passed separated by single spaces, which become TABs, so a doubled space in the argument would
// show up as an empty column name.
QString head(const char* table, int count, const char* columns) {
    return QString::fromLatin1(table) + u'\t' + QString::number(count) + u'\n' +
           QString::fromLatin1(columns).replace(u' ', u'\t') + u'\n';
}

// The expected texts below do not branch on the engine: a block has to come out the same on each,
// even where the engines store booleans, dates or decimals differently.
class BackupTest : public DataTest {};

// The table's set-up supplies row 1 with schema version 78 and an empty password. Row 2 covers a
// negative number, a NULL stamp and a text with a quote, a TAB and a line break. The quote inside
// the value is written as it is, neither doubled nor escaped.
TEST_P(BackupTest, VersionBlock) {
    MSTversion v;
    ASSERT_DONE(v.checkTable(true));
    ASSERT_DONE(
        v.insertDataP(QStringLiteral("versionSerial,STRpassword"), {-5, QStringLiteral("a'b\tc\r\nd")}));
    // The stamp is cleared by a direct statement after the insert, as the insert fills it from the
    // clock.
    exec(QStringLiteral("update TBLversion set DATEmodify=NULL where U_CODE='2'"));
    EXPECT_EQ(backupOf(v), head("TBLversion", 2, "DATEcreate DATEmodify U_CODE versionSerial STRpassword") +
                               row({N, N, "'1'", "'78'", "''"}) +
                               row({N, NODATE, "'2'", "'-5'", "'a'b<QUBRA09>c<QUBRA0D0A>d'"}));
}

// Sixty bytes make 80 base64 characters, and the stored text breaks after 76, leaving 4 for the
// second line. That break has to come out as a token, or the row would spread over two lines of
// the block.
TEST_P(BackupTest, PrinterListBlockKeepsTheBase64LinesOnOneRowLine) {
    MSTprinterList p;
    p.checkTable();
    // Set before the setup string is stored, because the expected row carries this value in
    // STRipAddress.
    QUBRAnwIPaddress = QStringLiteral("192.0.2.7");
    ASSERT_DONE(p.LIBsetSetupString(QStringLiteral("LISTA4"), QByteArray(60, 'x')));
    const QString b64 = QString::fromLatin1(QByteArray(60, 'x').toBase64());
    EXPECT_EQ(backupOf(p),
              head("TBLprinterList", 1,
                   "DATEcreate DATEmodify U_CODE INTosType STRipAddress STRsetupString STRoutputName") +
                  row({N, N, "'1'", "'1'", "'192.0.2.7'",
                       u'\'' + b64.left(76) + "<QUBRA0A>" + b64.mid(76) + u'\'', "'LISTA4'"}));
}

TEST_P(BackupTest, SettingsRowBlock) {
    MSTdefParam d;
    ASSERT_DONE(d.checkTable(true));
    // Only these two texts are changed; the other values expected below are the ones the table's
    // set-up gives the row. The trailing backslash shows that a backslash is not escaped, even
    // right before the closing quote.
    ASSERT_DONE(d.updateDataP(QStringLiteral("printGadd=?,printGbank=?"), QStringLiteral("U_CODE='1'"),
                              {QStringLiteral("株式会社テスト\r\n東京都\t1-2"), QStringLiteral("it's \\")}));
    // The list runs in the table's column order, and a value left out shifts all that follow.
    // Integers are quoted even when zero, while booleans stand bare, so the quotes alone tell '0'
    // from false.
    const QString ints0 = QStringLiteral("'0'");
    QStringList values = {N,           N,
                          "'1'",       ints0,
                          NODATE,  // DATEcreate … updatedDATE
                          "false",     "false",
                          "true",      "'1'",
                          "'1'",  // Pcalc1-3, PsTax, PuTax
                          "true",      "true",
                          "true",      "false",
                          "false",     "false",
                          "false",  // printDef1-7
                          "''",        "'株式会社テスト<QUBRA0D0A>東京都<QUBRA09>1-2'",
                          "'it's \\'", "''",  // printG…
                          "'31'",      "'1'",
                          "'31'",      "'1'",
                          "'0'",       "'1'",  // Slimit … ScalcRaise
                          "true",      "'31'",
                          "'1'",       "'31'",
                          "'1'",       "'0'",
                          "true",      "'1'",  // UcustCat … UcalcRaise
                          "'0'",       "'1'",
                          ints0,       NODATE,
                          ints0,       ints0,
                          "true",  // paperTypeUS … FLGmemoPrint
                          ints0,       ints0,
                          ints0,       ints0,
                          "''",        "''",
                          ints0,       "''",  // POScust… POSmessageU
                          ints0,       ints0,
                          ints0,       ints0,
                          NODATE,      ints0,
                          "''",  // POSincomeCat1-4 … printerFont
                          "false",     "false",
                          ints0,       ints0};      // POSflg…, POSsubDisplayX/Y
    // The initializer holds 61 values; these two loops add 7 and 4, which makes the 72 that the
    // column line names.
    for (int i = 0; i < 7; ++i) values << ints0;    // POScalcProdCat1-7
    for (int i = 0; i < 4; ++i) values << "false";  // POSincomeFLGproDiv1-4
    EXPECT_EQ(
        backupOf(d),
        head("TBLdefParam", 1,
             "DATEcreate DATEmodify U_CODE updatedMonth updatedDATE Pcalc1 Pcalc2 Pcalc3 PsTax PuTax "
             "printDef1 "
             "printDef2 printDef3 printDef4 printDef5 printDef6 printDef7 printGname printGadd printGbank "
             "printGadvr SlimitDay SpayMonth SpayDay Stax1 Stax2 ScalcRaise UcustCat UlimitDay UincomeMonth "
             "UincomeDay Utax1 Utax2 UuseFixPrice UcalcRaise paperTypeUS machineSerial updatedMonthP "
             "updatedDATEp sealX sealY FLGmemoPrint POScustU_CODE POScustU_CODE2 POScustU_CODE3 "
             "POSnebikiProdU_CODE POSimagePath POSmessage POSprintLeftOffset POSmessageU POSincomeCat1 "
             "POSincomeCat2 POSincomeCat3 POSincomeCat4 RKTNdateLastSend UDpaperType printerFont "
             "POSflgNEBIKIanytime POSflgUstart POSsubDisplayX POSsubDisplayY POScalcProdCat1 POScalcProdCat2 "
             "POScalcProdCat3 POScalcProdCat4 POScalcProdCat5 POScalcProdCat6 POScalcProdCat7 "
             "POSincomeFLGproDiv1 POSincomeFLGproDiv2 POSincomeFLGproDiv3 POSincomeFLGproDiv4") +
            row(values));
}

// The first row is given a value for X_updateDateStart, yet neither the column line nor the row
// contains it. X_updateDate, which does belong to the block, is not given and therefore comes out
// as the no-date value.
TEST_P(BackupTest, CustomerBlockLeavesOutTheClaimStamp) {
    MSTcust c;
    c.checkTable();
    // The insert names its columns in another order than the block writes them: X_number,
    // X_updateDate and X_searchStr come before INTtmp01, URpricePat and URpriceRatio there. The
    // memo mixes the kinds of line break: CR LF becomes one token, a lone CR or LF its own, and LF
    // CR two tokens because it is not a pair.
    ASSERT_DONE(c.insertDataP(
        QStringLiteral(
            "addzip1,addzip2,add1,add2,add3,addFax,addTel,FLGcompany,FLGdmNG,name,yomikana,shortName,"
            "staffU_CODE,shitenU_CODE,NoInShiten,memo,memorialDate,tantoName,tantoYakusyoku,SHflag,"
            "SHlimitDay,SHpayMonth,SHpayDay,SHstartMoney1,SHstartMoney2,SHtaxCalc,SHtaxRise,URflag,"
            "URflgPrintBill,URflgSellTEIKA,URlimitDay,URincomeMonth,URincomeDay,URstartMoney1,URstartMoney2,"
            "URtaxCalc,URtaxRise,URpricePat,URpriceRatio,INTtmp01,X_number,X_updateDateStart,X_searchStr"),
        {"100",
         "0001",
         "東京都\t千代田区",
         "1-2-3",
         "",
         "03-1111",
         "03-2222",
         true,
         false,
         "O'Brien, Ltd",
         "おぶらいえん",
         "ends with \\",
         3,
         4,
         5,
         "a\r\nb\rc\nd\n\re",
         "2001-02-03 04:05:06",
         "x', name='y",
         "𠮷",
         true,
         10,
         1,
         20,
         -100,
         200,
         2,
         3,
         true,
         false,
         true,
         31,
         2,
         15,
         1000,
         -2000,
         1,
         0,
         2,
         0.8,
         7,
         "040000000005",
         "2024-01-01 00:00:00",
         "OBRIEN"}));
    // Given nothing but a name, this row shows what unset columns look like: empty quotes for
    // texts, '0' for numbers, false for flags and the no-date value for dates.
    ASSERT_DONE(c.insertData(QStringLiteral("name"), QStringLiteral("'最小'")));
    ASSERT_DONE(c.insertDataP(QStringLiteral("name,URpriceRatio"), {QStringLiteral("負"), -0.25}));
    // Tokens already stored in a text are converted on the way out: <QUBRARET> is written as
    // <QUBRA0D> and <QUBRASQ> as a plain quote, so the memo reads 'x<QUBRA0D>y'z'.
    exec(QStringLiteral("update TBLcust set memo='x<QUBRARET>y<QUBRASQ>z',DATEmodify=NULL where U_CODE='3'"));

    QVector<QPair<int, int>> progress;
    const QString block = backupOf(c, [&](int value, int maximum) { progress.append({value, maximum}); });
    const QString z = QStringLiteral("'0'");
    // The last column shows the format of the ratio: 0.8 is written with three decimals as '0.800'
    // and -0.25 as '-0.250', but the unset ratio of row 2 as a plain '0'.
    EXPECT_EQ(
        block,
        head("TBLcust", 3,
             "DATEcreate DATEmodify U_CODE addzip1 addzip2 add1 add2 add3 addFax addTel FLGcompany FLGdmNG "
             "name "
             "yomikana shortName staffU_CODE shitenU_CODE NoInShiten memo memorialDate tantoName "
             "tantoYakusyoku SHflag SHlimitDay SHpayMonth SHpayDay SHstartMoney1 SHstartMoney2 SHtaxCalc "
             "SHtaxRise URflag URflgPrintBill URflgSellTEIKA URlimitDay URincomeMonth URincomeDay "
             "URstartMoney1 "
             "URstartMoney2 URtaxCalc URtaxRise X_number X_updateDate X_searchStr INTtmp01 URpricePat "
             "URpriceRatio") +
            row({N,
                 N,
                 "'1'",
                 "'100'",
                 "'0001'",
                 "'東京都<QUBRA09>千代田区'",
                 "'1-2-3'",
                 "''",
                 "'03-1111'",
                 "'03-2222'",
                 "true",
                 "false",
                 "'O'Brien, Ltd'",
                 "'おぶらいえん'",
                 "'ends with \\'",
                 "'3'",
                 "'4'",
                 "'5'",
                 "'a<QUBRA0D0A>b<QUBRA0D>c<QUBRA0A>d<QUBRA0A><QUBRA0D>e'",
                 "'2001-02-03 04:05:06'",
                 "'x', name='y'",
                 "'𠮷'",
                 "true",
                 "'10'",
                 "'1'",
                 "'20'",
                 "'-100'",
                 "'200'",
                 "'2'",
                 "'3'",
                 "true",
                 "false",
                 "true",
                 "'31'",
                 "'2'",
                 "'15'",
                 "'1000'",
                 "'-2000'",
                 "'1'",
                 "'0'",
                 "'040000000005'",
                 NODATE,
                 "'OBRIEN'",
                 "'7'",
                 "'2'",
                 "'0.800'"}) +
            row({N,        N,    "'2'", "''", "''", "''",   "''",    "''",    "''",    "''", "false", "false",
                 "'最小'", "''", "''",  z,    z,    z,      "''",    NODATE,  "''",    "''", "false", z,
                 z,        z,    z,     z,    z,    z,      "false", "false", "false", z,    z,       z,
                 z,        z,    z,     z,    "''", NODATE, "''",    z,       z,       "'0'"}) +
            row({N,
                 NODATE,
                 "'3'",
                 "''",
                 "''",
                 "''",
                 "''",
                 "''",
                 "''",
                 "''",
                 "false",
                 "false",
                 "'負'",
                 "''",
                 "''",
                 z,
                 z,
                 z,
                 "'x<QUBRA0D>y'z'",
                 NODATE,
                 "''",
                 "''",
                 "false",
                 z,
                 z,
                 z,
                 z,
                 z,
                 z,
                 z,
                 "false",
                 "false",
                 "false",
                 z,
                 z,
                 z,
                 z,
                 z,
                 z,
                 z,
                 "''",
                 NODATE,
                 "''",
                 z,
                 z,
                 "'-0.250'"}));
    // Progress advances by the page size and not by the rows written, so a single page of 3 rows
    // reports 100 of 3. A receiver has to accept a value above the maximum.
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{0, 3}, {100, 3}}));
}

// Both staff rows, the default one and the one inserted here, refer to branch key 1, the row that
// the branch table's set-up creates first.
TEST_P(BackupTest, StaffBlock) {
    MSTshiten s;
    ASSERT_DONE(s.checkTable(true));
    MSTstaff st;
    ASSERT_DONE(st.checkTable(true));
    // The name ends in a quote of its own, so the expected value closes with two quotes: the first
    // belongs to the text, the second is the delimiter.
    ASSERT_DONE(st.insertDataP(QStringLiteral("name,FLGretire,NoInShiten,shitenU_CODE"),
                               {QStringLiteral("山田\r\n'太郎'"), true, 2, 1}));
    EXPECT_EQ(backupOf(st),
              head("TBLstaff", 2, "DATEcreate DATEmodify U_CODE shitenU_CODE NoInShiten Name FLGretire") +
                  row({N, N, "'1'", "'1'", "'1'", "'担当者'", "false"}) +
                  row({N, N, "'2'", "'1'", "'2'", "'山田<QUBRA0D0A>'太郎''", "true"}));
}

// The line break in the branch name is LF followed by CR. It has to become two tokens in that
// order; treating it like CR LF would lose the original sequence.
TEST_P(BackupTest, BranchBlock) {
    MSTshiten s;
    ASSERT_DONE(s.checkTable(true));
    ASSERT_DONE(s.insertDataP(QStringLiteral("no,name,FLGclose"), {2, QStringLiteral("大阪\n\r支店"), true}));
    EXPECT_EQ(backupOf(s), head("TBLshiten", 2, "DATEcreate DATEmodify U_CODE no name FLGclose") +
                               row({N, N, "'1'", "'1'", "'本社'", "false"}) +
                               row({N, N, "'2'", "'2'", "'大阪<QUBRA0A><QUBRA0D>支店'", "true"}));
}

// The default rows are compared by key as well as by name: the position in each list plus one is
// the expected U_CODE, so reordering a list changes the expectation.
TEST_P(BackupTest, UnitAndMoneyCategoryBlocksHoldTheirDefaultRows) {
    MSTunit u;
    ASSERT_DONE(u.checkTable(true));
    // The head already counts 20 rows: the 19 default units and the one with an empty name
    // inserted further down, before the backup is taken.
    QString expected = head("TBLunit", 20, "DATEcreate DATEmodify U_CODE Name");
    const QStringList units = {"台", "個", "式", "本", "枚",  "冊",  "件", "束", "Set", "m",
                               "cm", "Km", "g",  "Kg", "Ton", "cm2", "m2", "時", "分"};
    for (int i = 0; i < units.size(); ++i)
        expected += row({N, N, u'\'' + QString::number(i + 1) + u'\'', u'\'' + units[i] + u'\''});
    // An empty name still makes a row, written as a pair of quotes.
    ASSERT_DONE(u.insertData(QStringLiteral("name"), QStringLiteral("''")));
    expected += row({N, N, "'20'", "''"});
    EXPECT_EQ(backupOf(u), expected);

    MSTcatMoney m;
    ASSERT_DONE(m.checkTable(true));
    expected = head("TBLcatMoney", 10, "DATEcreate DATEmodify U_CODE Name");
    const QStringList kinds = {"現金",       "小切手",   "振込",     "手形",     "相殺",
                               "振込手数料", "商品値引", "入金値引", "支払値引", "送料"};
    for (int i = 0; i < kinds.size(); ++i)
        expected += row({N, N, u'\'' + QString::number(i + 1) + u'\'', u'\'' + kinds[i] + u'\''});
    EXPECT_EQ(backupOf(m), expected);
}

// Rows follow the key and not the category number: keys 1, 2 and 3 carry the numbers 1, 99 and 50.
// The default rows are added without the flag being set by the test, and their flag has to read as
// a bare false.
TEST_P(BackupTest, ProductCategoryBlockWritesAnEmptyFlagAsFalse) {
    MSTcatProd c;
    ASSERT_DONE(c.checkTable(true));
    ASSERT_DONE(c.insertDataP(QStringLiteral("no,name,FLGnoRakuten"), {50, QStringLiteral("A'B\tC"), true}));
    EXPECT_EQ(backupOf(c), head("TBLcatProd", 3, "DATEcreate DATEmodify U_CODE no Name FLGnoRakuten") +
                               row({N, N, "'1'", "'1'", "'通常商品'", "false"}) +
                               row({N, N, "'2'", "'99'", "'その他'", "false"}) +
                               row({N, N, "'3'", "'50'", "'A'B<QUBRA09>C'", "true"}));
}

// The set-up supplies keys 1 to 4, so the inserts below become 5 to 8. Their rates cover the cases
// of the format: 0.1 gives '0.10', zero a plain '0', and -0.0123 and 0.075 keep all their digits
// because two decimals would change them.
TEST_P(BackupTest, TaxBlockWritesRatesWithTwoDecimalsUnlessThatWouldRoundThem) {
    MSTtax t;
    ASSERT_DONE(t.checkTable(true));
    ASSERT_DONE(
        t.insertDataP(QStringLiteral("startDate,rate"), {QStringLiteral("2030-01-01 00:00:00"), 0.1}));
    ASSERT_DONE(
        t.insertDataP(QStringLiteral("startDate,rate"), {QStringLiteral("2031-01-01 00:00:00"), 0.0}));
    ASSERT_DONE(
        t.insertDataP(QStringLiteral("startDate,rate"), {QStringLiteral("2032-01-01 00:00:00"), -0.0123}));
    ASSERT_DONE(
        t.insertDataP(QStringLiteral("startDate,rate"), {QStringLiteral("2033-01-01 00:00:00"), 0.075}));
    // Key 7 is the third insert, the one with the rate -0.0123; its row therefore shows a missing
    // start date and a negative rate together.
    exec(QStringLiteral("update TBLtax set startDate=NULL where U_CODE='7'"));
    EXPECT_EQ(backupOf(t), head("TBLtax", 8, "DATEcreate DATEmodify U_CODE startDate rate") +
                               row({N, N, "'1'", "'1989-04-01 00:00:00'", "'0.03'"}) +
                               row({N, N, "'2'", "'1997-04-01 00:00:00'", "'0.05'"}) +
                               row({N, N, "'3'", "'2014-04-01 00:00:00'", "'0.08'"}) +
                               row({N, N, "'4'", "'2019-10-01 00:00:00'", "'0.10'"}) +
                               row({N, N, "'5'", "'2030-01-01 00:00:00'", "'0.10'"}) +
                               row({N, N, "'6'", "'2031-01-01 00:00:00'", "'0'"}) +
                               row({N, N, "'7'", NODATE, "'-0.0123'"}) +
                               row({N, N, "'8'", "'2033-01-01 00:00:00'", "'0.075'"}));
}

// With no rows there is still one progress report, 0 of 0, so a receiver must not divide by the
// maximum. The column line ends in its last name without a TAB.
TEST_P(BackupTest, AnEmptyTableWritesItsTwoHeaderLinesOnly) {
    MSTcust c;
    c.checkTable();
    QVector<QPair<int, int>> progress;
    const QString block = backupOf(c, [&](int value, int maximum) { progress.append({value, maximum}); });
    EXPECT_EQ(block.count(u'\n'), 2);
    EXPECT_TRUE(block.startsWith(QStringLiteral("TBLcust\t0\nDATEcreate\t")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("\tURpriceRatio\n")));
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{0, 0}}));
}

// 250 rows in three pages; while the block is being written another connection adds
// and removes rows, and the block still holds exactly the rows it counted.
TEST_P(BackupTest, PagesOfAHundredFromOneConsistentRead) {
    MSTunit u;
    ASSERT_DONE(u.checkTable(true));
    // Starts at 20 because the set-up has already made 19 units; the 231 rows added here bring the
    // table to 250.
    for (int i = 20; i <= 250; ++i)
        ASSERT_DONE(u.insertDataP(QStringLiteral("name"), {QStringLiteral("u%1").arg(i)}));
    // Taken while nothing else writes, this is the text that the disturbed backup has to
    // reproduce.
    const QString before = backupOf(u);

    QVector<QPair<int, int>> progress;
    const QString block = backupOf(u, [&](int value, int maximum) {
        progress.append({value, maximum});
        // Progress is reported several times, and this condition lets the disturbance happen once,
        // in the middle of the block.
        if (value != 100) return;
        // The writes run in another thread with a table object of their own, apart from the
        // backup's. Key 5 lies in the first page and key 240 in the last, so a writer that read
        // each page afresh would miss row 240 or pick up the new rows.
        QThread* other = QThread::create([] {
            MSTunit mine;
            for (int i = 0; i < 5; ++i)
                requireDone(mine.insertDataP(QStringLiteral("name"), {QStringLiteral("new")}));
            requireDone(QUBRA_SYS_DBsqlExecute(
                QStringLiteral("delete from TBLunit where U_CODE='240' or U_CODE='5'")));
        });
        other->start();
        // Waiting inside the callback makes sure the changes are complete before the backup goes
        // on; without it the test could pass merely because the writes came late. The thread must
        // also have finished before it is deleted.
        other->wait();
        delete other;
    });
    EXPECT_EQ(block, before);
    // 252 lines are the two headers and 250 rows. The reports step by 100 and end at 300, past the
    // maximum of 250.
    EXPECT_EQ(block.count(u'\n'), 252);
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{0, 250}, {100, 250}, {200, 250}, {300, 250}}));
    // 250 rows plus 5 added less 2 deleted make 253. This proves that the other thread's changes
    // did reach the table, so the unchanged block is due to the consistent read and not to lost
    // writes.
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLunit")).IdxField(1).IntegerValue(),
        253);
}

// A backup writer that holds one view over several blocks keeps it for all of them.
TEST_P(BackupTest, OneViewCanSpanSeveralBlocks) {
    MSTunit u;
    ASSERT_DONE(u.checkTable(true));
    MSTcatMoney m;
    ASSERT_DONE(m.checkTable(true));
    // Both reference texts are taken before the view exists and before anything is deleted.
    const QString unitsBefore = backupOf(u);
    const QString moneyBefore = backupOf(m);
    // The view lasts until the end of the test body, so the backups below run inside it. Finishing
    // one of them must not end it, or the next would see the deletions.
    MSTreadSnapshot view;
    EXPECT_EQ(backupOf(u), unitsBefore);
    QThread* other = QThread::create([] {
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcatMoney where U_CODE='3'")));
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLunit where U_CODE='3'")));
    });
    other->start();
    other->wait();
    delete other;
    // The money categories were not backed up inside the view before the deletion, yet the row
    // deleted meanwhile is still there: the view also covers a table that is first backed up
    // later. The units are then read a second time to show that they have not moved either.
    EXPECT_EQ(backupOf(m), moneyBefore);
    EXPECT_EQ(backupOf(u), unitsBefore);
}

// A TEST_P body runs only when its fixture is instantiated with parameters, so new cases for this
// fixture depend on this line too.
TALVEX_BOTH_ENGINES(BackupTest);

}  // namespace
