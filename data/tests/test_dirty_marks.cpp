// The partner's dirty mark: it only moves earlier, a date before 1901 clears it,
// the conditional clear keeps a mark lowered in between, and two connections
// marking at once keep the earlier date.
#include <gtest/gtest.h>

#include <QThread>

#include "data/MSTcust.h"
#include "data/tests/DataTest.h"

namespace {

class DirtyMarkTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        cust.checkTable();
        ASSERT_FALSE(cust.insertData(QStringLiteral("name"), QStringLiteral("'得意先'")));
    }
    // The stored mark as text, "NULL" when there is none.
    static QString storedMark() {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select X_updateDate from TBLcust where U_CODE='1'"));
        return rs.IdxField(1).isNull() ? QStringLiteral("NULL") : rs.IdxField(1).DateXvalue();
    }
    static QDateTime modified() {
        MSTcust c;
        c.searchData(QStringLiteral("DATEmodify"), QStringLiteral("where U_CODE='1'"));
        return c.dat[0].DATEmodify;
    }
    MSTcust cust;
};

TEST_P(DirtyMarkTest, MarksOnlyMoveEarlierAndADateBefore1901Clears) {
    struct Case {
        const char* stored;  // nullptr: no value
        QString given;
        const char* after;  // "NULL": still no value
        bool writes;        // the row is written (and DATEmodify moves)
    };
    const Case cases[] = {
        {nullptr, QString(), "NULL", false},
        {nullptr, QStringLiteral(" 　"), "NULL", false},
        {nullptr, QStringLiteral("2009-13-01"), "NULL", false},
        {nullptr, QStringLiteral("2009-07-32"), "NULL", false},
        {nullptr, QStringLiteral("abc"), "NULL", false},
        {nullptr, QStringLiteral("00:00:00"), "NULL", false},  // a time of day alone is blank
        {nullptr, QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
        {"2009-07-15 00:00:00", QStringLiteral("2009-08-01"), "2009-07-15 00:00:00", false},
        {"2009-07-15 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", false},
        {"2009-07-15 00:00:00", QStringLiteral("2009-07-14"), "2009-07-14 00:00:00", true},
        {"2009-07-15 00:00:00", QStringLiteral("2009-07-14 18:30:00"), "2009-07-14 00:00:00", true},
        {"1902-01-01 00:00:00", QStringLiteral("2009-07-14"), "1902-01-01 00:00:00", false},
        {"1902-01-01 00:00:00", QStringLiteral("1901-01-01"), "1901-01-01 00:00:00", true},
        {"1900-01-01 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
        {"1850-05-05 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
        {nullptr, QStringLiteral("1900-01-01"), "1900-01-01 00:00:00", true},
        {"1900-01-01 00:00:00", QStringLiteral("1900-01-01"), "1900-01-01 00:00:00", true},
        {"2009-07-15 00:00:00", QStringLiteral("1899-12-31"), "1900-01-01 00:00:00", true},
        {nullptr, QStringLiteral("2009/7/5"), "2009-07-05 00:00:00", true},
        {nullptr, QStringLiteral("２００９／７／５"), "2009-07-05 00:00:00", true},
        {nullptr, QStringLiteral("2009-06-31"), "2009-06-30 00:00:00", true},
        {nullptr, QStringLiteral("7/5"), "2024-07-05 00:00:00", true},  // the current year
    };
    int step = 0;
    for (const Case& c : cases) {
        exec(c.stored
                 ? QStringLiteral("update TBLcust set X_updateDate='%1'").arg(QString::fromLatin1(c.stored))
                 : QStringLiteral("update TBLcust set X_updateDate=NULL"));
        const QDateTime when = kNow.addSecs(++step);
        QUBRAsetClock(when);
        cust.LIBsetUpdateDate(1, c.given);
        EXPECT_EQ(storedMark(), QString::fromLatin1(c.after)) << c.given.toStdString();
        EXPECT_EQ(modified() == when, c.writes) << c.given.toStdString();
    }
}

TEST_P(DirtyMarkTest, APartnerThatDoesNotExistIsLeftAlone) {
    cust.LIBsetUpdateDate(99, QStringLiteral("2009-07-15"));
    EXPECT_EQ(storedMark(), QStringLiteral("NULL"));
}

TEST_P(DirtyMarkTest, TheClearKeepsAMarkLoweredSinceItWasRead) {
    cust.LIBsetUpdateDate(1, QStringLiteral("2009-07-15"));
    const QString read = storedMark();
    // Meanwhile another workstation saves an earlier slip of this partner.
    MSTcust other;
    other.LIBsetUpdateDate(1, QStringLiteral("2009-07-01"));

    EXPECT_FALSE(cust.LIBclearUpdateDate(1, read));
    EXPECT_EQ(storedMark(), QStringLiteral("2009-07-01 00:00:00"));
    EXPECT_FALSE(cust.LIBclearUpdateDate(1, storedMark()));
    EXPECT_EQ(storedMark(), QStringLiteral("1900-01-01 00:00:00"));
}

TEST_P(DirtyMarkTest, TwoConnectionsMarkingAtOnceKeepTheEarlierDate) {
    for (int round = 0; round < 10; ++round) {
        exec(QStringLiteral("update TBLcust set X_updateDate=NULL"));
        auto mark = [](const char* date) {
            return QThread::create([date] {
                MSTcust own;
                own.LIBsetUpdateDate(1, QString::fromLatin1(date));
            });
        };
        QThread* later = mark("2009-07-10");
        QThread* earlier = mark("2009-07-05");
        later->start();
        earlier->start();
        later->wait();
        earlier->wait();
        delete later;
        delete earlier;
        EXPECT_EQ(storedMark(), QStringLiteral("2009-07-05 00:00:00")) << round;
    }
}

TALVEX_BOTH_ENGINES(DirtyMarkTest);

}  // namespace
