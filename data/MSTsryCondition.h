#pragma once

#include "data/DMSTsryCondition.h"
#include "data/MSTtable.h"

// The price conditions of the SRY edition (TBLsryCondition). It is read and written through the shared
// operations only and has no backup block of its own: the edition's backup reads it through searchData.
class MSTsryCondition : public MSTtable<DMSTsryCondition> {
public:
    MSTsryCondition();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // The product's conditions of every group into dat, by group and number.
    void searchOfProduct(qint32 prodU_CODE) {
        searchDataP(QString(), QStringLiteral("where prodU_CODE=? order by conditionNo,no"), {prodU_CODE});
    }
    // The product's conditions of group `conditionNo` into dat, by number and key.
    void searchOfGroup(qint32 prodU_CODE, qint32 conditionNo) {
        searchDataP(QString(), QStringLiteral("where prodU_CODE=? and conditionNo=? order by no,U_CODE"),
                    {prodU_CODE, conditionNo});
    }

private:
    using MSTtableBase::backUp;
};
