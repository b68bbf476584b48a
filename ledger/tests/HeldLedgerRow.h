#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "ledger/LedgerMonth.h"
#include "ledger/LedgerPass.h"
#include "lib/QUBRAdb.h"
#include "testsupport/ResultAssertions.h"

// A customer's or product's ledger row held by a pass on another workstation, as a crash
// leaves it until that pass is done or taken back: its mark in the taken form of
// `monthKey` and a claim of now. While it lives, a window waits only a moment for it.
class HeldLedgerRow {
public:
    HeldLedgerRow(LedgerPass::Side side, qint32 code, qint32 monthKey) : side_(side), code_(code) {
        LedgerPass::defaultHeldWaitMs = 200;
        const std::optional<LedgerPass::Clock> clock = LedgerPass(side).serverClock();
        EXPECT_TRUE(clock);
        if (!clock) return;
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table() +
                QStringLiteral(" set X_updateDate=?,X_updateDateStart=? where U_CODE=?"),
            {LedgerMonth::takenMarkFor(monthKey), clock->now, code}));
    }
    ~HeldLedgerRow() { LedgerPass::defaultHeldWaitMs = savedWait_; }
    HeldLedgerRow(const HeldLedgerRow&) = delete;
    HeldLedgerRow& operator=(const HeldLedgerRow&) = delete;

    // The holder lets go without settling: the mark stays for the next rebuild.
    void letGo() {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table() +
                QStringLiteral(" set X_updateDateStart='1900-01-01 00:00:00' where U_CODE=?"),
            {code_}));
    }

private:
    QString table() const { return side_ == LedgerPass::Side::Accounts ? u"TBLcust"_qs : u"TBLprod"_qs; }

    const int savedWait_ = LedgerPass::defaultHeldWaitMs;
    LedgerPass::Side side_;
    qint32 code_;
};
