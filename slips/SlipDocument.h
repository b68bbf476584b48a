#pragma once

#include <QVector>

#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "data/SlipCodes.h"

// One slip of any kind as the program holds it between opening and saving: its
// header row and its lines, in list order. A header or line not stored yet has a
// U_CODE below 1. The windows edit it; SlipRules derive its totals and dates;
// SlipStore writes it.
struct SlipDocument {
    DMSThead head;
    QVector<DMSTmeisai> lines;

    SlipKind kind() const { return SlipKind(head.Dcat); }
    bool stored() const { return head.U_CODE > 0; }

    // The same content as a slip not stored yet: no header or line keys, no number,
    // no order a line came from is lost (preStageU_CODE stays).
    SlipDocument asNew() const {
        SlipDocument copy = *this;
        copy.head.U_CODE = 0;
        copy.head.X_no = 0;
        copy.head.X_Dno.clear();
        copy.head.DATEcreate = {};
        copy.head.DATEmodify = {};
        for (DMSTmeisai& l : copy.lines) l.U_CODE = 0;
        return copy;
    }
};
