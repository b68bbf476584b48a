// Slices of a long rebuild: cut by what each code reads, written in code order, and a
// slice that fails before its turn holds up none after it.
#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "ledger/LedgerSlices.h"

namespace {
QList<qint32> codesTo(qint32 last) {
    QList<qint32> codes;
    for (qint32 c = 1; c <= last; ++c) codes << c;
    return codes;
}
}  // namespace

TEST(LedgerSlices, CutBySharesOfTheRowsAndWrittenInCodeOrder) {
    // Code 1 reads as much as the other 99 together: it makes a slice of its own.
    QHash<qint32, qint64> rows{{1, 198}};
    for (qint32 c = 2; c <= 100; ++c) rows.insert(c, 1);
    std::mutex lock;
    QList<QList<qint32>> slices;
    std::vector<qint32> written;
    const QUBRAresult done =
        LedgerSlices::run(codesTo(100), rows, 10, 2, [&](const QList<qint32>& slice, const LedgerTurn& turn) {
            {
                std::lock_guard<std::mutex> held(lock);
                slices << slice;
            }
            // The first slice is the slowest to read; it still writes first.
            if (slice.first() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return turn.write([&] {
                std::lock_guard<std::mutex> held(lock);
                written.push_back(slice.first());
                return QUBRAresult();
            });
        });
    ASSERT_TRUE(done.ok());
    ASSERT_EQ(slices.size(), 2);
    std::sort(slices.begin(), slices.end());
    EXPECT_EQ(slices[0], QList<qint32>{1});
    EXPECT_EQ(slices[1], codesTo(100).mid(1));
    EXPECT_EQ(written, (std::vector<qint32>{1, 2}));
}

TEST(LedgerSlices, SliceFailingBeforeItsTurnHoldsUpNoneAndIsTheResult) {
    std::mutex lock;
    std::vector<qint32> written;
    const QUBRAresult done =
        LedgerSlices::run(codesTo(40), {}, 10, 4, [&](const QList<qint32>& slice, const LedgerTurn& turn) {
            if (slice.first() == 11)
                return QUBRAresult::failure(QStringLiteral("read"), QStringLiteral("failed"));
            return turn.write([&] {
                std::lock_guard<std::mutex> held(lock);
                written.push_back(slice.first());
                return slice.first() == 31
                           ? QUBRAresult::failure(QStringLiteral("write"), QStringLiteral("failed"))
                           : QUBRAresult();
            });
        });
    ASSERT_TRUE(done.failed());
    EXPECT_EQ(done.statement(), QStringLiteral("read"));
    EXPECT_EQ(written, (std::vector<qint32>{1, 21, 31}));
}

TEST(LedgerSlices, FewCodesStayOneSliceOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    const QUBRAresult done =
        LedgerSlices::run(codesTo(19), {}, 10, 8, [&](const QList<qint32>& slice, const LedgerTurn& turn) {
            ++calls;
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(slice.size(), 19);
            return turn.write([] { return QUBRAresult(); });
        });
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(calls, 1);
}
