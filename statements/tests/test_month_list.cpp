#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTest>

#include <thread>

#include <QPushButton>

#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "statements/LBlistMotoK.h"
#include "statements/LBlistMotoK.h"
#include "statements/MotoKcorrection.h"
#include "statements/MotoKlistQuery.h"
#include "statements/MotoKrefreshQueue.h"
#include "statements/WmotoKlist.h"
#include "statements/tests/StatementsTest.h"
#include "testsupport/TotalsRowChecks.h"

namespace {

QString yen(long long v) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
}

constexpr int kMonth = 200907;

class MonthList : public StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        // A month-end closing day; a sale delivered in June but closed in July puts the
        // two bases apart ("×").
        tokyo = addPartner({QStringLiteral("東京商事"),
                            QStringLiteral("トウキョウ"),
                            true,
                            false,
                            31,
                            0,
                            {1000, 1000, 0, 0}});
        slip(4, tokyo, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-30"), 50000, 2500);
        slip(4, tokyo, QStringLiteral("2009-06-25"), QStringLiteral("2009-07-31"), 8000, 400);
        slip(5, tokyo, QStringLiteral("2009-07-05"), QStringLiteral("2009-07-31"), 30000);
        slip(4, tokyo, QStringLiteral("2009-07-10"), QStringLiteral("2009-07-31"), 20000, 1000);
        // Only an earlier month.
        osaka = addPartner(
            {QStringLiteral("大阪物産"), QStringLiteral("オオサカ"), true, false, 20, 0, {0, 0, 0, 0}});
        slip(4, osaka, QStringLiteral("2009-05-15"), QStringLiteral("2009-05-20"), 7000, 350);
        // No ledger row at all.
        nagoya = addPartner(
            {QStringLiteral("名古屋"), QStringLiteral("ナゴヤ"), true, false, 10, 0, {0, 0, 0, 0}});
        // Beyond a thousand million: shown and totalled whole.
        sapporo = addPartner({QStringLiteral("札幌"),
                              QStringLiteral("サッポロ"),
                              true,
                              false,
                              5,
                              0,
                              {1234567890, 1234567890, 0, 0}});
        slip(4, sapporo, QStringLiteral("2009-07-03"), QStringLiteral("2009-07-05"), 100, 5);
        // A supplier, closing on the 28th; and a partner on both sides.
        sendai = addPartner(
            {QStringLiteral("仙台"), QStringLiteral("センダイ"), false, true, 0, 28, {0, 0, 500, 500}});
        slip(7, sendai, QStringLiteral("2009-06-20"), QStringLiteral("2009-06-28"), 3000);
        slip(6, sendai, QStringLiteral("2009-07-08"), QStringLiteral("2009-07-28"), 8000, 400);
        fukuoka = addPartner(
            {QStringLiteral("福岡"), QStringLiteral("フクオカ"), true, true, 15, 31, {0, 0, 0, 0}});
        slip(4, fukuoka, QStringLiteral("2009-07-01"), QStringLiteral("2009-07-15"), 3000, 150);
        slip(6, fukuoka, QStringLiteral("2009-04-01"), QStringLiteral("2009-04-30"), 4000, 200);
        runPass();
        // A correction of Tokyo's July on the closing-day basis, rebuilt.
        correct(tokyo, kMonth, 0, 77777);
    }

    // The list's cells 1 to 9 and its counterpart, as the test works them out.
    struct Line {
        int cust;
        int day;
        QString cells[9];
    };
    QVector<Line> expected(MotoKgroup group) {
        const int g = groupIndex(group.salesSide, group.closingDayBasis);
        const int p = groupIndex(group.salesSide, !group.closingDayBasis);
        QVector<Line> out;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,shortName,yomikana from TBLcust where ") +
                (group.salesSide ? QStringLiteral("URflag") : QStringLiteral("SHflag")) +
                QStringLiteral(" is true order by yomikana,U_CODE"),
            {});
        for (int i = 0; i < rs.RecordCount(); ++i) {
            Line l;
            l.cust = int(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
            l.day = group.salesSide ? limitDays_.at(l.cust).first : limitDays_.at(l.cust).second;
            l.cells[0] = l.day > 27 ? QStringLiteral("末") : QString::number(l.day).rightJustified(2, u' ');
            l.cells[1] = QUBRAfield(rs.row(i)[1], rs.localFile()).StringValue();
            const LedgerModel::Rows rows = model(l.cust);
            const auto* latest = static_cast<const std::vector<long long>*>(nullptr);
            int month = 0;
            for (const auto& [key, figures] : rows)
                if (key.second <= kMonth) {
                    latest = &figures;
                    month = key.second;
                }
            if (!latest) {
                for (int c : {2, 4, 5, 6, 7, 8}) l.cells[c] = QStringLiteral("-");
                out.append(l);
                continue;
            }
            const auto at = [&](int group, int k) { return (*latest)[size_t(group * 7 + k)]; };
            const auto& fixes = corrections_[l.cust];
            const auto fix = [&](int group) { return fixes.find({month, group}); };
            const auto effective = [&](int group) {
                return fix(group) != fixes.end() ? fix(group)->second : at(group, 0);
            };
            if (month == kMonth) {
                l.cells[2] = yen(effective(g));
                l.cells[3] = fix(g) != fixes.end() ? QStringLiteral("訂") : QString();
                for (int k = 1; k <= 4; ++k) l.cells[3 + k] = yen(at(g, k));
                l.cells[8] = yen(at(g, 6));
            } else {
                const QString closing = yen(at(g, 6));
                l.cells[2] = l.cells[5] = l.cells[8] = closing;
                l.cells[4] = l.cells[6] = l.cells[7] = yen(0);
            }
            if (l.day > 27 && effective(g) != effective(p)) l.cells[3] += QStringLiteral("×");
            out.append(l);
        }
        std::stable_sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.day < b.day; });
        return out;
    }

    int tokyo = 0, osaka = 0, nagoya = 0, sapporo = 0, sendai = 0, fukuoka = 0;
};

// In each of the four modes every counterpart of the side is listed in the order of
// closing day and reading, with the figures, marks and totals the test computes from
// the slips, the opening balances and the correction.
TEST_P(MonthList, FiguresMarksAndTotalsInEveryMode) {
    LBlistMotoK list;
    for (const MotoKgroup group : {MotoKgroup{true, true}, MotoKgroup{true, false}, MotoKgroup{false, true},
                                   MotoKgroup{false, false}}) {
        SCOPED_TRACE(group.prefix().toStdString());
        bool done = false;
        const auto c = QObject::connect(&list, &LBlistMotoK::doneLoadData, [&] { done = true; });
        list.loadData(kMonth, group);
        QObject::disconnect(c);
        EXPECT_TRUE(done);
        const QVector<Line> want = expected(group);
        ASSERT_EQ(list.ListCount(), want.size());
        QUBRAcurrency totals[6];
        for (int r = 0; r < want.size(); ++r) {
            const Line& l = want[r];
            SCOPED_TRACE(l.cells[1].toStdString());
            EXPECT_EQ(list.custCodeAt(r), l.cust);
            EXPECT_EQ(list.CellTag(r, 0).toString(), QString::number(l.cust));
            for (int c = 0; c < 9; ++c) EXPECT_EQ(list.Cell(r, c + 1), l.cells[c]) << "column " << c + 1;
            const int amounts[6] = {2, 4, 5, 6, 7, 8};
            for (int i = 0; i < 6; ++i)
                totals[i] = totals[i] + QUBRAcurrency::fromText(QString(l.cells[amounts[i]]).remove(u','));
        }
        for (int i = 0; i < 6; ++i) EXPECT_EQ(list.TOTALdata()[i], totals[i]) << "total " << i;
    }
    // The big balance, whole, and in the total.
    list.loadData(kMonth, {true, true});
    list.searchCust(sapporo);
    ASSERT_GE(list.ListIndex(), 0);
    EXPECT_EQ(list.Cell(list.ListIndex(), 3), QStringLiteral("1,234,567,890"));
    EXPECT_EQ(list.Cell(list.ListIndex(), 9), QStringLiteral("1,234,567,995"));
    EXPECT_GT(list.TOTALdata()[5], QUBRAcurrency::fromWhole(1234567995));
    // A code not listed, and 0, leave the selection.
    list.searchCust(nagoya + 1000);
    list.searchCust(0);
    EXPECT_EQ(list.custCodeAt(list.ListIndex()), sapporo);
}

// Thirteen-digit sales make fourteen-digit totals: each shows whole under its column.
TEST_P(MonthList, FourteenDigitTotalsShowWhole) {
    const int big = addPartner({QStringLiteral("大口"), QStringLiteral("オオグチ"), true, false, 31, 0, {}});
    slip(4, big, QStringLiteral("2009-07-02"), QStringLiteral("2009-07-31"), 5000000000000, 500000000000);
    slip(4, tokyo, QStringLiteral("2009-07-03"), QStringLiteral("2009-07-31"), 4999999999000, 499999999900);
    runPass();
    WmotoKlist* w = WmotoKlist::open(true, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LBlistTotal->Cell(0, 9),
              QUBRAformat::number(w->LBlist->TOTALdata()[5], QUBRAformat::kWhole));
    EXPECT_GE(w->LBlistTotal->Cell(0, 9).size(), 18);
    expectTotalsWhole(w->LBlist, w->LBlistTotal, {3, 5, 6, 7, 8, 9});
    w->close();
}

// With the list open, a slip saved and the pass run reach the row through the notice:
// up to 500 rows every row is re-read; at 501 only the row of the notice. Either way the
// totals are worked out again over the rows shown, exact at once.
TEST_P(MonthList, RefreshAfterThePass) {
    for (int i = 0; i < 495; ++i)
        addPartner({QStringLiteral("得意先"), QStringLiteral("ン"), true, false, 25, 0, {}});
    WmotoKlist* w = WmotoKlist::open(true, true);
    ASSERT_EQ(w->LBlist->ListCount(), 500);
    const auto settle = [&] {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        while ((w->refreshQueue()->running() || !w->refreshQueue()->entries().isEmpty()) &&
               t.elapsed() < 20000)
            QCoreApplication::processEvents();
    };
    const auto rowOf = [&](int cust) {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->custCodeAt(r) == cust) return r;
        return -1;
    };
    const auto sale = [&](qint64 amount) {
        // Saved on a connection of its own, as by another workstation.
        std::thread other([&] {
            slip(4, osaka, QStringLiteral("2009-07-02"), QStringLiteral("2009-07-20"), amount, amount / 20);
            requireDone(MSTcust().LIBsetUpdateDate(osaka, QStringLiteral("2009-07-01")));
        });
        other.join();
        runMarked();
        settle();
    };
    sale(10000);
    const int row = rowOf(osaka);
    const long long final = model(osaka).at({0, kMonth})[6];
    EXPECT_EQ(w->LBlist->Cell(row, 9), yen(final));
    EXPECT_EQ(w->LBlist->Cell(row, 7), yen(10000));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 9),
              QUBRAformat::number(w->LBlist->TOTALdata()[5], QUBRAformat::kWhole));
    const QUBRAcurrency totalWith = w->LBlist->TOTALdata()[5];
    EXPECT_NE(w->LBlistTotal->Cell(0, 9), QStringLiteral("-"));

    addPartner({QStringLiteral("得意先"), QStringLiteral("ン"), true, false, 25, 0, {}});
    QTest::keyClick(w->EFmonth, Qt::Key_Return);
    ASSERT_EQ(w->LBlist->ListCount(), 501);
    int reads = 0;
    const auto counted = QObject::connect(w->LBlist, &LBlistMotoK::doneLoadData, w, [&] { ++reads; });
    sale(5000);
    QObject::disconnect(counted);
    EXPECT_EQ(reads, 1) << "the one row of the notice";
    EXPECT_EQ(w->LBlist->Cell(rowOf(osaka), 7), yen(15000));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QStringLiteral("合計"));
    const auto expectTotals = [&] {
        QUBRAcurrency sums[6];
        const int columns[6] = {3, 5, 6, 7, 8, 9};
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            for (int i = 0; i < 6; ++i)
                sums[i] = sums[i] + QUBRAcurrency::fromText(w->LBlist->Cell(r, columns[i]).remove(u','));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w->LBlistTotal->Cell(0, columns[i]), QUBRAformat::number(sums[i], QUBRAformat::kWhole))
                << columns[i];
        EXPECT_EQ(w->LBlist->TOTALdata()[5], totalWith + QUBRAcurrency::fromWhole(5250));
    };
    expectTotals();
    // The next pass over every row finds the same.
    w->Timer1_Action();
    settle();
    expectTotals();

    // A row re-read while another counterpart's ledger is held: the totals and the held
    // one's row say 再計算中, the rest as read; once the holder is done, the totals are back.
    {
        HeldLedgerRow held(LedgerPass::Side::Accounts, tokyo, kMonth);
        ASSERT_TRUE(w->LBlist->refreshData({osaka}));
        for (int c : {3, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(w->LBlistTotal->Cell(0, c), LedgerFreshness::kRecalculating) << c;
            EXPECT_EQ(w->LBlist->Cell(rowOf(tokyo), c), LedgerFreshness::kRecalculating) << c;
        }
        EXPECT_EQ(w->LBlist->Cell(rowOf(osaka), 7), yen(15000));
        held.settle();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->LBlistTotal->Cell(0, 9) != LedgerFreshness::kRecalculating; }, 10000));
        settle();
        expectTotals();
    }

    // A counterpart deleted since the load keeps its row, without figures; the rest goes on.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {sapporo}));
    ASSERT_TRUE(w->LBlist->refreshData({sapporo}));
    ASSERT_GE(rowOf(sapporo), 0);
    EXPECT_EQ(w->LBlist->Cell(rowOf(sapporo), 3), QStringLiteral("-"));
    EXPECT_EQ(w->LBlist->Cell(rowOf(sapporo), 2), QStringLiteral("札幌"));
    w->close();
    EXPECT_EQ(app_->WINmotoKlistUD, nullptr);
}

// A sale saved while no ledger pass runs: the list's own check rebuilds that ledger after
// its rows were read. Until the row is read again it and the totals show 再計算中, never the
// figure from before the sale; a read again that fails keeps them so and is tried again;
// then the row shows the stored figure.
TEST_P(MonthList, ARowReadBeforeItsLedgerWasRebuiltIsNotFinalUntilReadAgain) {
    const auto rowOf = [](const LBlistMotoK* list, int cust) {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->custCodeAt(r) == cust) return r;
        return -1;
    };
    const QString& held = LedgerFreshness::kRecalculating;
    MotoKrefreshQueue::retryMs = 10;
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "the read again fails first" : "the read again comes");
        QString before;
        {
            LBlistMotoK list;
            list.loadData(kMonth, {true, true});
            before = list.Cell(rowOf(&list, osaka), 9);
        }
        slip(4, osaka, QStringLiteral("2009-07-02"), QStringLiteral("2009-07-20"), 10000, 500);
        requireDone(MSTcust().LIBsetUpdateDate(osaka, QStringLiteral("2009-07-01")));
        const QString stored = yen(model(osaka).at({0, kMonth})[6]);
        ASSERT_NE(before, stored);

        WmotoKlist* w = WmotoKlist::open(true, true);
        const int row = rowOf(w->LBlist, osaka);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Accounts, {osaka}).isEmpty());
        for (int c : {3, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(w->LBlist->Cell(row, c), held) << c;
            EXPECT_EQ(w->LBlistTotal->Cell(0, c), held) << c;
        }
        if (readFails) {
            int failures = 0;
            QObject::connect(w->refreshQueue(), &MotoKrefreshQueue::refreshFailed, w, [&] { ++failures; });
            requireDone(
                QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLmotoK rename to TBLmotoKaway")));
            {
                QUBRAsilenceErrors quiet;
                QUBRAsetSelectRetrySeconds(0.3);  // the table does not come back meanwhile
                QElapsedTimer t;
                t.start();
                while (failures < 2 && t.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QUBRAsetSelectRetrySeconds(10);
            }
            EXPECT_EQ(failures, 2);
            EXPECT_TRUE(w->refreshQueue()->entries().contains(osaka));
            EXPECT_EQ(w->LBlist->Cell(row, 9), held);
            EXPECT_EQ(w->LBlistTotal->Cell(0, 9), held);
            requireDone(
                QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLmotoKaway rename to TBLmotoK")));
        }
        QElapsedTimer t;
        t.start();
        while ((w->refreshQueue()->running() || !w->refreshQueue()->entries().isEmpty()) &&
               t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(w->LBlist->Cell(row, 9), stored);
        EXPECT_EQ(w->LBlistTotal->Cell(0, 9),
                  QUBRAformat::number(w->LBlist->TOTALdata()[5], QUBRAformat::kWhole));
        w->close();
        QCoreApplication::processEvents();
    }
    MotoKrefreshQueue::retryMs = 5000;
}

TALVEX_BOTH_ENGINES(MonthList);

// Entries are taken from the front; an entry 0 stands for all that is pending; a stop
// keeps what is left, and entries that come during a pass are taken by it.
TEST(MotoKrefreshQueue, TakesEntriesInOrderAndLosesNone) {
    QList<QList<qint32>> calls;
    MotoKrefreshQueue* queue = nullptr;
    bool arrive = true;
    MotoKrefreshQueue q([&](const QList<qint32>& codes) {
        calls.append(codes);
        if (arrive) queue->append(30);  // arrives during the pass
        arrive = false;
        return true;
    });
    queue = &q;
    const auto settle = [&] {
        for (int i = 0; i < 20 && q.running(); ++i) QCoreApplication::processEvents();
    };
    q.append(10);
    q.append(20);
    q.append(10);
    q.start();
    EXPECT_TRUE(q.running());
    settle();
    EXPECT_FALSE(q.running());
    EXPECT_EQ(calls, (QList<QList<qint32>>{{10, 20}, {30}}));

    calls.clear();
    q.append(5);
    q.appendAll();
    q.appendAll();
    q.append(7);
    q.start();
    settle();
    EXPECT_EQ(calls, (QList<QList<qint32>>{{0}}));
    EXPECT_TRUE(q.entries().isEmpty());

    // Stopped before its first step: nothing is done and nothing is lost.
    calls.clear();
    q.append(8);
    q.start();
    q.stop();
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(q.entries(), (QList<qint32>{8}));
    q.start();
    settle();
    EXPECT_EQ(calls, (QList<QList<qint32>>{{8}}));
}

// Another workstation saves a sale of a listed counterpart and its own pass rebuilds the
// ledger: no notice reaches this one. Within the poll the row and the totals are read
// again (as stored); a ledger it holds meanwhile shows 再計算中 in the row and the totals
// within the poll, never the figures from before as final, and once it is done they are back.
TEST_P(MonthList, ALedgerMarkedOrRebuiltByAnotherWorkstationIsFoundWithinThePoll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    WmotoKlist* w = WmotoKlist::open(true, true);
    const auto rowOf = [&](int cust) {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->custCodeAt(r) == cust) return r;
        return -1;
    };
    const int row = rowOf(osaka);
    ASSERT_GE(row, 0);
    ASSERT_EQ(w->LBlist->Cell(row, 7), yen(0));
    const auto idle = [&] {
        return !w->refreshQueue()->running() && w->refreshQueue()->entries().isEmpty() &&
               !w->holdWatch()->waiting();
    };
    const auto expectAsStored = [&] {
        LBlistMotoK fresh;
        fresh.loadData(kMonth, MotoKgroup{true, true});
        ASSERT_EQ(fresh.ListCount(), w->LBlist->ListCount());
        for (int r = 0; r < fresh.ListCount(); ++r)
            for (int c = 1; c < 10; ++c) EXPECT_EQ(w->LBlist->Cell(r, c), fresh.Cell(r, c)) << r << " " << c;
        const int columns[6] = {3, 5, 6, 7, 8, 9};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w->LBlistTotal->Cell(0, columns[i]),
                      QUBRAformat::number(fresh.TOTALdata()[i], QUBRAformat::kWhole))
                << columns[i];
    };
    const auto saleElsewhere = [&](qint64 amount, bool rebuild) {
        std::thread other([&] {
            slip(4, osaka, QStringLiteral("2009-07-02"), QStringLiteral("2009-07-20"), amount, amount / 20);
            requireDone(MSTcust().LIBsetUpdateDate(osaka, QStringLiteral("2009-07-01")));
            // That workstation's pass, which tells only its own windows.
            if (rebuild) requireDone(LedgerPass(LedgerPass::Side::Accounts).run());
        });
        other.join();
    };

    // What the set-up's passes rebuilt is told and read first.
    ASSERT_TRUE(QTest::qWaitFor(idle, 3000));
    QTest::qWait(1200);
    ASSERT_TRUE(QTest::qWaitFor(idle, 3000));
    saleElsewhere(10000, true);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->LBlist->Cell(row, 7) == yen(10000) && idle(); }, 3000))
        << w->LBlist->Cell(row, 7).toStdString();
    EXPECT_LT(t.elapsed(), 3000);
    expectAsStored();

    {
        saleElsewhere(4000, false);
        HeldLedgerRow held(LedgerPass::Side::Accounts, osaka, kMonth);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return w->LBlist->Cell(row, 7) == LedgerFreshness::kRecalculating &&
                       w->LBlistTotal->Cell(0, 7) == LedgerFreshness::kRecalculating;
            },
            3000))
            << w->LBlist->Cell(row, 7).toStdString() << " " << w->LBlistTotal->Cell(0, 7).toStdString();
        // Never the figure from before as final meanwhile.
        for (int c : {3, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(w->LBlist->Cell(row, c), LedgerFreshness::kRecalculating) << c;
            EXPECT_EQ(w->LBlistTotal->Cell(0, c), LedgerFreshness::kRecalculating) << c;
        }
        // The holder lets go; its next pass, or this one's watch, rebuilds it.
        held.letGo();
        std::thread other([] { requireDone(LedgerPass(LedgerPass::Side::Accounts).run()); });
        other.join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->LBlist->Cell(row, 7) == yen(14000) && idle(); }, 3000))
            << w->LBlist->Cell(row, 7).toStdString();
        expectAsStored();
    }
    LedgerChangeWatch::pollMs = savedPoll;
    w->close();
}

}  // namespace

namespace {

// Another workstation saves a sale of a listed counterpart; this workstation's own pass
// rebuilds it, telling its windows as it goes, while the watch also finds the new stamp: the
// list reads the row again once, not once for each way it heard.
TEST_P(MonthList, ARebuildHeardThroughTheNoticeAndTheWatchIsReadOnce) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    WmotoKlist* w = WmotoKlist::open(true, true);
    const auto idle = [&] {
        return !w->refreshQueue()->running() && w->refreshQueue()->entries().isEmpty() &&
               !w->holdWatch()->waiting();
    };
    ASSERT_TRUE(QTest::qWaitFor(idle, 3000));
    QTest::qWait(300);
    int reads = 0;
    QObject::connect(w->refreshQueue(), &MotoKrefreshQueue::passStarted, w, [&] { ++reads; });
    std::thread other([&] {
        slip(4, osaka, QStringLiteral("2009-07-02"), QStringLiteral("2009-07-20"), 10000, 500);
        requireDone(MSTcust().LIBsetUpdateDate(osaka, QStringLiteral("2009-07-01")));
    });
    other.join();
    QTest::qWait(250);
    std::thread own([] {
        LedgerPass pass(LedgerPass::Side::Accounts);
        pass.rebuilt = [](qint32 code) { App().ledgerNotices.tellAccountsRebuilt(code); };
        requireDone(pass.run());
    });
    own.join();
    int row = -1;
    for (int r = 0; r < w->LBlist->ListCount(); ++r)
        if (w->LBlist->custCodeAt(r) == osaka) row = r;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->LBlist->Cell(row, 7) == yen(10000) && idle(); }, 3000));
    // Past the second of the stamp and a few polls more.
    QTest::qWait(2500);
    EXPECT_EQ(reads, 1);
    LedgerChangeWatch::pollMs = savedPoll;
    w->close();
}

}  // namespace
