#pragma once

#include <QByteArray>
#include <QString>

#include "lib/QUBRAresult.h"

// Where a print job finds and keeps the page setup of a layout key on this
// workstation: the page-setup table in the running program.
class QUBRApageSetupStore {
public:
    virtual ~QUBRApageSetupStore() = default;
    // The setup text stored for the key, empty when none is stored.
    virtual QByteArray LIBgetSetupString(const QString& key) = 0;
    virtual QUBRAresult LIBsetSetupString(const QString& key, const QByteArray& setup) = 0;
};
