// The dirty marks of partners and products: a mark only moves earlier, a missing
// or malformed date (before 1901) leaves it alone, only the conditional clear
// removes it and keeps a mark lowered in between, and two connections marking at
// once keep the earlier date. Both tables run the same cases.
#include <gtest/gtest.h>

#include <QThread>

#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"

namespace {

// Runs each scenario through a template on the table class, so MSTcust and MSTprod face identical
// steps. A run creates its table, adds one row and works on U_CODE 1, which is the key the first
// row of a fresh table gets.
class DirtyMarkTest : public DataTest {
protected:
    // The stored mark of row 1 as text, "NULL" when there is none.
    static QString storedMark(const QString& table) {
        // Read by plain SQL rather than through the table class, so the check does not lean on the
        // code it tests. IdxField counts columns from 1.
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select X_updateDate from ") + table + " where U_CODE='1'");
        return rs.IdxField(1).isNull() ? QStringLiteral("NULL") : rs.IdxField(1).DateXvalue();
    }
    // Parsed into a QDateTime so that it can be compared with the clock value a case has set. Text
    // of another shape gives an invalid QDateTime, which equals no valid time, so such a row
    // counts as not written.
    static QDateTime modified(const QString& table) {
        return QDateTime::fromString(
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select DATEmodify from ") + table + " where U_CODE='1'")
                .IdxField(1)
                .DateXvalue(),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    template <class Table>
    static void createWithOneRow(Table& t) {
        // The value goes into the SQL as it stands and therefore brings its own quotes. The key is
        // left to the database, and the cases rely on it being 1.
        t.checkTable();
        ASSERT_DONE(t.insertData(QStringLiteral("name"), QStringLiteral("'一件目'")));
    }

    template <class Table>
    void runCaseTable() {
        Table t;
        const QString name = t.schema().table();
        SCOPED_TRACE(name.toStdString());
        createWithOneRow(t);
        struct Case {
            const char* stored;  // nullptr: no value
            QString given;
            const char* after;  // "NULL": still no value
            bool writes;        // the row is written (and DATEmodify moves)
        };
        // A case sets its own stored value, so the order of the rows is free. Examples of the
        // rules: a given time of day is dropped, so 2009-07-14 18:30 is stored as 00:00:00. A day
        // up to 31 is cut to the month's end (2009-06-31 gives 06-30), but 07-32 is malformed. A
        // stored 1900-01-01 counts as no mark, so the later 2009-07-15 replaces it. An equal date
        // writes nothing.
        const Case cases[] = {
            {nullptr, QString(), "NULL", false},
            {nullptr, QStringLiteral(" 　"), "NULL", false},
            {nullptr, QStringLiteral("2009-13-01"), "NULL", false},
            {nullptr, QStringLiteral("2009-07-32"), "NULL", false},
            {nullptr, QStringLiteral("2009-00-10"), "NULL", false},
            {nullptr, QStringLiteral("abc"), "NULL", false},
            {nullptr, QStringLiteral("00:00:00"), "NULL", false},  // a time of day alone is blank
            {nullptr, QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
            {"2009-07-15 00:00:00", QStringLiteral("2009-08-01"), "2009-07-15 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("2009-07-15 00:00:00"), "2009-07-15 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("2009-07-14"), "2009-07-14 00:00:00", true},
            {"2009-07-15 00:00:00", QStringLiteral("2009-07-14 18:30:00"), "2009-07-14 00:00:00", true},
            {"1902-01-01 00:00:00", QStringLiteral("2009-07-14"), "1902-01-01 00:00:00", false},
            {"1902-01-01 00:00:00", QStringLiteral("1901-01-01"), "1901-01-01 00:00:00", true},
            {"1900-01-01 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
            {"1850-05-05 00:00:00", QStringLiteral("2009-07-15"), "2009-07-15 00:00:00", true},
            // A date before 1901 is a missing or mistyped one: it neither clears nor sets a mark.
            {nullptr, QStringLiteral("1900-01-01"), "NULL", false},
            {"1900-01-01 00:00:00", QStringLiteral("1900-01-01 00:00:00"), "1900-01-01 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("1900-01-01 00:00:00"), "2009-07-15 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("1899-12-31"), "2009-07-15 00:00:00", false},
            {"2009-07-15 00:00:00", QStringLiteral("09-07-01"), "2009-07-15 00:00:00", false},
            {nullptr, QStringLiteral("2009/7/5"), "2009-07-05 00:00:00", true},
            {nullptr, QStringLiteral("2009.7.5"), "2009-07-05 00:00:00", true},
            {nullptr, QStringLiteral("２００９／７／５"), "2009-07-05 00:00:00", true},
            {nullptr, QStringLiteral("2009-06-31"), "2009-06-30 00:00:00", true},
            {nullptr, QStringLiteral("2009-02-29"), "2009-02-28 00:00:00", true},
            {nullptr, QStringLiteral("7/5"), "2024-07-05 00:00:00", true},  // the current year
        };
        int step = 0;
        for (const Case& c : cases) {
            // NULL needs its own statement, because inside the quotes of the first one it would
            // become text. Only X_updateDate is set here, so DATEmodify still carries the stamp of
            // some earlier write.
            exec(c.stored ? QStringLiteral("update %1 set X_updateDate='%2'")
                                .arg(name, QString::fromLatin1(c.stored))
                          : QStringLiteral("update %1 set X_updateDate=NULL").arg(name));
            // A case has a second of its own: the first runs at kNow plus 1, the next at plus 2.
            // With a shared time, the stamp of an earlier case would look like a write by this
            // one.
            const QDateTime when = kNow.addSecs(++step);
            QUBRAsetClock(when);
            EXPECT_DONE(t.LIBsetUpdateDate(1, c.given)) << c.given.toStdString();
            EXPECT_EQ(storedMark(name), QString::fromLatin1(c.after)) << c.given.toStdString();
            // Tests both directions: a moved mark must stamp the row, and a mark left alone must
            // not touch the stamp.
            EXPECT_EQ(modified(name) == when, c.writes) << c.given.toStdString();
        }
        // A row that does not exist is left alone, and nothing else is written.
        EXPECT_DONE(t.LIBsetUpdateDate(99, QStringLiteral("2009-07-15")));
        // Marking an absent key still reports success. The count of 1 shows that the call did not
        // insert a row for key 99.
        EXPECT_EQ(
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + name).IdxField(1).IntegerValue(),
            1);
    }

    template <class Table>
    void runConditionalClear() {
        Table t;
        const QString name = t.schema().table();
        SCOPED_TRACE(name.toStdString());
        createWithOneRow(t);
        ASSERT_DONE(t.LIBsetUpdateDate(1, QStringLiteral("2009-07-15")));
        // This text is what the clear later compares with, so it has to be taken before the other
        // object lowers the mark.
        const QString read = storedMark(name);
        // Meanwhile another workstation saves an earlier slip.
        Table other;
        ASSERT_DONE(other.LIBsetUpdateDate(1, QStringLiteral("2009-07-01")));

        // The mark is now 2009-07-01 while the caller still holds 2009-07-15, so nothing is
        // cleared. The call is done all the same: success does not tell the caller that the mark
        // is gone.
        EXPECT_DONE(t.LIBclearUpdateDate(1, read));
        EXPECT_EQ(storedMark(name), QStringLiteral("2009-07-01 00:00:00"));
        EXPECT_DONE(t.LIBclearUpdateDate(1, storedMark(name)));
        // Cleared means 1900-01-01, not NULL. The case table shows that the next valid date
        // replaces that value like a missing one.
        EXPECT_EQ(storedMark(name), QStringLiteral("1900-01-01 00:00:00"));
    }

    template <class Table>
    void runTwoConnections() {
        Table t;
        const QString name = t.schema().table();
        SCOPED_TRACE(name.toStdString());
        createWithOneRow(t);
        for (int round = 0; round < 10; ++round) {
            // Without the reset, the 2009-07-05 left by the first round would let the later rounds
            // pass whatever the threads did. Several rounds give the two threads more chances to
            // overlap.
            exec(QStringLiteral("update %1 set X_updateDate=NULL").arg(name));
            auto mark = [](const char* date) {
                // The date is captured by value because the parameter is gone by the time the
                // thread runs; the literal it points to lives on. The table object is built inside
                // the thread, so nothing of t is shared.
                return QThread::create([date] {
                    Table own;
                    requireDone(own.LIBsetUpdateDate(1, QString::fromLatin1(date)));
                });
            };
            // QThread::create returns a thread that is not yet running, so both are made first and
            // then started back to back. If both read NULL and the write of 07-10 landed last, the
            // stored mark would be 07-10 and the check would fail.
            QThread* later = mark("2009-07-10");
            QThread* earlier = mark("2009-07-05");
            later->start();
            earlier->start();
            // Both waits come before the deletes, as a QThread must not be destroyed while it
            // runs, and before the mark is read, as it is final only then.
            later->wait();
            earlier->wait();
            delete later;
            delete earlier;
            EXPECT_EQ(storedMark(name), QStringLiteral("2009-07-05 00:00:00")) << round;
        }
    }
};

TEST_P(DirtyMarkTest, MarksOnlyMoveEarlierAndMissingDatesLeaveThemAlone) {
    runCaseTable<MSTcust>();
    runCaseTable<MSTprod>();
}

TEST_P(DirtyMarkTest, TheClearKeepsAMarkLoweredSinceItWasRead) {
    runConditionalClear<MSTcust>();
    runConditionalClear<MSTprod>();
}

TEST_P(DirtyMarkTest, TwoConnectionsMarkingAtOnceKeepTheEarlierDate) {
    runTwoConnections<MSTcust>();
    runTwoConnections<MSTprod>();
}

// A TEST_P suite has no runs until it is instantiated, which happens here for both engines.
TALVEX_BOTH_ENGINES(DirtyMarkTest);

}  // namespace
