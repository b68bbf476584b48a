#pragma once

#include <QVector>

#include <memory>

#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "data/SlipCodes.h"

// One slip of any kind as the program holds it between opening and saving: its
// header row and its lines, in list order. A header or line not stored yet has a
// U_CODE below 1. The windows edit it; SlipRules derive its totals and dates;
// SlipStore writes it.
//
// What an edition keeps with a line until the one save (the SRY edition's price decision)
// rides beside it in `extras`, index for index: it moves and goes with its line, and a
// line without one has nullptr (or no entry at all).
struct SlipLineExtra {
    virtual ~SlipLineExtra() = default;
};
using SlipLineExtraPtr = std::shared_ptr<const SlipLineExtra>;

struct SlipDocument {
    DMSThead head;
    QVector<DMSTmeisai> lines;
    QVector<SlipLineExtraPtr> extras;
    // The lines carry their own search keys, which the store keeps (a register sale's:
    // the product's name alone); otherwise the kind's rule makes them on saving.
    bool ownLineSearchText = false;

    SlipLineExtraPtr extraOf(int line) const {
        return line >= 0 && line < extras.size() ? extras[line] : nullptr;
    }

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
