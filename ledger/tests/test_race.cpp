/*
 * Races two worker processes against this process, which keeps saving slips and lowering marks on
 * the same server database, then checks that the ledgers came out right. The fixture draws random
 * slips and notes every lowered mark in TESTmarkLog; the test only reads TESTrebuildLog, whose
 * rows carry a worker number and start and end times. Once both workers have exited, queries over
 * the two logs and the ledger tables look for overlaps, duplicates and marks left without a
 * rebuild. Last, the stored ledgers are compared with a full rebuild done here alone.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "ledger/MotoKrebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/tests/LedgerModel.h"

// Two workstations' passes on one server while a third saves slips and lowers marks.
class RaceTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addRate(QStringLiteral("1997-04-01"), 0.05);
        // The slips span 2013 and 2014, so they fall on both sides of this rate change.
        addRate(QStringLiteral("2014-04-01"), 0.08);
        // randomSlip picks a branch with bounded(3), so there must be at least three.
        for (int b = 1; b <= 3; ++b) branches << addBranch(b);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral(
            "create table TESTrebuildLog (U_CODE integer not null primary key auto_increment, worker "
            "integer, side "
            "integer, code integer, monthKey integer, startAt varchar(30), endAt varchar(30))")));
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("create table TESTmarkLog (U_CODE integer not null primary "
                                                  "key auto_increment, side integer, code "
                                                  "integer, monthKey integer, markedAt varchar(30))")));
    }
    // Server time to the microsecond, one clock for all processes. Every part has a fixed width,
    // so the varchar columns sort as times: '2014-03-10 09:00:00.200000' is less than '2014-03-10
    // 09:00:00.300000'.
    QString now6() {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(6),'%Y-%m-%d %H:%i:%s.%f')"));
        return rs.IdxField(1).StringValue();
    }
    // Needs custs, prods and branches filled, since it indexes into them. The repeats in kinds are
    // weights: 4 comes up three times in seven, 6 twice, 5 and 7 once each.
    Slip randomSlip(QRandomGenerator& r) {
        Slip s;
        const int kinds[] = {4, 4, 4, 5, 6, 6, 7};
        s.kind = kinds[r.bounded(7)];
        s.cust = custs[r.bounded(int(custs.size()))];
        // Offsets run from 0 to 729, so the last possible day is 2014-12-31.
        const QDate d1 = QDate(2013, 1, 1).addDays(r.bounded(730));
        s.date1 = d1.toString(QStringLiteral("yyyy-MM-dd"));
        s.date2 = r.bounded(4) == 0 ? d1.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")) : s.date1;
        s.branch = branches[r.bounded(3)];
        // These two kinds carry just price3: no lines, so markFor lowers no product mark for them.
        if (s.kind == 5 || s.kind == 7) {
            s.price3 = r.bounded(1, 5000);
            return s;
        }
        s.taxRise = r.bounded(4);
        // The upper bound is exclusive: one or two lines.
        for (int i = 0, n = r.bounded(1, 3); i < n; ++i) {
            const qint64 amount = r.bounded(1, 3000);
            s.lines.append({prods[r.bounded(int(prods.size()))], r.bounded(1, 9), amount});
            s.price1 += amount;
        }
        // Integer division drops the fraction: lines of 1200 and 799 give price1 1999 and price2
        // 99.
        s.price2 = s.taxRise < 2 ? s.price1 / 20 : 0;
        return s;
    }
    // Lowers the marks as saving the slip does, and notes when.
    void markFor(const Slip& s) {
        // ISO date strings compare as dates, so this picks the earlier of the two; the log row
        // below must use the same choice for its monthKey.
        requireDone(MSTcust().LIBsetUpdateDate(s.cust, s.date1 < s.date2 ? s.date1 : s.date2));
        const QString at = now6();
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TESTmarkLog(side,code,monthKey,markedAt) values(0,?,?,?)"),
            {s.cust, LedgerModel::keyOf(s.date1 < s.date2 ? s.date1 : s.date2), at}));
        // A product's mark follows date1 alone, and a slip with two lines notes two rows.
        for (const Line& l : s.lines) {
            requireDone(MSTprod().LIBsetUpdateDate(l.prod, s.date1));
            requireDone(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("insert into TESTmarkLog(side,code,monthKey,markedAt) values(1,?,?,?)"),
                {l.prod, LedgerModel::keyOf(s.date1), now6()}));
        }
    }
    QVector<int> branches, custs, prods;
};

TEST_P(RaceTest, TwoWorkersAndAWriterLeaveTheLedgersOfASingleRebuild) {
    // The fixed seed repeats the same draws on each run, leaving the timing between processes as
    // what varies.
    QRandomGenerator r(4711);
    for (int i = 0; i < 16; ++i)
        custs << addCust(r.bounded(-500, 5000), r.bounded(0, 5000), r.bounded(0, 3000), 0, r.bounded(3),
                         r.bounded(3));
    for (int i = 0; i < 12; ++i) {
        prods << addProd();
        // About half the product and branch pairs get an opening stock, the others none.
        for (int b : branches)
            if (r.bounded(2)) addOpeningStock(prods.last(), b, r.bounded(0, 50));
    }
    for (int i = 0; i < 300; ++i) addSlip(randomSlip(r));
    // Every customer and product starts out marked from before the first slip, so the workers have
    // a full rebuild of each to share.
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00'")));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='1902-01-01 00:00:00'")));

    // Declared before the workers, so on an early return the processes are ended before their
    // directory is removed.
    QTemporaryDir dir;
    const QString done = dir.path() + QStringLiteral("/writer-done");
    QProcess workers[2];
    for (int w = 0; w < 2; ++w) {
        workers[w].setProcessChannelMode(QProcess::ForwardedChannels);
        workers[w].start(QStringLiteral(TALVEX_LEDGER_WORKER),
                         {QString::number(w + 1), QString::number(17 + w), done});
        ASSERT_TRUE(workers[w].waitForStarted());
    }
    for (int i = 0; i < 80; ++i) {
        const Slip s = randomSlip(r);
        // The slip is stored before its marks are lowered. The other way round, a pass could take
        // the mark, rebuild without the slip and clear it.
        addSlip(s);
        markFor(s);
        QThread::msleep(r.bounded(15));
    }
    // Created only after the last slip and mark; both workers were given this path at their start.
    QFile doneMark(done);
    ASSERT_TRUE(doneMark.open(QIODevice::WriteOnly));
    doneMark.close();
    for (QProcess& w : workers) {
        if (!w.waitForFinished(120000)) {
            // On a timeout, print what each server connection is running, to show where a worker
            // is stuck.
            const QUBRArecordSet pl = QUBRA_SYS_DBsqlSelect(
                QStringLiteral("select state,info,time from information_schema.processlist"));
            for (int k = 0; k < pl.RecordCount(); ++k)
                std::cerr << QUBRAfield(pl.row(k)[0], false).StringValue().toStdString() << " | "
                          << QUBRAfield(pl.row(k)[1], false).StringValue().left(150).toStdString() << "\n";
            FAIL() << "a worker did not finish";
        }
        EXPECT_EQ(w.exitCode(), 0);
    }

    // (a) no two rebuilds of one code overlapped.
    EXPECT_EQ(ask(QStringLiteral(
                  "select count(*) from TESTrebuildLog a join TESTrebuildLog b on a.side=b.side and "
                  "a.code=b.code and a.U_CODE<b.U_CODE and a.startAt<b.endAt and b.startAt<a.endAt")),
              0);
    // (b) one ledger row per customer-month and per product-branch-month.
    EXPECT_EQ(ask(QStringLiteral(
                  "select count(*) from (select custU_CODE from TBLmotoK group by custU_CODE,targetYM "
                  "having count(*)>1) d")),
              0);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from (select prodU_CODE from TBLmotoP group by "
                                 "prodU_CODE,shitenU_CODE,targetYM having count(*)>1) d")),
              0);
    // (d) every mark was followed by a rebuild of its code from its month or earlier.
    EXPECT_EQ(ask(QStringLiteral(
                  "select count(*) from TESTmarkLog m where not exists (select 1 from TESTrebuildLog l "
                  "where l.side=m.side and l.code=m.code and l.startAt>=m.markedAt and "
                  "l.monthKey<=m.monthKey)")),
              0);
    // (e) both workers did some of the work.
    EXPECT_EQ(ask(QStringLiteral("select count(distinct worker) from TESTrebuildLog")), 2);
    // (c) the ledgers equal a rebuild of the final data by one process.
    std::map<int, LedgerModel::Rows> accounts, stock;
    // Copied before the rebuild below, which writes to the same tables.
    for (int c : custs) accounts[c] = LedgerModel::storedAccounts(c);
    for (int p : prods) stock[p] = LedgerModel::storedStock(p);
    for (int c : custs) ASSERT_DONE(MotoKrebuild().calcMotoK(c, 190201));
    for (int p : prods) ASSERT_DONE(MotoPrebuild().calcMotoP(p, 190201));
    for (int c : custs) EXPECT_EQ(accounts[c], LedgerModel::storedAccounts(c)) << "customer " << c;
    for (int p : prods) EXPECT_EQ(stock[p], LedgerModel::storedStock(p)) << "product " << p;
}

// Server only: the test needs several processes on one database and uses now(6), auto_increment
// and the process list.
INSTANTIATE_TEST_SUITE_P(Server, RaceTest, ::testing::Values(Engine::MariaDB), engineName);
