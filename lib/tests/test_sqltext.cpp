/*
 * Checks, without a database, how statement text is turned into what each engine receives. A table
 * of statements goes through the local-file rewrite, the server rewrite and the quick scan, which
 * must agree with one another; a second test covers the rewrite of selects and the search for a
 * word outside quoted values.
 */
#include <gtest/gtest.h>

#include "testsupport/QtPrinters.h"

#include "lib/QUBRAsqlText.h"

namespace {

struct RewriteCase {
    const char* in;
    const char* local;  // after the local-file rewrite; "SKIP" for a skipped lock
    const char* server;
};

// How each engine receives a statement written in the server's dialect.
const RewriteCase kCases[] = {
    {"select * from T", "select * from T", "select * from T"},
    {"update T set a='x';", "update T set a='x'", "update T set a='x'"},
    {"CREATE TABLE T (U_CODE integer not null primary key auto_increment, d DATETIME)",
     "CREATE TABLE T (U_CODE integer not null primary key autoincrement, d timestamp)",
     "CREATE TABLE T (U_CODE integer not null primary key auto_increment, d DATETIME) DEFAULT "
     "CHARSET=utf8mb4"},
    {"update T set FLGa=false where FLGb is true", "update T set FLGa='false' where FLGb ='true'",
     "update T set FLGa=false where FLGb is true"},
    {"insert into T (a,f) values('true, false, datetime, auto_increment',true)",
     "insert into T (a,f) values('true, false, datetime, auto_increment','true')",
     "insert into T (a,f) values('true, false, datetime, auto_increment',true)"},
    {"lock tables TBLhead WRITE,TBLqubraZIP write", "SKIP", "lock tables TBLhead WRITE,TBLqubraZIP write"},
    {"unlock tables", "SKIP", "unlock tables"},
    {"ＬＯＣＫ　ＴＡＢＬＥＳ T write", "SKIP", "ＬＯＣＫ　ＴＡＢＬＥＳ T write"},
    {"insert into T (m) values('lock tables x')", "insert into T (m) values('lock tables x')",
     "insert into T (m) values('lock tables x')"},
    {"update T set m='it''s true' where x is false", "update T set m='it''s true' where x ='false'",
     "update T set m='it''s true' where x is false"},
    {"alter table TBLhead add column printTmpTel text;", "alter table TBLhead add column printTmpTel text",
     "alter table TBLhead add column printTmpTel text"},
};

// Literals have to pass through untouched, even with a doubled quote inside: in 'it''s true' the
// value goes on after the pair, so its true stays as it is while the x is false behind it is
// rewritten.
TEST(SqlText, EngineRewritesTouchOnlyTheStatementText) {
    for (const RewriteCase& c : kCases) {
        QUBRAsqlText local(QString::fromUtf8(c.in));
        local.stripTerminator();
        const bool skipped = local.rewriteForLocalFile();
        // A skipped statement is judged by the return value alone; its text is not compared.
        if (QByteArray(c.local) == "SKIP") {
            EXPECT_TRUE(skipped) << c.in;
        } else {
            EXPECT_FALSE(skipped) << c.in;
            EXPECT_EQ(local.toString(), QString::fromUtf8(c.local)) << c.in;
        }
        // The quick scan must never skip a statement that the rewrite would change.
        const QUBRAsqlText::Scan scan = QUBRAsqlText::scan(QString::fromUtf8(c.in));
        // A boolean word counts as a change only in a statement that writes. A SKIP row must raise
        // a flag as well, or its text would be compared with the word SKIP and fail.
        if (!(scan.nonAscii || scan.lock || scan.autoIncrement || scan.datetime ||
              (scan.boolean && scan.writes))) {
            // With no flag raised, the text up to scan.end must already be the finished one: for
            // update T set a='x'; the end is 18, which leaves off the semicolon.
            EXPECT_EQ(QString::fromUtf8(c.in).left(scan.end), QString::fromUtf8(c.local)) << c.in;
        }
        EXPECT_EQ(scan.create, QByteArray(c.in).toLower().startsWith("create")) << c.in;
        // Starts again from the original text, since the local rewrite changed its object in
        // place. Lock statements are kept here, not skipped.
        QUBRAsqlText server(QString::fromUtf8(c.in));
        server.stripTerminator();
        server.rewriteForServer();
        EXPECT_EQ(server.toString(), QString::fromUtf8(c.server)) << c.in;
    }
}

TEST(SqlText, SelectRewriteAndWordsOutsideLiterals) {
    // The two spaces and the capitals in the second condition show that neither spacing nor case
    // hides it from the rewrite.
    QUBRAsqlText s(QStringLiteral("select * from T where a is true and b is  FALSE and m='is true'"));
    s.rewriteSelectForLocalFile();
    EXPECT_EQ(s.toString(), QStringLiteral("select * from T where a ='true' and b ='false' and m='is true'"));

    EXPECT_TRUE(QUBRAsqlText(QStringLiteral("TrUnCaTe table T")).hasWord(QStringLiteral("truncate")));
    EXPECT_FALSE(QUBRAsqlText(QStringLiteral("insert into T (m) values('truncated cone')"))
                     .hasWord(QStringLiteral("truncate")));
    // The value before this one would pass on whole-word matching alone; here the exact word
    // stands in quotes, so only leaving out literals gives false.
    EXPECT_FALSE(QUBRAsqlText(QStringLiteral("insert into T (m) values('truncate')"))
                     .hasWord(QStringLiteral("truncate")));
    // An unterminated value hides the rest of the text: nothing after it counts as SQL.
    EXPECT_FALSE(QUBRAsqlText(QStringLiteral("select 'x; truncate T")).hasWord(QStringLiteral("truncate")));
}

}  // namespace
