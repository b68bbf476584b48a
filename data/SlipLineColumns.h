#pragma once

#include <span>

#include "data/SlipCodes.h"

// What a column of a slip's line list shows of its line.
enum class SlipLineField {
    Code,       // the stored line's U_CODE; tag: the order it came from (preStageU_CODE)
    No,         // the line number, edited in place
    Kataban,    // the model number
    Name,       // the product name; tag: prodU_CODE
    UnitPrice,  // prodTanka
    Quantity,   // prodCount
    UnitCost,   // prodGenka; tag: the line's profit X_profit
    Unit,       // the unit's name; tag: prodUnit
    Amount,     // prodPrice
    Memo,       // prodMemo
    Tax,        // prodTax; tag: the taxable amount X_prodPriceForTax
    TaxKind,    // the tax kind as a word; tag: prodTaxU
    Supplier,   // the name of the line's supplier custU_CODE2
};

// One column of a line list: what it shows, its heading and width (pixels, 0 hidden),
// its cell alignment (1 left, 2 centre, 3 right), the width its text is padded to on
// the left with blanks (0 none), whether the user edits it in place, and the width a
// number with decimals is padded to (below 0: as a whole one).
struct SlipLineColumn {
    SlipLineField field;
    const char* heading;  // UTF-8
    int width;
    int alignment;
    int padTo;
    bool editable;
    int padFraction = -1;

    int padFor(bool fraction) const { return fraction && padFraction >= 0 ? padFraction : padTo; }
};

// The column sets of the line lists, one per slip kind, declared as data (the kind
// traits hold them).
class SlipLineColumns {
public:
    // The columns of `kind`'s line list in list order.
    static std::span<const SlipLineColumn> of(SlipKind kind);
};
