/*
 * Closes a test's company after forcing, for all receivers in the calling thread, the deletions
 * that deleteLater had queued.
 */
#include "testsupport/CompanyClose.h"

#include <QCoreApplication>
#include <QEvent>

#include "ledger/LedgerClaimJournal.h"
#include "lib/QUBRAdb.h"

void deleteTheClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeTheTestsCompany() {
    deleteTheClosedWindows();
    LedgerClaimJournal::companyClosed();
    QUBRA_SYS_DBclose();
}
