#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

// The stop flag of a model number, where an edition (HDMR) stops products from sale
// instead of retiring them: the products of one model number (its key: half-width,
// without blanks, upper case) are stopped or released together.
class ProdModelStop {
public:
    // Whether the retired flag is this stop: the product editor's and grid's box then
    // stops every product of the model number, reads 取停, and model numbers are stored as
    // their key. Off (the general edition), each product retires alone.
    static bool byModel();
    static void setByModel(bool on);

    static QString key(const QString& kataban);
    // The condition on TBLprod that matches one model number exactly, letter case
    // included, on both engines: one bound value.
    static QString sameModel();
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
