#include "lib/LedgerNotices.h"

#include <QMetaObject>

void LedgerNotices::tellAccountsRebuilt(qint32 custU_CODE) {
    // Queued even on the notices' own thread, so a listener never runs inside the pass.
    QMetaObject::invokeMethod(
        this, [this, custU_CODE] { emit accountsRebuilt(custU_CODE); }, Qt::QueuedConnection);
}

void LedgerNotices::tellRebuildRefused(bool stock, qint32 code, const QString& word) {
    QMetaObject::invokeMethod(
        this, [this, stock, code, word] { emit rebuildRefused(stock, code, word); }, Qt::QueuedConnection);
}

void LedgerNotices::tellRebuilt(bool stock, qint32 code) {
    if (!stock) {
        tellAccountsRebuilt(code);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, code] { emit stockRebuilt(code); }, Qt::QueuedConnection);
}
