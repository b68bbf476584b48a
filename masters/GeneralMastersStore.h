#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

// The adds of the general masters window, each numbered max + 1 in its scope under the
// table's lock (MSTinsertNumbered): an open branch, a serving staff member of a branch,
// a product category below the numbers from 90 up that are kept for categories such as
// 99 "その他". The result's key is the new row's U_CODE; a failure has been told.
class GeneralMastersStore {
public:
    static QUBRAresult addBranch(const QString& name);
    static QUBRAresult addStaff(const QString& name, int shitenU_CODE);
    static QUBRAresult addCategory(const QString& name);
};
