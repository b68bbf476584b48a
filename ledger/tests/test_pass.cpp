#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <iostream>
#include <thread>
#include <vector>

#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerMonth.h"
#include "ledger/LedgerPass.h"
#include "ledger/LedgerPassLog.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/MotoKrebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/tests/LedgerModel.h"
#include "lib/QUBRAjobRunner.h"
#include "testsupport/TablesHeld.h"

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

class StopContext : public QUBRAjobContext {
public:
    bool stopRequested() const override { return stop; }
    void setProgress(int, int) override {}
    std::atomic<bool> stop{false};
};
}  // namespace

class PassTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addRate(QStringLiteral("1997-04-01"), 0.05);
        branch = addBranch(1);
    }
    void mark(const QString& table, int code, const QVariant& markValue, const QVariant& stamp) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table +
                QStringLiteral(" set X_updateDate=?,X_updateDateStart=? where U_CODE=?"),
            {markValue, stamp, code}));
    }
    QString markOf(const QString& table, int code) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDate from ") + table + QStringLiteral(" where U_CODE=?"), {code});
        return rs.IdxField(1).DateXvalue();
    }
    QString stampOf(const QString& table, int code) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDateStart from ") + table + QStringLiteral(" where U_CODE=?"),
            {code});
        return rs.IdxField(1).DateXvalue();
    }
    int customerWithSlips() {
        const int c = addCust(100, 0, 0, 0);
        addSlip({4, c, "2014-02-20", "", 1000, 50, 0, 1});
        addSlip({4, c, "2014-03-20", "", 2000, 100, 0, 1});
        addSlip({5, c, "2014-04-20", "", 0, 0, 500});
        return c;
    }
    int branch = 0;
};

// Free is a stamp strictly before the reference, or none; a row without a mark never is.
TEST_P(PassTest, CandidatesAreMarkedRowsWhoseClaimIsFreeOrStale) {
    LedgerPass pass(LedgerPass::Side::Accounts);
    const std::optional<LedgerPass::Clock> clock = pass.serverClock();
    ASSERT_TRUE(clock);
    const QDateTime ref = QDateTime::fromString(clock->reference, kFormat);
    ASSERT_TRUE(ref.isValid()) << clock->reference.toStdString();
    EXPECT_EQ(QDateTime::fromString(clock->now, kFormat).secsTo(ref), -300);
    struct Case {
        const char* name;
        QVariant mark;
        QVariant stamp;
        bool free;
    };
    const QString marked = QStringLiteral("2014-03-10 00:00:00");
    const Case cases[] = {
        {"stamp at the reference", marked, ref.toString(kFormat), false},
        {"a second older", marked, ref.addSecs(-1).toString(kFormat), true},
        {"no stamp", marked, QVariant(QMetaType(QMetaType::QString)), true},
        {"released", marked, QStringLiteral("1900-01-01 00:00:00"), true},
        {"fresh stamp", marked, clock->now, false},
        {"no mark", QStringLiteral("1900-01-01 00:00:00"), QVariant(QMetaType(QMetaType::QString)), false},
    };
    QList<qint32> expected;
    for (const Case& c : cases) {
        const int code = addCust(0, 0, 0, 0);
        mark(QStringLiteral("TBLcust"), code, c.mark, c.stamp);
        if (c.free) expected << code;
    }
    EXPECT_EQ(pass.candidates(clock->reference, 100), expected);
}

// Of two workstations that both found a row free, only the one whose claim changed it rebuilds;
// a claim stamp that is no longer this pass's is neither re-stamped nor released.
TEST_P(PassTest, OnlyOneClaimTakesARowAndOnlyTheHolderReleasesIt) {
    LedgerPass pass(LedgerPass::Side::Stock);
    const int prod = addProd();
    mark(QStringLiteral("TBLprod"), prod, QStringLiteral("2014-03-10 00:00:00"),
         QVariant(QMetaType(QMetaType::QString)));
    const std::optional<LedgerPass::Clock> clock = pass.serverClock();
    ASSERT_TRUE(clock);
    ASSERT_EQ(pass.candidates(clock->reference, 10), QList<qint32>{prod});
    // The other workstation: its own connection on its own thread, same second.
    bool otherTook = false;
    QThread* other = QThread::create([&] { otherTook = pass.claim(prod, clock->now, clock->reference); });
    other->start();
    other->wait();
    delete other;
    EXPECT_TRUE(otherTook);
    EXPECT_FALSE(pass.claim(prod, clock->now, clock->reference));
    // The holder's heartbeat in the same second still counts.
    EXPECT_TRUE(pass.restamp(prod, clock->now, clock->now));
    const QString later = QDateTime::fromString(clock->now, kFormat).addSecs(400).toString(kFormat);
    // Taken over after five minutes: the old holder neither re-stamps nor releases it.
    mark(QStringLiteral("TBLprod"), prod, QStringLiteral("2014-03-10 00:00:00"), later);
    EXPECT_FALSE(pass.restamp(prod, clock->now, clock->now));
    ASSERT_DONE(pass.release(prod, clock->now));
    EXPECT_EQ(stampOf(QStringLiteral("TBLprod"), prod), later);
    ASSERT_DONE(pass.release(prod, later));
    EXPECT_EQ(stampOf(QStringLiteral("TBLprod"), prod), QStringLiteral("1900-01-01 00:00:00"));
}

// A row another pass holds is being rebuilt, its mark perhaps already taken: runFor waits
// for it to be let go and takes the mark that pass left, or fails when it is held too long.
TEST_P(PassTest, RunForWaitsForAHeldRowAndTakesWhatItLeftMarked) {
    const int c = customerWithSlips();
    LedgerPass pass(LedgerPass::Side::Accounts);
    const std::optional<LedgerPass::Clock> clock = pass.serverClock();
    ASSERT_TRUE(clock);

    mark(QStringLiteral("TBLcust"), c, QStringLiteral("1900-01-01 00:00:00"), clock->now);
    pass.heldWaitMs = 300;
    const QUBRAresult held = pass.runFor(c);
    EXPECT_TRUE(held.failed());
    EXPECT_TRUE(held.message().contains(QStringLiteral("再計算中"))) << held.message().toStdString();
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK")), 0);

    // The other pass lets go a moment later, having been marked again meanwhile.
    mark(QStringLiteral("TBLcust"), c, QStringLiteral("2014-02-01 00:00:00"), clock->now);
    pass.heldWaitMs = 10000;
    QThread* other = QThread::create([&] {
        QThread::msleep(250);
        LedgerPass(LedgerPass::Side::Accounts).release(c, clock->now).ignore();
    });
    other->start();
    ASSERT_DONE(pass.runFor(c));
    other->wait();
    delete other;
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_GT(ask(QStringLiteral("select count(*) from TBLmotoK")), 0);
    EXPECT_EQ(stampOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));
    // Neither held nor marked: fresh already.
    ASSERT_DONE(pass.runFor(c));
}

// A mark lowered between the read and the taking is not lost: the rebuild starts at the
// earlier month. The mark stays, in its taken form, until the rows are settled; a save of
// any date meanwhile lowers it, so it outlives the settling.
TEST_P(PassTest, MarkLoweredAfterTheReadIsReadAgainAndOneLoweredDuringTheRebuildStays) {
    LedgerPass pass(LedgerPass::Side::Accounts);
    const int c = customerWithSlips();
    mark(QStringLiteral("TBLcust"), c, QStringLiteral("2014-07-15 00:00:00"),
         QVariant(QMetaType(QMetaType::QString)));
    std::optional<LedgerPass::Clock> clock = pass.serverClock();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(pass.claim(c, clock->now, clock->reference));
    int reads = 0;
    pass.pause = [&](LedgerPass::Point p) {
        if (p == LedgerPass::Point::MarkRead && ++reads == 1)
            requireDone(MSTcust().LIBsetUpdateDate(c, QStringLiteral("2014-03-10")));
    };
    EXPECT_EQ(pass.takeMark(c, clock->now), 201403);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), QStringLiteral("9014-03-01 00:00:00"));
    ASSERT_DONE(pass.settle({{c, 201403}}, clock->now));
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_EQ(stampOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));

    // A slip dated after the month being rebuilt, saved while the rows are held.
    pass.pause = {};
    mark(QStringLiteral("TBLcust"), c, QStringLiteral("2014-03-10 00:00:00"),
         QVariant(QMetaType(QMetaType::QString)));
    clock = pass.serverClock();
    ASSERT_TRUE(pass.claim(c, clock->now, clock->reference));
    ASSERT_EQ(pass.takeMark(c, clock->now), 201403);
    requireDone(MSTcust().LIBsetUpdateDate(c, QStringLiteral("2014-09-01")));
    ASSERT_DONE(pass.settle({{c, 201403}}, clock->now));
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), QStringLiteral("2014-09-01 00:00:00"));
    EXPECT_EQ(stampOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));
}

// A whole pass: marked customers and products are rebuilt from their marks, the marks
// cleared and the claims released; a rebuild that is stopped puts its mark back.
TEST_P(PassTest, PassRebuildsMarkedRowsAndPutsBackTheMarkOfAStoppedRebuild) {
    const int c = customerWithSlips();
    const int quiet = customerWithSlips();
    const int prod = addProd();
    addOpeningStock(prod, branch, 4);
    addSlip({6, 0, "2014-02-01", "", 0, 0, 0, 0, branch, {{prod, 9, 0}}});
    addSlip({4, 0, "2014-05-01", "", 0, 0, 0, 0, branch, {{prod, 2, 0}}});
    mark(QStringLiteral("TBLcust"), c, QStringLiteral("1902-01-01 00:00:00"),
         QVariant(QMetaType(QMetaType::QString)));
    mark(QStringLiteral("TBLprod"), prod, QStringLiteral("1902-01-01 00:00:00"),
         QStringLiteral("1900-01-01 00:00:00"));
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Stock).run());
    EXPECT_EQ(LedgerModel::storedAccounts(c), LedgerModel::accounts(slips, c, {100, 0, 0, 0}, 0, 0));
    EXPECT_TRUE(LedgerModel::storedAccounts(quiet).empty());
    EXPECT_EQ(LedgerModel::storedStock(prod), LedgerModel::stock(slips, prod, {{branch, 4}}));
    for (const QString& t : {QStringLiteral("TBLcust"), QStringLiteral("TBLprod")}) {
        const int code = t == QStringLiteral("TBLcust") ? c : prod;
        EXPECT_EQ(markOf(t, code), QStringLiteral("1900-01-01 00:00:00")) << t.toStdString();
        EXPECT_EQ(stampOf(t, code), QStringLiteral("1900-01-01 00:00:00")) << t.toStdString();
    }

    // Stopped half-way through the months: the mark comes back from the month it started at.
    mark(QStringLiteral("TBLcust"), c, QStringLiteral("2014-03-20 00:00:00"),
         QVariant(QMetaType(QMetaType::QString)));
    StopContext context;
    LedgerPass pass(LedgerPass::Side::Accounts);
    pass.pause = [&](LedgerPass::Point p) {
        if (p == LedgerPass::Point::BetweenMonths) context.stop = true;
    };
    EXPECT_FAILED(pass.run(&context));
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), QStringLiteral("2014-03-01 00:00:00"));
    EXPECT_EQ(stampOf(QStringLiteral("TBLcust"), c), QStringLiteral("1900-01-01 00:00:00"));
}

// Ledgers that cannot be rebuilt (a month past what a row holds) hold back no other of their
// batch, narrow or wide: the others are rebuilt and let go, they alone stay marked, and
// every pass ends refused with their words, each naming its ledger and month. The log
// says each once, however many passes meet them, and again only after a pass has ended well.
TEST_P(PassTest, ALedgerThatCannotBeRebuiltHoldsBackNoOther) {
    constexpr qint64 kTopCount = 2'147'483'647, kTopSlip = 99'999'999'999'999;
    static QStringList logged;
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& at, const QString& m) {
        if (m.startsWith(QStringLiteral("ledger pass: ")))
            logged.append(m);
        else if (previous)
            previous(type, at, m);
    });
    for (const LedgerPass::Side side : {LedgerPass::Side::Stock, LedgerPass::Side::Accounts})
        for (const int wideFrom : {200, 1}) {
            SCOPED_TRACE(QStringLiteral("%1, wide from %2")
                             .arg(side == LedgerPass::Side::Stock ? "stock" : "accounts")
                             .arg(wideFrom)
                             .toStdString());
            const bool stock = side == LedgerPass::Side::Stock;
            const QString table = stock ? QStringLiteral("TBLprod") : QStringLiteral("TBLcust");
            QList<int> codes;
            for (int i = 0; i < 4; ++i) {
                const int code = stock ? addProd() : addCust(0, 0, 0, 0);
                codes << code;
                if (stock)
                    addSlip({4, 0, "2014-02-10", "", 0, 0, 0, 0, branch, {{code, 1, 0}}});
                else
                    addSlip({4, code, "2014-02-10", "", 10});
                mark(table, code, QStringLiteral("1902-01-01 00:00:00"),
                     QStringLiteral("1900-01-01 00:00:00"));
            }
            // The second past the range in March, the fourth in April.
            const struct {
                int code;
                const char* day;
                int month;
            } held[] = {{codes[1], "2014-03-10", 201403}, {codes[3], "2014-04-10", 201404}};
            QStringList words;
            for (const auto& [code, day, month] : held) {
                for (int i = 0; i < (stock ? 2 : 10); ++i)
                    if (stock)
                        addSlip({6, 0, day, "", 0, 0, 0, 0, branch, {{code, i ? 1 : kTopCount, 0}}});
                    else
                        addSlip({4, code, day, "", kTopSlip});
                words << (stock ? LedgerPastRange::stock(code, month, branch)
                                : LedgerPastRange::accounts(code, month))
                             .message();
            }
            LedgerPassLog log;
            logged.clear();
            for (int passes = 0; passes < 3; ++passes) {
                LedgerPass pass(side);
                pass.wideFrom = wideFrom;
                const QUBRAresult done = pass.run();
                EXPECT_TRUE(done.refused());
                EXPECT_EQ(done.message(), words.join(u'\n'));
                (void)log.finished(done.ok(), done.message());
            }
            EXPECT_EQ(logged, (QStringList{QStringLiteral("ledger pass: ") + words[0],
                                           QStringLiteral("ledger pass: ") + words[1]}));
            for (const int code : {codes[0], codes[2]}) {
                EXPECT_EQ(markOf(table, code), QStringLiteral("1900-01-01 00:00:00")) << code;
                if (stock)
                    EXPECT_EQ(LedgerModel::storedStock(code), LedgerModel::stock(slips, code, {{branch, 0}}))
                        << code;
                else
                    EXPECT_EQ(LedgerModel::storedAccounts(code),
                              LedgerModel::accounts(slips, code, {0, 0, 0, 0}, 0, 0))
                        << code;
            }
            for (const auto& h : held) {
                EXPECT_GT(markOf(table, h.code), QStringLiteral("1900-01-01 00:00:00")) << h.code;
                EXPECT_FALSE(LedgerMonth::isTakenMark(markOf(table, h.code))) << h.code;
                EXPECT_EQ(stampOf(table, h.code), QStringLiteral("1900-01-01 00:00:00")) << h.code;
            }

            // The figures mended (the months' slips gone), the pass ends well; a cause met
            // again afterwards is logged again.
            requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral(
                "delete from TBLmeisai where X_Ddate>='2014-03-01' and X_Ddate<'2014-05-01'")));
            requireDone(QUBRA_SYS_DBsqlExecute(
                QStringLiteral("delete from TBLhead where date1>='2014-03-01' and date1<'2014-05-01'")));
            ASSERT_DONE(LedgerPass(side).run());
            (void)log.finished(true, QString());
            (void)log.finished(false, words[0]);
            EXPECT_EQ(logged.size(), 3);
        }
    qInstallMessageHandler(previous);
}

// A ledger rebuilt is told once its mark is cleared for every connection, so that a window
// told of it reads it as final, not as still marked: in a narrow batch, a wide one, and
// alone.
TEST_P(PassTest, ARebuildIsToldOnceItsMarkIsClearedForEveryConnection) {
    const int c = customerWithSlips();
    const struct {
        const char* how;
        int wideFrom;
        bool alone;
    } cases[] = {{"narrow batch", 1000000, false}, {"wide batch", 1, false}, {"alone", 1000000, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        mark(QStringLiteral("TBLcust"), c, QStringLiteral("1902-01-01 00:00:00"),
             QVariant(QMetaType(QMetaType::QString)));
        LedgerPass pass(LedgerPass::Side::Accounts);
        pass.wideFrom = k.wideFrom;
        QStringList seen;
        pass.rebuilt = [&seen](qint32 code) {
            // Read on a connection of its own, as another window's thread or workstation reads.
            std::thread([&seen, code] {
                const bool marked = !LedgerFreshness::pending(LedgerPass::Side::Accounts, {code}).isEmpty();
                seen << (marked ? QStringLiteral("still marked") : QStringLiteral("cleared"));
            }).join();
        };
        ASSERT_DONE(k.alone ? pass.runFor(c) : pass.run());
        EXPECT_EQ(seen, QStringList{QStringLiteral("cleared")});
    }
}

TALVEX_BOTH_ENGINES(PassTest);

// Both sides' passes stopped together after each has claimed a wide batch, as a close stops the
// start's passes: each ends at that step, every mark goes back exactly to the month it was taken
// from, and a mark another workstation lowered meanwhile on a row the pass held stays. On the
// server, the put-back waits for no table another unit holds (here the postal dictionary, as the
// start's load of it holds it, and as the other side's put-back locked it beside its table).
TEST_P(PassTest, PassesStoppedTogetherPutBackTheirMarksOnce) {
    constexpr int kRows = 300;
    const QString from = QStringLiteral("2014-03-20 00:00:00");
    const QString back = QStringLiteral("2014-03-01 00:00:00");
    const QString sooner = QStringLiteral("2014-01-05 00:00:00");
    QList<int> custs, prods;
    for (int i = 0; i < kRows; ++i) {
        custs << addCust(0, 0, 0, 0);
        prods << addProd();
        addSlip({4, custs.last(), "2014-04-10", "", 10});
        addSlip({4, 0, "2014-04-10", "", 0, 0, 0, 0, branch, {{prods.last(), 1, 0}}});
    }
    for (const int c : custs) mark(QStringLiteral("TBLcust"), c, from, QStringLiteral("1900-01-01 00:00:00"));
    for (const int p : prods) mark(QStringLiteral("TBLprod"), p, from, QStringLiteral("1900-01-01 00:00:00"));
    struct Side {
        LedgerPass::Side side;
        QString table;
        QList<int> codes;
        StopContext context;
        QUBRAresult done;
        qint64 endedMs = 0;
        bool endedWhileHeld = false;
    };
    Side sides[] = {{LedgerPass::Side::Accounts, QStringLiteral("TBLcust"), custs, {}, {}, 0, false},
                    {LedgerPass::Side::Stock, QStringLiteral("TBLprod"), prods, {}, {}, 0, false}};
    const QString database = QUBRAdbConnection().databaseName();
    std::unique_ptr<TablesHeld> dictionary;
    std::atomic<int> claimed{0};
    QElapsedTimer clock;
    std::atomic<qint64> stoppedAt{-1};
    std::vector<std::thread> threads;
    for (Side& s : sides)
        threads.emplace_back([&, s = &s] {
            LedgerPass pass(s->side);
            pass.pause = [&](LedgerPass::Point p) {
                if (p != LedgerPass::Point::Claimed) return;
                // Both claimed: another workstation lowers a mark of each side, and on the server
                // the dictionary is held (for 20 s at most: the put-back should wait for none of it).
                if (++claimed == 2) {
                    std::thread([&] {
                        for (Side& o : sides)
                            requireDone(QUBRA_SYS_DBsqlExecuteP(
                                QStringLiteral("update ") + o.table +
                                    QStringLiteral(" set X_updateDate=? where U_CODE=?"),
                                {sooner, o.codes[1]}));
                    }).join();
                    if (server())
                        dictionary =
                            std::make_unique<TablesHeld>(database, QStringLiteral("TBLqubraZIP WRITE"), 20);
                    stoppedAt = clock.elapsed();
                    for (Side& o : sides) o.context.stop = true;
                }
                while (!s->context.stop) QThread::msleep(5);
            };
            s->done = pass.run(&s->context);
            s->endedMs = clock.elapsed();
            s->endedWhileHeld = dictionary && dictionary->stillHeld();
        });
    clock.start();
    for (std::thread& t : threads) t.join();
    if (server()) {
        ASSERT_TRUE(dictionary && dictionary->held());
        dictionary->letGo();
    }
    for (const Side& s : sides) {
        SCOPED_TRACE(s.table.toStdString());
        // Measured, not asserted: how long the put-back took.
        std::cout << s.table.toStdString() << " ended " << (s.endedMs - stoppedAt) << " ms after the stop\n";
        EXPECT_TRUE(s.done.failed());
        if (server()) {
            EXPECT_TRUE(s.endedWhileHeld) << "the put-back waited for the dictionary's lock";
        }
        for (int i = 0; i < kRows; ++i) {
            EXPECT_EQ(markOf(s.table, s.codes[i]), i == 1 ? sooner : back) << s.codes[i];
            EXPECT_EQ(stampOf(s.table, s.codes[i]), QStringLiteral("1900-01-01 00:00:00")) << s.codes[i];
        }
    }
}
