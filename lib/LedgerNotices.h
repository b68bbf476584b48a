#pragma once

#include <QObject>
#include <QtGlobal>

// What the background ledger recalculation tells the open windows: a counterpart's
// accounts ledger months, or a product's stock ledger, have been rebuilt. The notice may be
// given on the pass's worker thread; it reaches the listeners on the user-interface thread,
// in order.
class LedgerNotices : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // From any thread.
    void tellAccountsRebuilt(qint32 custU_CODE);
    // A ledger rebuilt (`stock`: a product's, else a counterpart's). From any thread.
    void tellRebuilt(bool stock, qint32 code);
    // A ledger whose rebuild this workstation's pass was refused (`stock`: a product's, else a
    // counterpart's), with the refusal's word naming it and its month. From any thread.
    void tellRebuildRefused(bool stock, qint32 code, const QString& word);

signals:
    void accountsRebuilt(qint32 custU_CODE);
    void stockRebuilt(qint32 prodU_CODE);
    void rebuildRefused(bool stock, qint32 code, const QString& word);
};
