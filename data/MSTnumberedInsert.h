#pragma once

#include <QString>
#include <QVariantList>

#include "lib/QUBRAresult.h"

class MSTtableBase;

// Adds a row to a master numbered by max + 1 (branches, staff within a branch,
// product categories): the highest number of the rows in scope and the insert of
// the new row with the next number are one unit under the table's write lock, so
// two workstations adding at once never take one number. The scope is a condition
// with "?" values (empty: the whole table); no row in scope gives 1. The columns
// and values are those of the new row without its number; the result's key is the
// new row's U_CODE. A failure changes nothing and has been told to the user.
QUBRAresult MSTinsertNumbered(MSTtableBase& table, const QString& numberColumn, const QString& scope,
                              const QVariantList& scopeValues, const QString& columns, QVariantList values);
