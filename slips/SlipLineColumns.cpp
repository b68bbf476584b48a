#include "slips/SlipLineColumns.h"

namespace {

using F = SlipLineField;

// The sales slip's twelve columns. Cells that a recalculation rewrites (the tax) stand
// unpadded, as the totals leave them.
constexpr SlipLineColumn kSale[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},       {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 10, 1, 0, false},     {F::Name, "品名", 200, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false},  {F::Quantity, "数量", 90, 3, 15, false},
    {F::UnitCost, "(原価)", 90, 3, 15, false}, {F::Unit, "単位", 60, 2, 0, false},
    {F::Amount, "金額", 90, 3, 12, false},     {F::Memo, "備考", 200, 1, 0, false},
    {F::Tax, "消費税", 90, 3, 0, false},       {F::TaxKind, "(情報)", 60, 2, 0, false},
};

}  // namespace

std::span<const SlipLineColumn> SlipLineColumns::of(SlipKind kind) {
    switch (kind) {
        case SlipKind::Sale:
            return kSale;
        default:
            return {};
    }
}
