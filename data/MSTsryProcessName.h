#pragma once

#include "data/DMSTsryProcessName.h"
#include "data/MSTtable.h"

// The process names of the SRY edition (TBLsryProcessName). It is read and written through the shared
// operations only and has no backup block of its own: the edition's backup reads it through searchData.
class MSTsryProcessName : public MSTtable<DMSTsryProcessName> {
public:
    MSTsryProcessName();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // The product's processes tied to these conditions of groups 1 to 3, by number, into dat.
    void searchProcesses(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3) {
        searchDataP(QString(),
                    QStringLiteral("where prodU_CODE=? and condition1U_CODE=? and condition2U_CODE=? and "
                                   "condition3U_CODE=? order by no"),
                    {prodU_CODE, c1, c2, c3});
    }

private:
    using MSTtableBase::backUp;
};
