// The SRY edition's process price file on both engines: its layout, a round trip
// that gives the same bytes, a block that comes twice, and a refused table name.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/MSTschemaSetUp.h"
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTtableRegistry.h"
#include "lib/QUBRAdb.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/BackupWriter.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/ResultAssertions.h"

namespace {

// An unreadable file gives empty bytes, which the round trip's check of the first line does not
// accept.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProcessPriceBackupTest : public CompanyTest {
protected:
    // Being a member, the scope is in force before SetUp() runs, so the tables are created with
    // the process prices on, and it lasts until the fixture is destroyed.
    const MSTprocessPriceTablesScope on_{true};
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        MSTsryCondition().checkTable();
        MSTsryProcessName().checkTable();
        MSTsryPrice().checkTable();
        MSTsryPriceMEISAI().checkTable();
        MSTsryPriceMEISAIreal().checkTable();
    }
    QTemporaryDir dir_;
};

TEST_P(ProcessPriceBackupTest, RoundTripKeepsEveryValue) {
    // The name holds what could upset a format of quoted values parted by tabs and line ends: a
    // quote, CR LF, a tab, text in angle brackets and a character outside the basic plane.
    MSTsryCondition cond;
    ASSERT_DONE(cond.insertDataP(QStringLiteral("prodU_CODE,conditionNo,no,name"),
                                 {3, 1, 2, QStringLiteral("O'Neil\r\n\t<QUBRA0A>𠮷")}));
    MSTsryPrice price;
    ASSERT_DONE(
        price.insertDataP(QStringLiteral("processNameU_CODE,prodU_CODE,hakei,price"), {1, 3, 0.0, 12.3456}));
    ASSERT_DONE(
        price.insertDataP(QStringLiteral("processNameU_CODE,prodU_CODE,hakei,price"), {1, 3, -3.0, 0.5}));
    const QString a = dir_.filePath(QStringLiteral("a.DAT")), b = dir_.filePath(QStringLiteral("b.DAT"));
    ASSERT_DONE(BackupWriter::writeProcessPrices(a, nullptr));
    const QByteArray bytes = readAll(a);
    // No version line, no column line, all five blocks, every value quoted, two decimals, zero with them.
    EXPECT_TRUE(bytes.startsWith("TBLsryCondition\t1\n'"));
    // The first block starts the file with no line end before it, so five blocks give four
    // matches.
    EXPECT_EQ(bytes.count("\nTBLsry"), 4);
    // Two decimals are the least written: 0.0 becomes 0.00 and 0.5 becomes 0.50, while 12.3456
    // keeps all four.
    EXPECT_TRUE(bytes.contains("'0.00'\t'12.3456'\t\n"));
    EXPECT_TRUE(bytes.contains("'-3.00'\t'0.50'\t\n"));
    // The prices must come back from the file. The condition row is still there, and the count of
    // one below shows that the restore replaces rows and does not add to them.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLsryPrice")));
    ASSERT_DONE(BackupRestore::run(a, nullptr, true));
    ASSERT_DONE(BackupWriter::writeProcessPrices(b, nullptr));
    EXPECT_EQ(bytes, readAll(b));
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select name from TBLsryCondition"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.row(0)[0].toString(), QStringLiteral("O'Neil\r\n\t<QUBRA0A>𠮷"));
}

TEST_P(ProcessPriceBackupTest, ABlockTwiceKeepsTheLastAndAForeignNameChangesNothing) {
    const QString path = dir_.filePath(QStringLiteral("p.DAT"));
    const QByteArray row = "'2024-01-01 00:00:00'\t'2024-01-01 00:00:00'\t'%1'\t'1'\t'2'\t'0.00'\t'9.50'\t\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first block has key 5, the second keys 7 and 8. The lines between them, one empty with
    // CR LF and one of spaces, must be skipped and not read as rows or table names.
    f.write("TBLsryPrice\t1\n" + QByteArray(row).replace("%1", "5") + "\r\n  \nTBLsryPrice\t2\n" +
            QByteArray(row).replace("%1", "7") + QByteArray(row).replace("%1", "8"));
    f.close();
    ASSERT_DONE(BackupRestore::run(path, nullptr, true));
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLsryPrice order by U_CODE"));
    ASSERT_EQ(rs.RecordCount(), 2);
    // Two rows beginning with 7 mean that key 5 went when the second block was taken.
    EXPECT_EQ(rs.row(0)[0].toInt(), 7);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The first block is valid and would empty the table. The two rows still counted below show
    // that the refusal of TBLprod undoes or forestalls it.
    f.write("TBLsryPrice\t0\nTBLprod\t0\n");
    f.close();
    EXPECT_FAILED(BackupRestore::run(path, nullptr, true));
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLsryPrice")).IdxField(1).IntegerValue(),
        2);
}

TALVEX_BOTH_ENGINES(ProcessPriceBackupTest);

}  // namespace
