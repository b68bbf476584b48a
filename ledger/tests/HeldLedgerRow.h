#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "ledger/LedgerHoldWatch.h"
#include "ledger/LedgerMonth.h"
#include "ledger/LedgerPass.h"
#include "lib/QUBRAdb.h"
#include "testsupport/ResultAssertions.h"

// A customer's or product's ledger row held by a pass on another workstation, as a crash
// leaves it until that pass is done or taken back: its mark in the taken form of
// `monthKey` and a claim of now. While it lives, a pass waits only a moment for it and a
// window's watch looks at it often.
class HeldLedgerRow {
public:
    HeldLedgerRow(LedgerPass::Side side, qint32 code, qint32 monthKey) : side_(side), code_(code) {
        LedgerPass::defaultHeldWaitMs = 200;
        LedgerHoldWatch::pollMs = 20;
        const std::optional<LedgerPass::Clock> clock = LedgerPass(side).serverClock();
        EXPECT_TRUE(clock);
        if (!clock) return;
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table() +
                QStringLiteral(" set X_updateDate=?,X_updateDateStart=? where U_CODE=?"),
            {LedgerMonth::takenMarkFor(monthKey), clock->now, code}));
    }
    ~HeldLedgerRow() {
        LedgerPass::defaultHeldWaitMs = savedWait_;
        LedgerHoldWatch::pollMs = savedPoll_;
    }
    HeldLedgerRow(const HeldLedgerRow&) = delete;
    HeldLedgerRow& operator=(const HeldLedgerRow&) = delete;

    // The ledger rows from `monthKey` on removed, as the holder does before it writes them anew.
    void dropMonthsFrom(qint32 monthKey) {
        const bool accounts = side_ == LedgerPass::Side::Accounts;
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("delete from ") + (accounts ? u"TBLmotoK"_qs : u"TBLmotoP"_qs) +
                QStringLiteral(" where ") + (accounts ? u"custU_CODE"_qs : u"prodU_CODE"_qs) +
                QStringLiteral("=? and targetYM>=?"),
            {code_, monthKey}));
    }

    // The holder is done: its rows written (by the caller), the mark cleared and the row let go.
    void settle() {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table() +
                QStringLiteral(
                    " set X_updateDate='1900-01-01 00:00:00',X_updateDateStart='1900-01-01 00:00:00' "
                    "where U_CODE=?"),
            {code_}));
    }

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
    const int savedPoll_ = LedgerHoldWatch::pollMs;
    LedgerPass::Side side_;
    qint32 code_;
};
