// The backup blocks of the product, price, slip, ledger and opening-stock tables,
// byte for byte against rows written by hand from the block format: every column
// in block order, its value as the block writes it (quoted, booleans bare, decimals
// with the table's places, NULLs as the value they read as, the no-date value for
// empty date-times, tokens for TAB and line breaks).
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "data/MSTbackupBlock.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"

namespace {

// The single quotes are part of the constant, so it can stand in a row exactly as the block has
// it. Cells for DATEcreate and DATEmodify store nothing and expect this text, so the rows match
// only while the stamps come from a clock standing at this moment.
const char* const N = "'2024-05-06 07:08:09'";  // the fixed clock as the block writes it
// Also quoted. It is expected wherever a date-time column is NULL, including a DATEmodify that a
// test sets to NULL by hand.
const char* const NODATE = "'1900-01-01 00:00:00'";

// One value of a row: its column, what is stored (nothing: NULL, or the key and
// stamps the table gives), and the text the block writes for it.
struct Cell {
    // A bare pointer with no ownership: the text must outlive the cell. Literals do; names built
    // at run time need storage of their own, as in AccountsLedgerBlock.
    const char* column;
    QVariant stored;
    QString written;
};

// Inserts the stored values of the cells and gives back the row line the block must write.
QString insertRow(MSTtableBase& table, const std::vector<Cell>& cells) {
    QStringList columns, written;
    QVariantList values;
    for (const Cell& c : cells) {
        // The written text is taken before the check for a stored value, so a column left out of
        // the insert still has its place in the expected line.
        written << c.written;
        if (!c.stored.isValid()) continue;
        columns << QString::fromLatin1(c.column);
        values << c.stored;
    }
    // gtest's fatal assertions need a void function, and this one returns the line, so a failed
    // insert is recorded and the row text still comes back. The later comparison of the whole
    // block then fails too.
    EXPECT_DONE(table.insertDataP(columns.join(u','), values));
    // In a row a TAB follows each value, the last one included. join() puts TABs only between
    // values, so the final one is added by hand: values a and b give "a TAB b TAB line break".
    return written.join(u'\t') + QStringLiteral("\t\n");
}

// Builds the two lines ahead of the rows: table name, TAB and row count, then the column names.
// Unlike a row, the line of names has no TAB at its end. The names come from the cells, so the
// order of the cells is itself part of what is tested.
QString headLines(const QString& table, int count, const std::vector<Cell>& cells) {
    QStringList names;
    for (const Cell& c : cells) names << QString::fromLatin1(c.column);
    return table + u'\t' + QString::number(count) + u'\n' + names.join(u'\t') + u'\n';
}

// An invalid QVariant, which makes insertRow leave the column out of the insert. That differs from
// storing 0 or an empty string, although the block may write the same text for both.
QVariant none() {
    return QVariant();
}

// Gives the parameterised tests a suite name of their own on top of DataTest. The tests expect
// keys counted from '1', so each must begin with empty tables whose numbering has not started.
class BackupBlockTest : public DataTest {};

TEST_P(BackupBlockTest, ProductBlock) {
    MSTprod t;
    t.checkTable();
    // Neighbouring flags alternate between true and false, so a shift by one column shows up.
    // Apostrophes and the closing backslash are expected unescaped inside the quotes. In memo, CR
    // LF becomes one token, while LF CR becomes two, and CR CR LF becomes a lone CR followed by a
    // pair. A zero price is '0' without decimals, whereas 1500.0 is '1500.000'.
    const std::vector<Cell> full = {
        {"DATEcreate", none(), N},
        {"DATEmodify", none(), N},
        {"U_CODE", none(), "'1'"},
        {"FLGbuai", true, "true"},
        {"FLGdaichoDSP", false, "false"},
        {"FLGdaichoPRT", true, "true"},
        {"FLGjyoudai", false, "false"},
        {"FLGretire", true, "true"},
        {"FLGsyukka", false, "false"},
        {"FLGtanaoroshiDSP", true, "true"},
        {"FLGtanaoroshiPRT", false, "false"},
        {"kataban", "AB-1", "'AB-1'"},
        {"name", "O'Brien, Ltd", "'O'Brien, Ltd'"},
        {"yomikana", "ends with \\", "'ends with \\'"},
        {"shortName", "𠮷", "'𠮷'"},
        {"memo", "a\r\nb\rc\nd\n\re\r\r\nf\tg",
         "'a<QUBRA0D0A>b<QUBRA0D>c<QUBRA0A>d<QUBRA0A><QUBRA0D>e<QUBRA0D><QUBRA0D0A>f<QUBRA09>g'"},
        {"unitU_CODE", 3, "'3'"},
        {"ZAIKOstartNum", -4, "'-4'"},
        {"NoInPCAT", 23, "'23'"},
        {"PcatU_CODE", 1, "'1'"},
        {"PcatU_CODE2", 2, "'2'"},
        {"PcatU_CODE3", 3, "'3'"},
        {"PcatU_CODE4", 4, "'4'"},
        {"ScustU_CODE", 5, "'5'"},
        {"Sprice", 1500.0, "'1500.000'"},
        {"StaxRise", 1, "'1'"},
        {"Uprice1", -2.5, "'-2.500'"},
        {"Uprice2", 0.0, "'0'"},
        {"UtaxRise", 2, "'2'"},
        {"X_longProdNum", "010000000023", "'010000000023'"},
        {"X_shortProdNum", "01-00023", "'01-00023'"},
        {"X_updateDate", "1902-01-01 00:00:00", "'1902-01-01 00:00:00'"},
        {"X_searchStr", "AB1", "'AB1'"},
        {"RKTNcategoryAuto", "cat", "'cat'"},
        {"RKTNcategoryDiff", "diff", "'diff'"},
        {"RKTNflgNotSend", true, "true"},
        {"RKTNkataban", "rk", "'rk'"},
        {"RKTNdateFirstSend", "2019-01-01 00:00:00", "'2019-01-01 00:00:00'"},
        {"RKTNkatabanBefore", "before", "'before'"},
        {"RKTNitemCat", "item", "'item'"},
        {"RKTNitemCatBefore", "itemBefore", "'itemBefore'"},
        {"FLGnoNEBIKIforPOS", true, "true"},
        {"X_updateDateStart", "2020-01-02 03:04:05", "'2020-01-02 03:04:05'"},
    };
    QString expected = insertRow(t, full);
    // A product with its name only: every other column NULL, written as what it reads as.
    ASSERT_DONE(t.insertData(QStringLiteral("name"), QStringLiteral("'最小'")));
    // Has to match the cells above position by position, 43 values in all. NULL reads as false for
    // flags, '' for texts, '0' for numbers and NODATE for date-times; the stamps and the key are
    // filled in although the insert names neither.
    const QStringList least = {N,       N,       "'2'", "false",  "false", "false", "false", "false", "false",
                               "false", "false", "''",  "'最小'", "''",    "''",    "''",    "'0'",   "'0'",
                               "'0'",   "'0'",   "'0'", "'0'",    "'0'",   "'0'",   "'0'",   "'0'",   "'0'",
                               "'0'",   "'0'",   "''",  "''",     NODATE,  "''",    "''",    "''",    "false",
                               "''",    NODATE,  "''",  "''",     "''",    "false", NODATE};
    expected += least.join(u'\t') + QStringLiteral("\t\n");
    // Prices keep every digit the three decimals would round away; stored tokens are written as what they
    // stand for.
    ASSERT_DONE(
        t.insertDataP(QStringLiteral("name,Sprice,Uprice1"), {QStringLiteral("三"), 12.3456, 0.0005}));
    // The update goes straight to the database, because an insert through the table object fills
    // in DATEmodify and could not leave it NULL. It also puts the tokens into memo as stored text.
    // The row is addressed by key 3, being the third insert.
    exec(QStringLiteral("update TBLprod set memo='x<QUBRARET>y<QUBRASQ>z',DATEmodify=NULL where U_CODE='3'"));
    // Starts from the row of NULLs and replaces what differs. The indexes count from 0 in block
    // order: 1 DATEmodify, 2 U_CODE, 12 name, 15 memo, 24 Sprice, 26 Uprice1. A column added ahead
    // of one of them moves its index.
    QStringList third = least;
    third[1] = QLatin1String(NODATE);
    third[2] = QStringLiteral("'3'");
    third[12] = QStringLiteral("'三'");
    // The stored return token is read as a line break and written again as the CR token, while the
    // stored quote token comes out as a plain apostrophe.
    third[15] = QStringLiteral("'x<QUBRA0D>y'z'");
    third[24] = QStringLiteral("'12.3456'");
    third[26] = QStringLiteral("'0.0005'");
    expected += third.join(u'\t') + QStringLiteral("\t\n");
    EXPECT_EQ(backupOf(t), headLines(QStringLiteral("TBLprod"), 3, full) + expected);
}

TEST_P(BackupBlockTest, PriceBlockKeepsEveryDigit) {
    MSTprice t;
    t.checkTable();
    // These cells supply the heading as well as the first row. The lists for the rows below repeat
    // the columns in the same order, since insertRow writes the values in the order it is given.
    const std::vector<Cell> cells = {{"DATEcreate", none(), N}, {"DATEmodify", none(), N},
                                     {"U_CODE", none(), "'1'"}, {"price", 1234.5, "'1234.50'"},
                                     {"U_CODEc", 1, "'1'"},     {"U_CODEp", 2, "'2'"}};
    QString expected = insertRow(t, cells);
    // U_CODEp is left NULL here and is expected as '0', next to a negative U_CODEc that keeps its
    // sign.
    expected += insertRow(t, {{"DATEcreate", none(), N},
                              {"DATEmodify", none(), N},
                              {"U_CODE", none(), "'2'"},
                              {"price", -20.0, "'-20.00'"},
                              {"U_CODEc", -3, "'-3'"},
                              {"U_CODEp", none(), "'0'"}});
    expected += insertRow(t, {{"DATEcreate", none(), N},
                              {"DATEmodify", none(), N},
                              {"U_CODE", none(), "'3'"},
                              {"price", 12.3456, "'12.3456'"},
                              {"U_CODEc", 5, "'5'"},
                              {"U_CODEp", 6, "'6'"}});
    // A price with a third decimal keeps it: two decimals would round it.
    expected += insertRow(t, {{"DATEcreate", none(), N},
                              {"DATEmodify", none(), N},
                              {"U_CODE", none(), "'4'"},
                              {"price", 99.125, "'99.125'"},
                              {"U_CODEc", 5, "'5'"},
                              {"U_CODEp", 6, "'6'"}});
    // The fifth row leaves out the price: a NULL price is written '0', not '0.00'.
    ASSERT_DONE(t.insertDataP(QStringLiteral("U_CODEc,U_CODEp"), {7, 8}));
    exec(QStringLiteral("update TBLprice set DATEmodify=NULL where U_CODE='5'"));
    expected += QStringLiteral("%1\t%2\t'5'\t'0'\t'7'\t'8'\t\n").arg(QLatin1String(N), QLatin1String(NODATE));
    EXPECT_EQ(backupOf(t), headLines(QStringLiteral("TBLprice"), 5, cells) + expected);
}

TEST_P(BackupBlockTest, SlipHeaderBlock) {
    MSThead t;
    t.checkTable();
    // Covers both ways to reach the same text: printNo is NULL and uniqueIPu_code is a stored 0,
    // and both are written '0'. Likewise FLGtimeOut is NULL and reads as false. The profit 0.125
    // keeps its third decimal, while 1234.5 is filled up to '1234.50'.
    const std::vector<Cell> cells = {
        {"DATEcreate", none(), N},
        {"DATEmodify", none(), N},
        {"U_CODE", none(), "'1'"},
        {"Dcat", 4, "'4'"},
        {"cust1U_CODE", 12, "'12'"},
        {"cust1Name", "O'Brien, Ltd", "'O'Brien, Ltd'"},
        {"cust2U_CODE", 13, "'13'"},
        {"cust2Name", "納品先\t二", "'納品先<QUBRA09>二'"},
        {"date1", "2009-03-31 00:00:00", "'2009-03-31 00:00:00'"},
        {"date2", none(), NODATE},
        {"date3", "2009-04-30 00:00:00", "'2009-04-30 00:00:00'"},
        {"staff1U_CODE", 1, "'1'"},
        {"staff2U_CODE", -2, "'-2'"},
        {"staff3U_CODE", 3, "'3'"},
        {"kenmei", "ends with \\", "'ends with \\'"},
        {"memo", "A\r\nB\r\r\nC\n\rD", "'A<QUBRA0D0A>B<QUBRA0D><QUBRA0D0A>C<QUBRA0A><QUBRA0D>D'"},
        {"price1", 1234.5, "'1234.50'"},
        {"price2", -20.0, "'-20.00'"},
        {"price3", 0.0, "'0'"},
        {"taxCalc", 1, "'1'"},
        {"taxRise", 2, "'2'"},
        {"taxRate", 0.05, "'0.05'"},
        {"X_no", 42, "'42'"},
        {"X_Dno", "09-00042", "'09-00042'"},
        {"X_profit", 0.125, "'0.125'"},
        {"X_FLGinvalidData", false, "false"},
        {"X_shitenU_CODE", 1, "'1'"},
        {"FLGuniqueIP", true, "true"},
        {"printNo", none(), "'0'"},
        {"uniqueIPu_code", 0, "'0'"},
        {"printTmpFLGuseInfo", true, "true"},
        {"printTmpFLGcompany", false, "false"},
        {"printTmpZip1", "100", "'100'"},
        {"printTmpZip2", "0001", "'0001'"},
        {"printTmpAdd1", "東京都", "'東京都'"},
        {"printTmpAdd2", "1-2-3", "'1-2-3'"},
        {"printTmpAdd3", "ビル", "'ビル'"},
        {"ESTkigen", "30日", "'30日'"},
        {"ESTnouki", "即日", "'即日'"},
        {"ESTpayment", "月末", "'月末'"},
        {"ESTplace", "貴社", "'貴社'"},
        {"FLGtimeOut", none(), "false"},
        {"printTmpTel", "03", "'03'"},
        {"printTmpFax", "04", "'04'"},
        {"printSendZip1", "5", "'5'"},
        {"printSendZip2", "6", "'6'"},
        {"printSendAdd1", "7", "'7'"},
        {"printSendAdd2", "8", "'8'"},
        {"printSendAdd3", "9", "'9'"},
        {"printSendTel", "10", "'10'"},
        {"printSendName", "11", "'11'"},
        {"printSendFLGuseInfo", false, "false"},
        {"printSendFLGcompany", true, "true"},
        {"printSendMemo", "12", "'12'"},
        {"FLGpostedAccount", true, "true"},
        {"X_SearchStr", "/0900042/", "'/0900042/'"},
        {"DnoFree", "F-1", "'F-1'"},
        {"printPaperType", 6, "'6'"},
    };
    QString expected = insertRow(t, cells);
    // An estimate leaves the sales columns NULL; they are written as what they read as.
    ASSERT_DONE(t.insertDataP(QStringLiteral("Dcat,X_no,taxRate"), {1, 7, 0.1}));
    // Puts tokens into the second slip directly, so that this table too is tested for turning
    // stored tokens back into characters before writing.
    exec(QStringLiteral("update TBLhead set memo='x<QUBRARET>y<QUBRASQ>z' where U_CODE='2'"));
    QStringList second;
    // Derives the second row from the column list instead of writing it out. The order of the
    // branches matters: the prefix test is case-sensitive, so DATEcreate takes the first branch
    // and date1 a later one, and the date branch must precede the string branch because the dates
    // are stored as strings. Flags are told by their written text, which also catches the NULL
    // FLGtimeOut. A text column whose cell stored nothing would fall through to '0', so give such
    // a column a string above.
    for (const Cell& c : cells) {
        const QString name = QString::fromLatin1(c.column);
        if (name.startsWith(QLatin1String("DATE")))
            second << QString::fromLatin1(N);
        else if (name == QLatin1String("U_CODE"))
            second << QStringLiteral("'2'");
        else if (name == QLatin1String("Dcat"))
            second << QStringLiteral("'1'");
        else if (name == QLatin1String("X_no"))
            second << QStringLiteral("'7'");
        else if (name == QLatin1String("taxRate"))
            second << QStringLiteral("'0.10'");
        else if (name == QLatin1String("memo"))
            second << QStringLiteral("'x<QUBRA0D>y'z'");
        else if (name.startsWith(QLatin1String("date")))
            second << QString::fromLatin1(NODATE);
        else if (c.written == QLatin1String("true") || c.written == QLatin1String("false"))
            second << QStringLiteral("false");
        else if (c.stored.typeId() == QMetaType::QString)
            second << QStringLiteral("''");
        else
            second << QStringLiteral("'0'");
    }
    expected += second.join(u'\t') + QStringLiteral("\t\n");
    EXPECT_EQ(backupOf(t), headLines(QStringLiteral("TBLhead"), 2, cells) + expected);
}

TEST_P(BackupBlockTest, SlipLineBlock) {
    MSTmeisai t;
    t.checkTable();
    // The line number has no fixed decimals, so 3.0 is '3', while the cost -3.0 is '-3.00'. The
    // unit price 2.006 and the profit -0.005 have a third decimal that two places would lose, so
    // they keep it.
    const std::vector<Cell> cells = {
        {"DATEcreate", none(), N},
        {"DATEmodify", none(), N},
        {"U_CODE", none(), "'1'"},
        {"U_U_CODE", -3, "'-3'"},
        {"no", 3.0, "'3'"},
        {"custU_CODE", 5, "'5'"},
        {"prodU_CODE", 6, "'6'"},
        {"prodKataban", "K'1", "'K'1'"},
        {"prodName", "名\t前", "'名<QUBRA09>前'"},
        {"prodTanka", 2.006, "'2.006'"},
        {"prodGenka", -3.0, "'-3.00'"},
        {"prodCount", 1.5, "'1.50'"},
        {"prodCount2", 0.0, "'0'"},
        {"prodUnit", 2, "'2'"},
        {"prodPrice", 1234.5, "'1234.50'"},
        {"prodTaxS", 1, "'1'"},
        {"prodTaxU", 0, "'0'"},
        {"prodTax", 5.0, "'5.00'"},
        {"prodMemo", "a\r\nb", "'a<QUBRA0D0A>b'"},
        {"FLGlastMeisai", true, "true"},
        {"X_prodPriceForTax", 1000.0, "'1000.00'"},
        {"X_Dcat", 4, "'4'"},
        {"X_Ddate", none(), NODATE},
        {"X_profit", -0.005, "'-0.005'"},
        {"X_searchStr", "/K1/名前/", "'/K1/名前/'"},
        {"X_Dno", "09-00042", "'09-00042'"},
        {"custU_CODE2", 7, "'7'"},
        {"preStageU_CODE", 8, "'8'"},
        {"shitenU_CODE", 9, "'9'"},
    };
    QString expected = insertRow(t, cells);
    // A fractional line number keeps its fraction.
    ASSERT_DONE(t.insertDataP(QStringLiteral("U_U_CODE,no"), {-3, 1.4}));
    QStringList second;
    // Works like the loop for the slip header, but X_Ddate and FLGlastMeisai are matched by name:
    // they are the one date-time besides the stamps and the one flag in this table. A further
    // date-time or flag column needs a branch of its own, or it would be expected as '' or '0'.
    for (const Cell& c : cells) {
        const QString name = QString::fromLatin1(c.column);
        if (name.startsWith(QLatin1String("DATE")))
            second << QString::fromLatin1(N);
        else if (name == QLatin1String("U_CODE"))
            second << QStringLiteral("'2'");
        else if (name == QLatin1String("U_U_CODE"))
            second << QStringLiteral("'-3'");
        else if (name == QLatin1String("no"))
            second << QStringLiteral("'1.4'");
        else if (name == QLatin1String("X_Ddate"))
            second << QString::fromLatin1(NODATE);
        else if (name == QLatin1String("FLGlastMeisai"))
            second << QStringLiteral("false");
        else if (c.stored.typeId() == QMetaType::QString)
            second << QStringLiteral("''");
        else
            second << QStringLiteral("'0'");
    }
    expected += second.join(u'\t') + QStringLiteral("\t\n");
    EXPECT_EQ(backupOf(t), headLines(QStringLiteral("TBLmeisai"), 2, cells) + expected);
}

TEST_P(BackupBlockTest, AccountsLedgerBlock) {
    MSTmotoK t;
    t.checkTable();
    // The nine columns ahead of the groups; the list is not const because the groups are appended
    // below. UtaxRate drops the zero before the point, giving '.50', but the negative StaxRate
    // keeps it, giving '-0.50'.
    std::vector<Cell> cells = {
        {"DATEcreate", none(), N},     {"DATEmodify", none(), N},   {"U_CODE", none(), "'1'"},
        {"custU_CODE", 3, "'3'"},      {"UtaxRate", 0.5, "'.50'"},  {"UtaxCalc", 1, "'1'"},
        {"StaxRate", -0.5, "'-0.50'"}, {"StaxCalc", none(), "'0'"}, {"targetYM", 200907, "'200907'"}};
    // One value for each group, picked by g in the loop below.
    const bool flags[] = {true, false, false, true};
    // Cells hold bare pointers into these arrays. A deque that grows at its end leaves its
    // elements where they are, so the pointers taken earlier stay valid while more names are
    // added.
    std::deque<QByteArray> names;  // the group columns' names, alive while the cells are
    int g = 0;
    for (const char* group : {"SD", "SM", "UD", "UM"}) {
        // The groups starting with U have income and sell columns where those starting with S have
        // payment and buy; the other seven roles are shared.
        const bool sales = group[0] == 'U';
        const QString p = QString::fromLatin1(group);
        // Joins group and role, for example SD and 01before to SD01before, keeps the result in the
        // deque and returns a pointer to its text.
        const auto name = [&](const char* role) {
            return names.emplace_back((p + QLatin1String(role)).toLatin1()).constData();
        };
        // The amounts have no fixed decimals: 1234.0 is '1234', yet 1234.5 keeps its fraction.
        // Each group also has a NULL, a zero, negative values and a nine-digit total that must not
        // turn into exponent form.
        cells.push_back({name("01before"), 1234.0, "'1234'"});
        cells.push_back({name("02beforeRepair"), -1234.0, "'-1234'"});
        cells.push_back({name("02FLGbeforeRepair"), flags[g], flags[g] ? "true" : "false"});
        cells.push_back({name(sales ? "03income" : "03payment"), 0.0, "'0'"});
        cells.push_back({name("04zandaka"), 1234.5, "'1234.5'"});
        cells.push_back({name(sales ? "05sell" : "05buy"), -1234.5, "'-1234.5'"});
        cells.push_back({name("06tax"), none(), "'0'"});
        cells.push_back({name("07total"), 100000000.0, "'100000000'"});
        cells.push_back({name("08finalZANDAKA"), -7.0, "'-7'"});
        ++g;
    }
    QString expected = insertRow(t, cells);
    ASSERT_DONE(t.insertDataP(QStringLiteral("custU_CODE,UtaxRate"), {4, 5.0}));
    // The leading nine values of the second row. A rate of 5.0 is '5.00', as dropping the leading
    // zero concerns only values below one.
    QStringList second = {
        QLatin1String(N), QLatin1String(N), "'2'", "'4'", "'5.00'", "'0'", "'0'", "'0'", "'0'"};
    // Each pass adds the nine values of one group, all NULL in the table; the third is the flag
    // and so is a bare false.
    for (int i = 0; i < 4; ++i)
        second << "'0'"
               << "'0'"
               << "false"
               << "'0'"
               << "'0'"
               << "'0'"
               << "'0'"
               << "'0'"
               << "'0'";
    expected += second.join(u'\t') + QStringLiteral("\t\n");
    const QString block = backupOf(t);
    EXPECT_EQ(block, headLines(QStringLiteral("TBLmotoK"), 2, cells) + expected);
    // The flags stand bare at 12, 21, 30 and 39.
    const QStringList first = block.split(u'\n')[2].split(u'\t');
    EXPECT_EQ((QStringList{first[11], first[20], first[29], first[38]}),
              (QStringList{"true", "false", "false", "true"}));
}

TEST_P(BackupBlockTest, StockLedgerAndOpeningStockBlocks) {
    MSTmotoP p;
    p.checkTable();
    // All counts here are whole numbers, so no decimals are expected. They differ from one another
    // for the most part, which makes swapped columns visible.
    const std::vector<Cell> cells = {
        {"DATEcreate", none(), N},   {"DATEmodify", none(), N},    {"U_CODE", none(), "'1'"},
        {"prodU_CODE", 5, "'5'"},    {"shitenU_CODE", 1, "'1'"},   {"targetYM", 200907, "'200907'"},
        {"beforeCount", -3, "'-3'"}, {"beforeRepair", 15, "'15'"}, {"FLGbeforeRepair", true, "true"},
        {"inNo", 5, "'5'"},          {"outNo", 3, "'3'"},          {"total", 17, "'17'"},
        {"beforeReal", 15, "'15'"},
    };
    QString expected = insertRow(p, cells);
    ASSERT_DONE(p.insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {5, 2, 200909}));
    // The marker %1 stands twice, so the single argument fills both stamps. The five counts and
    // the flag were not inserted and appear as '0' and false.
    expected += QStringLiteral("%1\t%1\t'2'\t'5'\t'2'\t'200909'\t'0'\t'0'\tfalse\t'0'\t'0'\t'0'\t'0'\t\n")
                    .arg(QLatin1String(N));
    EXPECT_EQ(backupOf(p), headLines(QStringLiteral("TBLmotoP"), 2, cells) + expected);

    MSTmotoPfirst f;
    f.checkTable();
    const std::vector<Cell> first = {{"DATEcreate", none(), N},  {"DATEmodify", none(), N},
                                     {"U_CODE", none(), "'1'"},  {"prodU_CODE", 5, "'5'"},
                                     {"shitenU_CODE", 1, "'1'"}, {"no", none(), "'0'"}};
    // Assigned rather than appended, since the string still holds the rows of the other table.
    // This table starts its own keys at '1'.
    expected = insertRow(f, first);
    expected += insertRow(f, {{"DATEcreate", none(), N},
                              {"DATEmodify", none(), N},
                              {"U_CODE", none(), "'2'"},
                              {"prodU_CODE", 6, "'6'"},
                              {"shitenU_CODE", 2, "'2'"},
                              {"no", -12, "'-12'"}});
    EXPECT_EQ(backupOf(f), headLines(QStringLiteral("TBLmotoPfirst"), 2, first) + expected);
}

// 101 rows whose keys have gaps across the page boundaries: every row once, in key
// order, and the progress by pages of 100.
TEST_P(BackupBlockTest, PagesFollowTheKeyAcrossGaps) {
    MSTmotoPfirst f;
    f.checkTable();
    // Keys run from 1 to 151 and prodU_CODE and no follow them. The 50 multiples of 3 are then
    // deleted, leaving 101 rows, one more than a page holds. The hundredth remaining key is 149,
    // so the second page has just the row with key 151.
    for (int i = 1; i <= 151; ++i) ASSERT_DONE(f.insertDataP(QStringLiteral("prodU_CODE,no"), {i, i}));
    exec(QStringLiteral("delete from TBLmotoPfirst where U_CODE%3=0"));
    QVector<QPair<int, int>> progress;
    // The callback collects each pair of value and maximum while the block is being written, so
    // the calls can be compared in order afterwards.
    const QStringList lines = backupOf(f, [&](int value, int maximum) {
                                  progress.append({value, maximum});
                              }).split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("TBLmotoPfirst\t101"));
    // Two heading lines, 101 rows and the empty piece that split() leaves after the last line
    // break. This check is fatal because the loop below indexes the lines up to 102.
    ASSERT_EQ(lines.size(), 2 + 101 + 1);
    QStringList keys;
    // Field 2, counted from 0, is U_CODE. Its quotes stay on, which is why the expected keys are
    // built with quotes too.
    for (int i = 2; i < 2 + 101; ++i) keys << lines[i].section(u'\t', 2, 2);
    QStringList expectedKeys;
    for (int i = 1; i <= 151; ++i)
        if (i % 3 != 0) expectedKeys << QStringLiteral("'%1'").arg(i);
    EXPECT_EQ(keys, expectedKeys);
    // The value advances by whole pages, not by rows written: the second page holds one row, yet
    // the value goes from 100 to 200 and passes the maximum of 101. A receiver of the progress has
    // to accept that.
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{0, 101}, {100, 101}, {200, 101}}));
}

// Numbers keep their column's fixed decimals only when the decimal text reads back as
// the very value; otherwise every digit is written. The edges: halves that are not
// exact in binary, sums that miss their decimal, values too wide for the fixed form.
TEST(BackupNumbers, FixedDecimalsOnlyWhenTheyLoseNothing) {
    struct Case {
        double value;
        int decimals;
        // Asks for .50 in place of 0.50. The cases show that it leaves -0.50 and 1.50 as they are.
        bool noLeadingZero;
        const char* written;
    };
    // Zero is "0" whatever the decimals, and negative zero loses its sign. For 1234.6 with 0
    // decimals the fixed text would be 1235, another number, so the digits are written in full;
    // 0.1 + 0.2 likewise does not read back from 0.30. 1e15 is written without its two decimals
    // because of its width, and 1e-9 must come out as plain digits, not with an exponent.
    const Case cases[] = {
        {0.0, 2, false, "0"},
        {-0.0, 2, false, "0"},
        {1234.5, 2, false, "1234.50"},
        {-3, 2, false, "-3.00"},
        {0.07, 2, false, "0.07"},
        {0.5, 2, true, ".50"},
        {0.05, 2, true, ".05"},
        {-0.5, 2, true, "-0.50"},
        {1.5, 2, true, "1.50"},
        {1234.6, 0, false, "1234.6"},
        {0.5, 0, false, "0.5"},
        {999999999999999.0, 0, false, "999999999999999"},
        {-999999999999.99, 2, false, "-999999999999.99"},
        {123456789012.345, 3, false, "123456789012.345"},
        {1234567890123.456, 3, false, "1234567890123.456"},
        {1e15, 2, false, "1000000000000000"},
        {0.1 + 0.2, 2, false, "0.30000000000000004"},
        {2.675, 2, false, "2.675"},
        {1.005, 2, false, "1.005"},
        {-0.001, 2, false, "-0.001"},
        {0.005, 2, false, "0.005"},
        {1e-9, 3, false, "0.000000001"},
        {12.3456, 3, false, "12.3456"},
        {-1234.565, 3, false, "-1234.565"},
        {0.0005, 4, false, "0.0005"},
        {-7.25, 4, true, "-7.2500"},
    };
    // The checks are not fatal, so one run reports all differing cases, and the streamed value and
    // decimals tell which case a failure belongs to.
    for (const Case& c : cases)
        EXPECT_EQ(MSTbackupBlock::formatNumber(c.value, c.decimals, c.noLeadingZero),
                  QString::fromLatin1(c.written))
            << c.value << " with " << c.decimals;
}

// Parameterised tests run only once their suite is instantiated, so the fixture is named here.
// BackupNumbers is a plain test and needs no such line.
TALVEX_BOTH_ENGINES(BackupBlockTest);

}  // namespace
