/*
 * Checks that a new database gets one version row, with code 1 and serial 78, and that a second
 * checkTable leaves the count at one and shows no dialog.
 */
#include <gtest/gtest.h>

#include "data/MSTversion.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"

namespace {

class VersionTableTest : public CompanyTest {};

TEST_P(VersionTableTest, NewDatabaseGetsTheVersionRowOnce) {
    DialogScript dialogs;
    MSTversion v;
    v.checkTable(true);
    ASSERT_EQ(v.recordCount, 1);
    EXPECT_EQ(v.dat[0].U_CODE, 1);
    EXPECT_EQ(v.dat[0].versionSerial, 78);
    EXPECT_EQ(v.dat[0].DATEcreate, v.dat[0].DATEmodify);
    v.checkTable(true);
    EXPECT_EQ(v.recordCount, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TALVEX_BOTH_ENGINES(VersionTableTest);

}  // namespace
