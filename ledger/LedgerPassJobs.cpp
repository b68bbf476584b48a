/*
 * Turns a ledger side into a job that builds its own pass when it runs and forwards that pass's
 * callbacks to the notices object.
 */
#include "ledger/LedgerPassJobs.h"

#include "lib/LedgerNotices.h"

const QList<LedgerPass::Side>& LedgerPassJobs::sides() {
    static const QList<LedgerPass::Side> all = {LedgerPass::Side::Accounts, LedgerPass::Side::Stock};
    return all;
}

QUBRAjobRunner::Work LedgerPassJobs::work(LedgerPass::Side side, LedgerNotices* notices) {
    // `notices` is captured as a bare pointer, so it must outlive every job made here.
    return [side, notices](QUBRAjobContext& context) {
        LedgerPass pass(side);
        const bool stock = side == LedgerPass::Side::Stock;
        pass.rebuilt = [notices, stock](qint32 code) { notices->tellRebuilt(stock, code); };
        pass.refused = [notices, stock](qint32 code, const QString& word) {
            notices->tellRebuildRefused(stock, code, word);
        };
        return pass.run(&context);
    };
}
