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
    // The lines of slip `slipU_CODE` in line order, each beside the names shown with it: its
    // unit's (prodUnit) and its supplier's (custU_CODE2), empty where the master has none.
    // One statement for the slip; the lines also in dat.
    struct NamedLines {
        QVector<DMSTmeisai> lines;
        QStringList unitNames, supplierNames;
    };
    NamedLines LIBnamedLinesOf(qint32 slipU_CODE);
};
