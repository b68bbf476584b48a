#include "lib/LedgerNotices.h"

#include <QMetaObject>

void LedgerNotices::tellAccountsRebuilt(qint32 custU_CODE) {
    // Queued even on the notices' own thread, so a listener never runs inside the pass.
    QMetaObject::invokeMethod(
        this, [this, custU_CODE] { emit accountsRebuilt(custU_CODE); }, Qt::QueuedConnection);
}
