#include "data/SlipKindTraits.h"

#include "data/SlipLineKinds.h"

#include <algorithm>

namespace {

using F = SlipLineField;
using G = SlipHeadGroup;
using K = SlipKind;

// ---- Header column groups, in the order each kind writes them ----
constexpr G kEstimateHead[] = {G::DeliveryName, G::Profit,      G::TimeOut,      G::TmpAddressUse,
                               G::TmpAddress,   G::SendAddress, G::EstimateTerms};
constexpr G kOrderHead[] = {G::DeliveryName, G::Profit, G::TimeOut, G::TmpAddress, G::EstimateTerms};
constexpr G kPurchaseOrderHead[] = {G::Profit,     G::TimeOut,     G::TmpAddressUse,
                                    G::TmpAddress, G::SendAddress, G::SendMemo};
constexpr G kSaleHead[] = {G::DeliveryName, G::Taxed,      G::Profit,    G::EstimateTerms, G::TmpAddressUse,
                           G::TmpAddress,   G::ReceiptTie, G::PaperType, G::FreeNumber};
constexpr G kReceiptHead[] = {G::Taxed, G::LinkedSale};
constexpr G kTaxedOnly[] = {G::Taxed};

// ---- Line columns ----
// The estimate's eleven: prices, quantities and costs in 12 characters when whole and
// 15 with decimals, the amount always whole in 12, the line's supplier by name.
constexpr SlipLineColumn kEstimateLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},
    {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 80, 1, 0, false},
    {F::Name, "品名", 170, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false, 15},
    {F::Quantity, "数量", 90, 3, 12, false, 15},
    {F::UnitCost, "(原価)", 90, 3, 12, false, 15},
    {F::Unit, "単位", 60, 2, 0, false},
    {F::Amount, "金額", 90, 3, 12, false},
    {F::Supplier, "仕入先", 170, 1, 0, false},
    {F::Memo, "備考", 90, 1, 0, false},
};

// The order received's ten: the estimate's without the supplier.
constexpr SlipLineColumn kOrderLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},           {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 80, 1, 0, false},         {F::Name, "品名", 200, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false, 15},  {F::Quantity, "数量", 90, 3, 12, false, 15},
    {F::UnitCost, "(原価)", 90, 3, 12, false, 15}, {F::Unit, "単位", 60, 2, 0, false},
    {F::Amount, "金額", 90, 3, 12, false},         {F::Memo, "備考", 90, 1, 0, false},
};

// The purchase order's nine: no cost.
constexpr SlipLineColumn kPurchaseOrderLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},          {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 80, 1, 0, false},        {F::Name, "品名", 170, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false, 15}, {F::Quantity, "数量", 90, 3, 12, false, 15},
    {F::Unit, "単位", 60, 2, 0, false},           {F::Amount, "金額", 90, 3, 12, false},
    {F::Memo, "備考", 170, 1, 0, false},
};

// The sales slip's twelve. Cells that a recalculation rewrites (the tax) stand
// unpadded, as the totals leave them.
constexpr SlipLineColumn kSaleLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},       {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 80, 1, 0, false},     {F::Name, "品名", 200, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false},  {F::Quantity, "数量", 90, 3, 15, false},
    {F::UnitCost, "(原価)", 90, 3, 15, false}, {F::Unit, "単位", 60, 2, 0, false},
    {F::Amount, "金額", 90, 3, 12, false},     {F::Memo, "備考", 200, 1, 0, false},
    {F::Tax, "消費税", 90, 3, 0, false},       {F::TaxKind, "(情報)", 60, 2, 0, false},
};

// The purchase slip's eleven: no cost, and every number padded as the list pads it.
constexpr SlipLineColumn kPurchaseLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false},      {F::No, "No", 30, 3, 5, true},
    {F::Kataban, "型番", 80, 1, 0, false},    {F::Name, "品名", 200, 1, 0, false},
    {F::UnitPrice, "単価", 90, 3, 12, false}, {F::Quantity, "数量", 90, 3, 12, false},
    {F::Unit, "単位", 60, 2, 0, false},       {F::Amount, "金額", 90, 3, 12, false},
    {F::Memo, "備考", 200, 1, 0, false},      {F::Tax, "消費税", 90, 3, 12, false},
    {F::TaxKind, "(情報)", 100, 2, 0, false},
};

// Receipts and payments: the money category by the name the line keeps, the amount in
// whole yen, the memo over the rest of the list.
constexpr SlipLineColumn kMoneyLines[] = {
    {F::Code, "U_CODE", 0, 3, 0, false}, {F::No, "No", 30, 3, 5, true},
    {F::Name, "種別", 150, 1, 0, false}, {F::Amount, "金額", 120, 3, 0, false},
    {F::Memo, "備考", 370, 1, 0, false},
};

// ---- Reuse of stored lines ----
// The estimate, order and purchase order: earlier lines on a search only, copied as
// stored, duplicates whole; an estimate's copy keeps a supplier gone from the master.
constexpr SlipLineReuse kEstimateReuse{true, true, true, true, true};
constexpr SlipLineReuse kStagedReuse{true, true, false, true, true};

// ---- Transfers and prints ----
constexpr K kFromEstimate[] = {K::Estimate};
constexpr K kFromOrder[] = {K::Order};
constexpr K kFromPurchaseOrder[] = {K::PurchaseOrder};
constexpr int kSaleLayouts[] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10};

using S = SlipPartnerSide;
using E = SlipLineEditorKind;
using R = SlipStaffRole;

// kind, word, side, marks partner, marks products, taxed, keeps profit, branch staff,
// keeps the invalid flag, keeps the purchase tax kind, header, lines, line editor,
// transfer sources, print layouts; captions of the partner and the three dates; the
// line's own supplier, the lines' profit in whole yen; the reuse of stored lines; the
// lines' figures worked out; the sheet of the print button; the memo trimmed by the
// first save.
const SlipKindTraits kTraits[] = {
    {K::Estimate, "見積",   S::Customer, false,         false,          false,      true,
     R::InCharge, true,     false,       kEstimateHead, kEstimateLines, E::Product, {},
     {},          "請求先", "見積日",    nullptr,       nullptr,        true,       true,
     kEstimateReuse, true, SlipSheet::Estimate},
    {K::Order,    "受注",   S::Customer, false,      false,       false,      true,
     R::InCharge, true,     false,       kOrderHead, kOrderLines, E::Product, kFromEstimate,
     {},          "請求先", "受注日",    nullptr,    nullptr,     true,       true,
     kStagedReuse, true, SlipSheet::Order},
    {K::PurchaseOrder,
     "発注",
     S::Supplier,
     false,
     false,
     false,
     true,
     R::InCharge,
     true,
     false,
     kPurchaseOrderHead,
     kPurchaseOrderLines,
     E::Product,
     kFromOrder,
     {},
     "発注先",
     "発注日",
     nullptr,
     nullptr,
     false,
     false,
     kStagedReuse,
     false,
     SlipSheet::PurchaseOrder},
    {K::Sale, "売上", S::Customer, true, true, true, true, R::InCharge, false, false, kSaleHead, kSaleLines,
     E::Product, kFromOrder, kSaleLayouts, "請求先", "売上日", "請求日", "回収日"},
    {K::Receipt,   "入金",   S::Customer,     true,         false,       false,    false,
     R::EnteredBy, true,     false,           kReceiptHead, kMoneyLines, E::Money, {},
     {},           "得意先", "入金日",        "締日",       nullptr,     false,    false,
     {},           true,     SlipSheet::None, true},
    {K::Purchase,
     "仕入",
     S::Supplier,
     true,
     true,
     true,
     false,
     R::InCharge,
     true,
     true,
     kTaxedOnly,
     kPurchaseLines,
     E::Product,
     kFromPurchaseOrder,
     {},
     "仕入先",
     "仕入日",
     "締日",
     "支払日"},
    {K::Payment,   "支払",   S::Supplier,     true,       false,       false,    false,
     R::EnteredBy, true,     false,           kTaxedOnly, kMoneyLines, E::Money, {},
     {},           "仕入先", "支払日",        "締日",     nullptr,     false,    false,
     {},           true,     SlipSheet::None, true},
};

// What a stored number that names no kind is read as: no marks, no columns, no word.
const SlipKindTraits kNoKind = {K(0),        "----",   S::Customer, false,   false,  false,      false,
                                R::InCharge, true,     false,       {},      {},     E::Product, {},
                                {},          "取引先", "日付",      nullptr, nullptr};

}  // namespace

const SlipKindTraits* SlipKindTraits::find(qint32 stored) {
    for (const SlipKindTraits& t : kTraits)
        if (storedValue(t.kind) == stored) return &t;
    return nullptr;
}

const SlipKindTraits& SlipKindTraits::of(SlipKind kind) {
    const SlipKindTraits* row = find(storedValue(kind));
    return row ? *row : kNoKind;
}

bool SlipKindTraits::keeps(SlipHeadGroup group) const {
    return std::find(head.begin(), head.end(), group) != head.end();
}

QString SlipKindTraits::sqlMatch(QStringView column, const QList<SlipKind>& kinds) {
    if (kinds.isEmpty()) return QStringLiteral("(1=0)");
    QString sql = QStringLiteral("(");
    for (int i = 0; i < kinds.size(); ++i) {
        if (i > 0) sql += QStringLiteral(" or ");
        sql += column.toString() + u'=' + QString::number(storedValue(kinds[i]));
    }
    return sql + u')';
}

QString stockCheckMovementKinds(QStringView column) {
    return u'(' + SlipKindTraits::sqlMatch(column, [](const SlipKindTraits& t) { return t.marksProducts; }) +
           QStringLiteral(" or ") + column.toString() + u'=' + QString::number(kTransferLineKind) + u')';
}
