#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "lib/QUBRApageSetupStore.h"

// Page setups kept in memory for a test, by key.
class MemorySetupStore : public QUBRApageSetupStore {
public:
    QByteArray LIBgetSetupString(const QString& key) override { return kept.value(key); }
    QUBRAresult LIBsetSetupString(const QString& key, const QByteArray& setup) override {
        kept.insert(key, setup);
        return {};
    }
    QHash<QString, QByteArray> kept;
};
