#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include <QElapsedTimer>
#include <QMap>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "data/TableObjects.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/LedgerMonth.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "ledger/tests/LedgerTest.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/ZoneScopes.h"

namespace {
using Side = LedgerPass::Side;
const QString kMarch = QStringLiteral("2014-03-01 00:00:00");

// The database server's second now, as a watch reads it.
QString serversSecond() {
    return QUBRA_SYS_DBsqlSelect(QUBRAdbFLGrealSQL
                                     ? QStringLiteral("select datetime('now','localtime')")
                                     : QStringLiteral("select date_format(now(),'%Y-%m-%d %H:%i:%s')"))
        .IdxField(1)
        .StringValue()
        .left(19);
}

// Handles events until the server's clock has turned to its next second: what was stamped
// before is of a second that is over. False when it never turns.
[[nodiscard]] bool secondTurned() {
    const QString started = serversSecond();
    QElapsedTimer waited;
    waited.start();
    while (serversSecond() == started) {
        if (waited.elapsed() > 30000) return false;
        QTest::qWait(20);
    }
    return true;
}
}  // namespace

// The application object, whose notices of this workstation's passes a watch of the
// accounts listens to; nothing else of it is used here.
class NoticesApp : public AppContext, public TableObjects {
public:
    TableObjects& tables() override { return *this; }
    void WINdenpyoOpen(int, int) override {}
    void WINdenpyoClose(int, int) override {}
    bool WINdenpyoCheckOpened(int, int) override { return false; }
    void registerSlipWindow(int, std::function<SlipWindow*()>) override {}
    LedgerJobs* ledgerJobs() const override { return nullptr; }
    void windowClosed(AppButton) override {}
};

class FreshnessTest : public LedgerTest {
protected:
    NoticesApp app;
    void SetUp() override {
        LedgerTest::SetUp();
        addRate(QStringLiteral("1997-04-01"), 0.05);
        addBranch(1);
    }
    static QString table(Side side) { return side == Side::Accounts ? u"TBLcust"_qs : u"TBLprod"_qs; }
    QList<qint32> addRows(Side side, int count) {
        QList<qint32> codes;
        for (int i = 0; i < count; ++i) codes << (side == Side::Accounts ? addCust(0, 0, 0, 0) : addProd());
        return codes;
    }
    void mark(Side side, qint32 code, const QVariant& value) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table(side) + QStringLiteral(" set X_updateDate=? where U_CODE=?"),
            {value, code}));
    }
};

// A plain mark and one in a pass's taken form count; a row without a mark or at the
// no-mark value does not. A few codes are looked up by key, a whole list is matched
// against the side's marked rows: the same answer either way, in the list's order, and
// a marked row outside the list is not part of it.
TEST_P(FreshnessTest, PendingIsTheListsMarkedCodesInItsOrder) {
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const QList<qint32> codes = addRows(side, 80);
        mark(side, codes[5], kMarch);
        mark(side, codes[40], LedgerMonth::takenMarkFor(201403));
        mark(side, codes[70], QVariant());
        mark(side, codes[79], kMarch);
        const QList<qint32> reversed(codes.rbegin() + 1, codes.rend());
        const struct {
            const char* what;
            QList<qint32> list;
            QList<qint32> pending;
        } cases[] = {
            {"a few", {codes[40], codes[6], codes[5], codes[70]}, {codes[40], codes[5]}},
            {"one unmarked", {codes[6]}, {}},
            {"a whole list", reversed, {codes[40], codes[5]}},
            {"a whole list, none marked", codes.mid(6, 34) + codes.mid(41, 29), {}},
            {"none", {}, {}},
        };
        for (const auto& c : cases) EXPECT_EQ(LedgerFreshness::pending(side, c.list), c.pending) << c.what;
        EXPECT_TRUE(LedgerFreshness::anyPending(side));
    }
}

// The whole queue: a short one is rebuilt here, but for a row a pass holds, which is
// still pending; a longer one is left whole to the background passes.
TEST_P(FreshnessTest, BringUpAllRebuildsAShortQueueButNotAHeldRow) {
    const QList<qint32> codes = addRows(Side::Accounts, 4);
    for (int i : {0, 1, 2}) mark(Side::Accounts, codes[i], kMarch);
    QList<qint32> left = LedgerFreshness::bringUpAll(Side::Accounts, 2);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, codes.mid(0, 3));
    EXPECT_EQ(LedgerFreshness::pending(Side::Accounts, codes), codes.mid(0, 3));
    {
        HeldLedgerRow held(Side::Accounts, codes[1], 201403);
        EXPECT_EQ(LedgerFreshness::bringUpAll(Side::Accounts, 3), QList<qint32>{codes[1]});
        EXPECT_EQ(LedgerFreshness::pending(Side::Accounts, codes), QList<qint32>{codes[1]});
        held.settle();
    }
    EXPECT_TRUE(LedgerFreshness::bringUpAll(Side::Accounts).isEmpty());
    EXPECT_FALSE(LedgerFreshness::anyPending(Side::Accounts));
}

// Over a whole list, the rows of marked codes say "再計算中" in the given columns; the
// other rows and columns keep what they show.
TEST_P(FreshnessTest, MarkRowsMarksTheHeldRowsOfAWholeList) {
    const QList<qint32> codes = addRows(Side::Stock, 60);
    mark(Side::Stock, codes[3], kMarch);
    mark(Side::Stock, codes[59], LedgerMonth::takenMarkFor(201403));
    QUBRAlistBox list;
    list.setColumnCount(3);
    for (qint32 code : codes)
        list.AddRow({QString::number(code), QStringLiteral("1,000"), QStringLiteral("2,000")});
    const QList<qint32> held = LedgerHoldWatch::markRows(
        Side::Stock, &list, [&list](int r) { return qint32(list.Cell(r, 0).toInt()); }, {2});
    EXPECT_EQ(held, (QList<qint32>{codes[3], codes[59]}));
    for (int r = 0; r < list.ListCount(); ++r) {
        const bool marked = r == 3 || r == 59;
        EXPECT_EQ(list.Cell(r, 1), QStringLiteral("1,000")) << r;
        EXPECT_EQ(list.Cell(r, 2), marked ? LedgerFreshness::kRecalculating : QStringLiteral("2,000")) << r;
    }
}

// A read that fails shows nothing as final, by key or over a whole list.
TEST_P(FreshnessTest, AFailedReadShowsEveryCodeAsPending) {
    const QList<qint32> codes = addRows(Side::Accounts, 60);
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLcust")));
    QUBRAsilenceErrors quiet;
    QUBRAsetSelectRetrySeconds(0.3);  // the missing table will not come back
    EXPECT_EQ(LedgerFreshness::pending(Side::Accounts, codes.mid(0, 2)), codes.mid(0, 2));
    EXPECT_EQ(LedgerFreshness::pending(Side::Accounts, codes), codes);
    EXPECT_TRUE(LedgerFreshness::anyPending(Side::Accounts));
    EXPECT_FALSE(LedgerFreshness::bringUpAll(Side::Accounts).isEmpty());
    QUBRAsetSelectRetrySeconds(10);
}

TALVEX_BOTH_ENGINES(FreshnessTest);

namespace {

// A watch that has looked past the second it began in, what it found by then taken as known.
struct Watched {
    explicit Watched(LedgerPass::Side side) : watch(side, &owner), told(&watch, &LedgerChangeWatch::changed) {
        EXPECT_TRUE(secondTurned());
        EXPECT_TRUE(watch.look());
        told.clear();
    }
    QObject owner;
    LedgerChangeWatch watch;
    QSignalSpy told;
};

}  // namespace

// With this workstation's clock far off, a pass stamps the rows it settles with the
// database server's time; a watch sees a row marked, then rebuilt, each once, and a row
// it has seen neither again.
TEST_P(FreshnessTest, AWatchSeesEachMarkAndRebuildByTheServersStamps) {
    QUBRAsetClock(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const QList<qint32> codes = addRows(side, 3);
        requireDone(LedgerPass(side).run());
        QObject owner;
        LedgerChangeWatch watch(side, &owner);
        QSignalSpy told(&watch, &LedgerChangeWatch::changed);
        ASSERT_TRUE(watch.look());
        EXPECT_EQ(told.count(), 0) << "what was there at the start is known";

        mark(side, codes[1], kMarch);
        ASSERT_TRUE(watch.look());
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told[0][0].value<QList<qint32>>(), QList<qint32>{codes[1]});
        EXPECT_TRUE(told[0][1].value<QList<qint32>>().isEmpty());
        ASSERT_TRUE(watch.look());
        EXPECT_EQ(told.count(), 1) << "a mark is told once";

        requireDone(LedgerPass(side).run());
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select DATEmodify from ") + table(side) + QStringLiteral(" where U_CODE=?"),
            {codes[1]});
        EXPECT_GT(rs.IdxField(1).DateXvalue(), QStringLiteral("2020-01-01 00:00:00")) << "the server's time";
        // Told once the stamp's second is over.
        ASSERT_TRUE(secondTurned());
        ASSERT_TRUE(watch.look());
        ASSERT_EQ(told.count(), 2);
        EXPECT_TRUE(told[1][0].value<QList<qint32>>().isEmpty());
        EXPECT_EQ(told[1][1].value<QList<qint32>>(), QList<qint32>{codes[1]});
        // Past the second of the stamp, the row is known and told no more.
        ASSERT_TRUE(secondTurned());
        (void)watch.look();
        const qsizetype after = told.count();
        ASSERT_TRUE(watch.look());
        EXPECT_EQ(told.count(), after);
    }
    QUBRAsetClock({});
}

namespace {

// A session zone `hours` off this workstation's, as the server names one: "+HH:MM".
QString zoneOff(int hours) {
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60 + hours * 60;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? u"-"_qs : u"+"_qs)
        .arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Every write of a row a watch reads is stamped by the clock the watch reads, whoever writes
// it: with this workstation's clock two minutes ahead (or behind) and, on the server, the
// sessions' zone nine hours off this workstation's (and one worker's session given yet
// another by its driver), each write is told as rebuilt once, and not again in the seconds
// after.
TEST_P(FreshnessTest, EachWriteIsToldOnceWhateverTheWorkstationsClockOrTheSessionsZone) {
    QString serverZone;
    if (server()) {
        serverZone = MariaDbServer::instance().adminValue(u"select @@global.time_zone"_qs).toString();
        ASSERT_TRUE(MariaDbServer::instance().adminExec(u"SET GLOBAL time_zone="_qs + QUBRAsq(zoneOff(-9))));
        reopen();
    }
    const auto rename = [](Side side, qint32 code) {
        if (side == Side::Accounts) {
            DMSTcust c;
            c.U_CODE = code;
            c.name = QStringLiteral("改名");
            return MSTcust().updateRecord(c, {&DMSTcust::name});
        }
        DMSTprod p;
        p.U_CODE = code;
        p.Name = QStringLiteral("改名");
        return MSTprod().updateRecord(p, {&DMSTprod::Name});
    };
    const struct {
        const char* what;
        std::function<QUBRAresult(Side, qint32)> write;
    } writes[] = {
        {"a master's save", rename},
        {"an update by a set clause",
         [](Side side, qint32 code) {
             MSTcust cust;
             MSTprod prod;
             MSTtableBase& t = side == Side::Accounts ? static_cast<MSTtableBase&>(cust) : prod;
             return t.updateDataP(side == Side::Accounts ? u"name=?"_qs : u"Name=?"_qs, u"U_CODE=?"_qs,
                                  {u"一括"_qs, code});
         }},
        {"a ledger rebuild",
         [this](Side side, qint32 code) {
             mark(side, code, kMarch);
             return LedgerPass(side).run();
         }},
        {"a save on a worker whose driver set its session's zone",
         [this, rename](Side side, qint32 code) {
             if (server())
                 QUBRAsetExtraSessionStatementsForTesting({u"SET time_zone="_qs + QUBRAsq(zoneOff(-11))});
             QUBRAresult done;
             QThread* worker = QThread::create([&] {
                 QUBRAsilenceErrors quiet;  // a worker has no one to tell: its result says it
                 done = rename(side, code);
                 if (done.failed()) done = QUBRAresult::failure(done.statement(), QUBRAlastErrorText());
             });
             worker->start();
             while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
             delete worker;
             QUBRAsetExtraSessionStatementsForTesting({});
             return done;
         }},
    };
    for (const auto& [clock, ahead] : {std::pair{"ahead", 120}, std::pair{"behind", -120}})
        for (Side side : {Side::Accounts, Side::Stock}) {
            SCOPED_TRACE(table(side).toStdString() + " with the clock two minutes " + clock);
            QUBRAsetClockOffset(ahead);
            const QList<qint32> codes = addRows(side, int(std::size(writes)));
            requireDone(LedgerPass(side).run());
            // Past the second the rows were made in (told by now), so that each write's stamp
            // is a new one.
            Watched w(side);
            LedgerChangeWatch& watch = w.watch;
            QSignalSpy& told = w.told;
            for (size_t i = 0; i < std::size(writes); ++i) requireDone(writes[i].write(side, codes[int(i)]));
            const qint32 added = addRows(side, 1).front();
            for (int look = 0; look < 3; ++look) {
                if (look > 0) {
                    ASSERT_TRUE(secondTurned());
                }
                ASSERT_TRUE(watch.look());
            }
            const auto toldRebuilt = [&](qint32 code) {
                return std::count_if(told.begin(), told.end(), [code](const QList<QVariant>& args) {
                    return args[1].value<QList<qint32>>().contains(code);
                });
            };
            for (size_t i = 0; i < std::size(writes); ++i)
                EXPECT_EQ(toldRebuilt(codes[int(i)]), 1) << writes[i].what;
            EXPECT_EQ(toldRebuilt(added), 1) << "a new row";
        }
    QUBRAsetClock({});
    if (server()) {
        EXPECT_TRUE(MariaDbServer::instance().adminExec(u"SET GLOBAL time_zone="_qs + QUBRAsq(serverZone)));
        reopen();
    }
}

namespace {

// Another workstation on the company: a thread of its own whose connection lives as long as
// it does; run() has it do a piece of work, and waits for it.
class LiveWorkstation {
public:
    LiveWorkstation() {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~LiveWorkstation() {
        thread_.quit();
        thread_.wait();
    }
    LiveWorkstation(const LiveWorkstation&) = delete;
    LiveWorkstation& operator=(const LiveWorkstation&) = delete;
    void run(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&context_, work, Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    QObject context_;
};

// How often `told` said that `code` was rebuilt.
qsizetype toldRebuilt(const QSignalSpy& told, qint32 code) {
    return std::count_if(told.begin(), told.end(), [code](const QList<QVariant>& args) {
        return args[1].value<QList<qint32>>().contains(code);
    });
}

}  // namespace

// The server's global zone changed while two workstations run, one session connected before
// the change and one after: each hears the other's rebuild at its next look, and neither
// finds a row stamped past its own now().
TEST_P(FreshnessTest, TheServersZoneChangedUnderRunningWorkstationsLeavesThemOneClock) {
    if (!server()) GTEST_SKIP() << "the local file reads this machine's own clock";
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 3600000);  // looked at by hand
    const QList<qint32> codes = addRows(Side::Accounts, 2);
    requireDone(LedgerPass(Side::Accounts).run());
    const ServerZone zone(zoneOff(0));
    reopen();
    ASSERT_TRUE(ServerZone::set(zoneOff(-9)));
    LiveWorkstation other;
    Watched here(Side::Accounts);
    std::unique_ptr<Watched> there;
    other.run([&] { there = std::make_unique<Watched>(Side::Accounts); });
    other.run([&] {
        mark(Side::Accounts, codes[0], kMarch);
        requireDone(LedgerPass(Side::Accounts).run());
    });
    mark(Side::Accounts, codes[1], kMarch);
    requireDone(LedgerPass(Side::Accounts).run());
    // Once the rebuilds' second is over.
    ASSERT_TRUE(secondTurned());
    EXPECT_TRUE(here.watch.look());
    other.run([&] { EXPECT_TRUE(there->watch.look()); });
    EXPECT_EQ(toldRebuilt(here.told, codes[0]), 1) << "the other's rebuild heard here";
    other.run([&] { EXPECT_EQ(toldRebuilt(there->told, codes[1]), 1) << "this one's rebuild heard there"; });
    const auto stampedPastNow = [] {
        return QUBRA_SYS_DBsqlSelect(
                   QStringLiteral("select (select count(*) from TBLcust where DATEmodify>now())+"
                                  "(select count(*) from TBLmotoK where DATEmodify>now())"))
            .IdxField(1)
            .IntegerValue();
    };
    EXPECT_EQ(stampedPastNow(), 0) << "here";
    other.run([&] {
        EXPECT_EQ(stampedPastNow(), 0) << "there";
        there.reset();
    });
}

// A stamp taken as told (the window that rebuilt the row reads it itself), then the row
// marked again and rebuilt elsewhere within that second, leaving the same stamp: a look saw
// the mark, so the rebuild is told, once that second is over, and once.
TEST_P(FreshnessTest, AMarkSeenAndGoneIsToldThoughItsStampWasTakenAsTold) {
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const qint32 code = addRows(side, 1).front();
        requireDone(LedgerPass(side).run());
        Watched w(side);
        const QString now = serversSecond();
        const auto stamp = [&](const QString& set) {
            requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update ") + table(side) +
                                                    QStringLiteral(" set ") + set +
                                                    QStringLiteral(" where U_CODE=?"),
                                                {now, code}));
        };
        stamp(QStringLiteral("DATEmodify=?"));
        w.watch.takeAsTold({code});
        mark(side, code, kMarch);
        ASSERT_TRUE(w.watch.look());
        ASSERT_EQ(w.told.count(), 1);
        EXPECT_EQ(w.told[0][0].value<QList<qint32>>(), QList<qint32>{code}) << "the mark told at once";
        stamp(QStringLiteral("X_updateDate='1900-01-01 00:00:00',DATEmodify=?"));
        ASSERT_TRUE(secondTurned());
        ASSERT_TRUE(w.watch.look());
        ASSERT_EQ(w.told.count(), 2);
        EXPECT_EQ(w.told[1][1].value<QList<qint32>>(), QList<qint32>{code});
        ASSERT_TRUE(w.watch.look());
        EXPECT_EQ(w.told.count(), 2) << "told once";
    }
}

// The timer's looks read on a worker of the watch: a server that stops answering holds no
// window. What one finds is told on the window's thread all the same, once.
TEST_P(FreshnessTest, TheTimersLooksReadOffTheWindowsThreadAndTellWhatTheyFind) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 20);
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const qint32 code = addRows(side, 1).front();
        requireDone(LedgerPass(side).run());
        Watched w(side);
        QStringList here;
        const Qt::HANDLE windows = QThread::currentThreadId();
        QUBRAsetSelectObserverForTesting([&](const QString& sql, const QVariantList&) {
            if (QThread::currentThreadId() == windows) here << sql.left(60);
        });
        const auto unobserved = qScopeGuard([] { QUBRAsetSelectObserverForTesting(nullptr); });
        mark(side, code, kMarch);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.told.count() > 0; }, 10000));
        QTest::qWait(5 * LedgerChangeWatch::pollMs);
        EXPECT_EQ(here, QStringList());
        ASSERT_EQ(w.told.count(), 1);
        EXPECT_EQ(w.told[0][0].value<QList<qint32>>(), QList<qint32>{code});
    }
}

// A row rebuilt twice within one second (marked by a save between) carries one stamp: a
// watch tells it once that second is over, after both, and not again.
TEST_P(FreshnessTest, ARowRebuiltTwiceWithinOneSecondIsToldOnceAfterBoth) {
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const qint32 code = addRows(side, 1).front();
        requireDone(LedgerPass(side).run());
        QObject owner;
        LedgerChangeWatch watch(side, &owner);
        QSignalSpy told(&watch, &LedgerChangeWatch::changed);
        // At the start of a second, so that both rebuilds fall within it (the row's making
        // told by then).
        ASSERT_TRUE(secondTurned());
        ASSERT_TRUE(watch.look());
        told.clear();
        for (int rebuild = 1; rebuild <= 2; ++rebuild) {
            mark(side, code, kMarch);
            requireDone(LedgerPass(side).run());
            ASSERT_TRUE(watch.look());
        }
        EXPECT_EQ(told.count(), 0) << "within the stamp's second";
        ASSERT_TRUE(secondTurned());
        ASSERT_TRUE(watch.look());
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.last()[1].value<QList<qint32>>(), QList<qint32>{code});
        ASSERT_TRUE(secondTurned());
        ASSERT_TRUE(watch.look());
        EXPECT_EQ(told.count(), 1);
    }
}

// A rebuild leaves the stamp of each ledger row whose figures stay as they were, whether the
// queue is rebuilt code by code or, from 200 codes on, set-based: a code with a new slip has
// its changed rows stamped, a code whose record alone was edited (with slips, or with only an
// opening figure) keeps every stamp.
TEST_P(FreshnessTest, ARebuildKeepsTheStampOfEveryRowWhoseFiguresStay) {
    const int branch = addBranch(2);
    for (Side side : {Side::Accounts, Side::Stock}) {
        for (const int wideFrom : {200, 1}) {
            SCOPED_TRACE(table(side).toStdString() + (wideFrom == 1 ? " set-based" : " code by code"));
            const bool accounts = side == Side::Accounts;
            const qint32 custSold = addCust(0, 0, 0, 0), custKept = addCust(0, 0, 0, 0);
            const qint32 custOpening = addCust(5000, 5000, 0, 0);
            const qint32 prodSold = addProd(), prodKept = addProd(), prodOpening = addProd();
            addOpeningStock(prodOpening, branch, 7);
            addSlip({4, custSold, "2014-02-20", "", 1000, 50, 0, 1, branch, {{prodSold, 3, 1000}}});
            addSlip({4, custKept, "2014-02-21", "", 2000, 100, 0, 1, branch, {{prodKept, 2, 2000}}});
            const qint32 sold = accounts ? custSold : prodSold;
            const QList<qint32> kept =
                accounts ? QList<qint32>{custKept, custOpening} : QList<qint32>{prodKept, prodOpening};
            for (qint32 code : QList<qint32>{sold} + kept) mark(side, code, u"1902-01-01 00:00:00"_qs);
            requireDone(LedgerPass(side).run());
            const QString ledger =
                accounts ? u"TBLmotoK where custU_CODE=?"_qs : u"TBLmotoP where prodU_CODE=?"_qs;
            const auto stamps = [&](qint32 code) {
                QMap<qint64, QString> byRow;
                const QUBRArecordSet rs =
                    QUBRA_SYS_DBsqlSelectP(u"select U_CODE,DATEmodify from "_qs + ledger, {code});
                for (int i = 0; i < rs.RecordCount(); ++i)
                    byRow.insert(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue(),
                                 QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue());
                return byRow;
            };
            QMap<qint32, QMap<qint64, QString>> before;
            for (qint32 code : QList<qint32>{sold} + kept) {
                before.insert(code, stamps(code));
                EXPECT_FALSE(before[code].isEmpty()) << code;
            }
            ASSERT_TRUE(secondTurned());  // a new stamp is a second on
            addSlip({4, custSold, "2014-03-20", "", 3000, 150, 0, 1, branch, {{prodSold, 4, 3000}}});
            for (qint32 code : QList<qint32>{sold} + kept) mark(side, code, u"1902-01-01 00:00:00"_qs);
            LedgerPass pass(side);
            pass.wideFrom = wideFrom;
            requireDone(pass.run());
            for (qint32 code : kept)
                EXPECT_EQ(stamps(code), before[code]) << "a kept code's rows stamped: " << code;
            const QMap<qint64, QString> after = stamps(sold);
            int restamped = 0;
            for (auto r = after.cbegin(); r != after.cend(); ++r)
                if (before[sold].value(r.key()) != r.value()) ++restamped;
            EXPECT_GT(restamped, 0) << "the sold code's changed rows keep their stamps";
        }
    }
}

// One edit on another workstation (its save marks the row, that workstation's pass rebuilds
// it) is told to a list twice, the workstation's clock two minutes ahead: its mark at the first
// look that sees it (the list shows the figures as not final, reading nothing), and its rebuild
// once. An edit that changes no ledger figure (a name) is told as one whose figures were kept,
// and its rebuild stamps none of the ledger's rows. A mark that no pass takes up for a while is
// told no more meanwhile.
TEST_P(FreshnessTest, OneEditIsToldOnceWithItsRebuildAndAFigureFreeOneAsSuch) {
    QUBRAsetClockOffset(120);
    const int branch = addBranch(2);
    for (Side side : {Side::Accounts, Side::Stock}) {
        SCOPED_TRACE(table(side).toStdString());
        const qint32 cust = addCust(0, 0, 0, 0);
        const qint32 prod = addProd();
        const qint32 code = side == Side::Accounts ? cust : prod;
        addSlip({4, cust, "2014-02-20", "", 1000, 50, 0, 1, branch, {{prod, 3, 1000}}});
        mark(side, code, u"2014-02-01 00:00:00"_qs);
        requireDone(LedgerPass(side).run());
        const QString ledger =
            side == Side::Accounts ? u"TBLmotoK where custU_CODE=?"_qs : u"TBLmotoP where prodU_CODE=?"_qs;
        const auto ledgerRows = [&] {
            const QUBRArecordSet rs =
                QUBRA_SYS_DBsqlSelectP(u"select count(*),max(DATEmodify) from "_qs + ledger, {code});
            return rs.IdxField(1).StringValue() + u'|' + rs.IdxField(2).DateXvalue();
        };
        const struct {
            const char* what;
            std::function<void()> save;
            bool figures;
            int standsMs;  // how long the mark stands before the pass takes it up
        } edits[] = {
            {"a slip saved",
             [&] {
                 addSlip({4, cust, "2014-03-20", "", 2000, 100, 0, 1, branch, {{prod, 2, 2000}}});
                 mark(side, code, kMarch);
             },
             true, 0},
            {"its name edited",
             [&] {
                 requireDone(QUBRA_SYS_DBsqlExecuteP(
                     u"update "_qs + table(side) +
                         (side == Side::Accounts ? u" set name=?"_qs : u" set Name=?"_qs) +
                         u",X_updateDate='1902-01-01 00:00:00' where U_CODE=?"_qs,
                     {QStringLiteral("改名"), code}));
             },
             false, 0},
            {"a mark no pass takes up at once", [&] { mark(side, code, kMarch); }, false, 2500},
        };
        for (const auto& e : edits) {
            SCOPED_TRACE(e.what);
            Watched w(side);
            LedgerChangeWatch& watch = w.watch;
            QSignalSpy& told = w.told;
            const QString before = ledgerRows();
            e.save();
            ASSERT_TRUE(watch.look());
            ASSERT_EQ(told.count(), 1) << "the mark, at once";
            EXPECT_EQ(told[0][0].value<QList<qint32>>(), QList<qint32>{code});
            EXPECT_TRUE(told[0][1].value<QList<qint32>>().isEmpty());
            QElapsedTimer stood;
            stood.start();
            while (stood.elapsed() < e.standsMs) {
                QTest::qWait(500);
                ASSERT_TRUE(watch.look());
            }
            EXPECT_EQ(told.count(), 1) << "a mark standing is told once";
            ASSERT_TRUE(secondTurned());  // the save's stamp a second older than the rebuild's
            requireDone(LedgerPass(side).run());
            for (int look = 0; look < 3; ++look) {
                ASSERT_TRUE(secondTurned());
                ASSERT_TRUE(watch.look());
            }
            ASSERT_EQ(told.count(), 2);
            const QList<QVariant>& rebuilt = told.last();
            EXPECT_EQ(rebuilt[1].value<QList<qint32>>(), QList<qint32>{code});
            EXPECT_EQ(rebuilt[2].value<QList<qint32>>().contains(code), !e.figures);
            if (!e.figures) {
                EXPECT_EQ(ledgerRows(), before) << "the ledger's rows stamped";
            }
        }
    }
    QUBRAsetClock({});
}

// A list's watches read nothing once its window is closed (the window lives on until a wait or a
// box of the window's thread is over, a company's close among them): neither the change watch's
// looks, nor the hold watch's on a row held elsewhere, nor either's on a notice of this
// workstation's pass; shown again, they look again.
TEST_P(FreshnessTest, AClosedWindowsWatchesReadNothingUntilItIsShownAgain) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 20);
    const struct {
        const char* name;
        std::function<QObject*(Side, qint32 code, QWidget*)> watch;
    } cases[] = {
        {"the change watch",
         [](Side side, qint32, QWidget* window) { return new LedgerChangeWatch(side, window); }},
        {"the hold watch",
         [](Side side, qint32 code, QWidget* window) {
             auto* hold = new LedgerHoldWatch(side, window, QRect(), QStringLiteral("残高"));
             EXPECT_EQ(hold->check({code}), QList<qint32>{code});
             return hold;
         }},
    };
    for (const auto& c : cases) {
        for (Side side : {Side::Accounts, Side::Stock}) {
            SCOPED_TRACE(std::string(c.name) + " of " + table(side).toStdString());
            const qint32 code = addRows(side, 1).first();
            HeldLedgerRow held(side, code, 201403);
            int reads = 0;
            QUBRAsetSelectObserverForTesting([&](const QString&, const QVariantList&) { ++reads; });
            QWidget window;
            window.show();
            QObject* watch = c.watch(side, code, &window);
            const auto handledUntil = [](const std::function<bool()>& done) {
                QElapsedTimer clock;
                clock.start();
                while (!done() && clock.elapsed() < 10000) QTest::qWait(10);
                return done();
            };
            int from = reads;
            EXPECT_TRUE(handledUntil([&] { return reads >= from + 2; })) << "an open window's watch looks";

            window.close();
            from = reads;
            if (side == Side::Accounts)
                emit App().ledgerNotices.accountsRebuilt(code);
            else
                emit App().ledgerNotices.stockRebuilt(code);
            // A timer of the watches' pace, started after the close: due after every look due.
            QTimer pace;
            pace.setInterval(20);
            int paced = 0;
            QObject::connect(&pace, &QTimer::timeout, [&] { ++paced; });
            pace.start();
            EXPECT_TRUE(handledUntil([&] { return paced >= 5; }));
            EXPECT_EQ(reads, from) << "a closed window's watch read the company";

            window.show();
            EXPECT_TRUE(handledUntil([&] { return reads > from; })) << "shown again, it looks again";
            delete watch;
            QUBRAsetSelectObserverForTesting({});
        }
    }
}
