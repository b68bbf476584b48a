/*
 * Stores awkward texts in a real table, once quoted into the statement and once bound as a value,
 * and reads them back to show that neither way alters them or takes them for SQL. The same rows
 * carry a boolean, true for the quoted and false for the bound, so one table also checks how
 * booleans are written, defaulted and searched for.
 */
#include <gtest/gtest.h>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAsqlText.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"

namespace {

// Hostile texts that must come back exactly as they went in.
const QStringList kHostile = {
    QStringLiteral("O'Brien, Ltd"),
    QStringLiteral("x', memo='y"),
    QStringLiteral("ends with \\"),
    QStringLiteral("truncate"),
    QStringLiteral("true"),
    QStringLiteral("𠮷野家"),
    QStringLiteral("line1\r\nline2\rline3\nend"),
    QStringLiteral("'); drop table T; --"),
    QStringLiteral("lock tables T write"),
    QStringLiteral("datetime auto_increment false"),
};

class SqlTest : public CompanyTest {};

TEST_P(SqlTest, HostileTextRoundTripsThroughQuotingAndBinding) {
    DialogScript dialogs;
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("CREATE TABLE T (U_CODE integer not null primary key auto_increment, memo text, "
                       "DATEcreate DATETIME, FLGon boolean default false)")));
    for (const QString& text : kHostile) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (memo,FLGon) values(") +
                                           QUBRAsq(text) + QStringLiteral(",true)")));
        EXPECT_DONE(
            QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into T (memo,FLGon) values(?,?)"), {text, false}));
    }
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select memo, FLGon from T order by U_CODE"));
    // Rows come in pairs, ordered by the ascending U_CODE: row 5 is text 5 / 2 = 2, and being odd
    // it is the bound one, with false.
    ASSERT_EQ(rs.RecordCount(), kHostile.size() * 2);
    // MoveNext moves the record set's own position, so a copy is walked and rs stays const.
    QUBRArecordSet r = rs;
    for (int i = 0; i < rs.RecordCount(); ++i, r.MoveNext()) {
        // The second look-up asks for FLGON although the column was selected as FLGon: field names
        // match in either case.
        EXPECT_EQ(r.Field(QStringLiteral("memo")).StringValue(), kHostile[i / 2]) << i;
        EXPECT_EQ(r.Field(QStringLiteral("FLGON")).BooleanValue(), i % 2 == 0) << i;
    }
    // Booleans are found with "is true" on both engines, defaults included.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (memo) values('default')")));
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select memo from T where FLGon is true")).RecordCount(),
              kHostile.size());
    // Ten bound rows and the defaulted one make eleven.
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select memo from T where FLGon is false")).RecordCount(),
              kHostile.size() + 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TALVEX_BOTH_ENGINES(SqlTest);

}  // namespace
