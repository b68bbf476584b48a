#pragma once

#include <QByteArray>
#include <QString>

#include "data/DMSTprinterList.h"
#include "data/MSTtable.h"
#include "lib/QUBRApageSetupStore.h"

// The page-setup table TBLprinterList: one stored page setup per workstation
// address (QUBRAnwIPaddress) and page-setup key, kept as Base64 text. Keys are
// compared in their normal form (half-width, without spaces).
class MSTprinterList : public MSTtable<DMSTprinterList>, public QUBRApageSetupStore {
public:
    MSTprinterList();
    static const MSTschema& tableSchema();

    // Creates the table when missing; no rows.
    void checkTable();

    // The setup stored for the key on this workstation, decoded from Base64: the
    // bytes exactly as stored, empty when none is stored. dat holds the matching rows.
    QByteArray LIBgetSetupString(const QString& key) override;
    // Stores the setup for the key on this workstation: updates the row found, or
    // inserts one when there is none.
    QUBRAresult LIBsetSetupString(const QString& key, const QByteArray& setup) override;

    // The key as rows store it: full-width forms folded, every space removed.
    static QString normalisedKey(const QString& key);
};
