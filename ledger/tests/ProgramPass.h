#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ledger/LedgerPassJobs.h"
#include "lib/LedgerNotices.h"
#include "lib/QUBRAjobRunner.h"

// One pass of `side` as the program's main window runs it, on a job runner's thread, telling the
// open windows through `notices`; what it told them has reached them on return.
inline void runTheProgramsPass(LedgerPass::Side side, LedgerNotices& notices) {
    QUBRAjobRunner runner;
    ASSERT_TRUE(runner.start(LedgerPassJobs::work(side, &notices)));
    runner.wait();
    runner.waitForFinished();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
