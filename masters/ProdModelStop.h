#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

// The HDMR edition's stop flag of a model number: the products of one model number
// (its key: half-width, without blanks, upper case) are stopped or released together.
class ProdModelStop {
public:
    static QString key(const QString& kataban);
    // How many stored products have the key.
    static int count(const QString& key);
    // The question before products of a model number are stopped (stop) or released;
    // empty when none is asked: a stored product that no other product shares its model with.
    static QString question(bool newProduct, int count, bool stop);
    // Sets the flag of every product with the key, in one statement.
    static QUBRAresult apply(const QString& key, bool stop);
    static QString noModelMessage() {
        return QStringLiteral("型番が入力されていませんので，同一型番への反映がされません。");
    }
};
