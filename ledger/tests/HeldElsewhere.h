#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>

#include <functional>
#include <thread>

#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerPass.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/WaitFor.h"

// Every cell of `list`, row by row.
inline QStringList cellsOf(const QUBRAlistBox* list) {
    QStringList out;
    for (int r = 0; r < list->ListCount(); ++r)
        for (int c = 0; c < list->ColumnCount(); ++c) out << list->Cell(r, c);
    return out;
}

// What a month list shows besides its one line saying that the ledger is being recalculated:
// nothing while that line alone is shown; its cells otherwise, or a word for a blank list
// (which says nothing of the months, and is not that line either).
inline QStringList notShownAsHeld(const QUBRAlistBox* list) {
    const QStringList shown = cellsOf(list);
    if (list->ListCount() == 0) return {QStringLiteral("(blank list)")};
    const bool held =
        list->ListCount() == 1 && shown.join(QString()).contains(LedgerFreshness::kRecalculating);
    return held ? QStringList() : shown;
}

// Another workstation's mark of a shown ledger, held 15 s by that workstation's pass, which
// then rebuilds it. `wrong` names what the window shows as final (empty once all is shown as
// not final): within 1.5 s and then every half second of the hold it must be empty, the
// window's thread running no select but the change watch's looks (nothing read, no mark
// checked, nothing calculated). After the rebuild, once `shownAgain` holds, and a few looks
// more, the window has read the ledger's months once (the selects of the month lists).
inline void expectNotFinalWhileHeldElsewhereThenReadOnce(LedgerPass::Side side, qint32 code, qint32 monthKey,
                                                         const std::function<QStringList()>& wrong,
                                                         const std::function<bool()>& shownAgain) {
    QStringList others;
    int monthReads = 0;
    const auto unobserved = qScopeGuard([] { QUBRAsetSelectObserverForTesting({}); });
    const auto wait = [](qint64 ms) {
        QElapsedTimer clock;
        clock.start();
        (void)handleEventsUntil([&] { return clock.elapsed() >= ms; }, int(ms) + 2000);
    };
    {
        HeldLedgerRow held(side, code, monthKey);
        QUBRAsetSelectObserverForTesting([&](const QString& sql, const QVariantList&) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
            if (sql.startsWith(QStringLiteral("select U_CODE,targetYM,")))
                ++monthReads;
            else if (!sql.startsWith(QStringLiteral("select U_CODE,DATEmodify,X_updateDate>?,")))
                others << sql.left(80);
        });
        QElapsedTimer since;
        since.start();
        EXPECT_TRUE(handleEventsUntil([&] { return wrong().isEmpty(); }, 1500))
            << wrong().join(QStringLiteral(", ")).toStdString();
        while (since.elapsed() < 15000) {
            wait(500);
            ASSERT_EQ(wrong(), QStringList()) << since.elapsed() << " ms";
        }
        EXPECT_EQ(others.size(), 0) << "read or checked while held: "
                                    << others.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(monthReads, 0);
        held.letGo();
        std::thread([side] { requireDone(LedgerPass(side).run()); }).join();
    }
    EXPECT_TRUE(handleEventsUntil(shownAgain, 5000)) << "not read again after the rebuild";
    wait(2500);  // past the rebuild's second and a few looks more
    EXPECT_EQ(monthReads, 1);
}
