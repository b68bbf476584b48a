#pragma once

#include <QHash>

#include "data/DMSTmeisai.h"
#include "data/MSTtable.h"
#include "lib/QUBRAresult.h"

// The slip-line table TBLmeisai: the lines of every slip, by slip header in
// U_U_CODE, ordered within a slip by no and then U_CODE.
class MSTmeisai : public MSTtable<DMSTmeisai> {
public:
    MSTmeisai();
    static const MSTschema& tableSchema();

    // Creates the table and whichever of its two indexes are missing; never adds rows.
    void checkTable();

    // Copies a line into a new last line of the same slip (no = the slip's highest
    // no + 1, decimals to three places); the new line's U_CODE is the result's key. A
    // failure when no line has that code or the insert failed; nothing is written then. Call it
    // outside any transaction or table lock of your own.
    QUBRAresult duplicateData(qint32 meisaiU_CODE);

    // The lines of slip `slipU_CODE` in line order (no, then U_CODE); also in dat.
    QVector<DMSTmeisai> LIBlinesOf(qint32 slipU_CODE);
    // The names of the suppliers the lines of slip `slipU_CODE` name (custU_CODE2), by
    // code, read in one statement; a supplier no longer in the master has none.
    static QHash<qint32, QString> LIBsupplierNamesOf(qint32 slipU_CODE);
};
