/*
 * Keeps what differs between the seven slip kinds in one constant table, a row per kind, with the
 * longer lists (head groups, line columns, transfer sources, print layouts) in arrays of their own
 * above it. find() looks a row up by its stored number, and of() builds on it with a fallback row,
 * so that it always has one to return. The SQL functions turn a property of the rows into a
 * condition on a kind column. A change to a row's stock or ledger entry therefore also changes
 * which slips those queries pick.
 */
#include "data/SlipKindTraits.h"

#include "data/DMSTmeisai.h"
#include "data/SlipLineKinds.h"
#include "lib/AppContext.h"
#include "lib/QUBRAtext.h"

#include <algorithm>

namespace {

using F = SlipLineField;
using G = SlipHeadGroup;
using K = SlipKind;

// ---- Header column groups, in the order each kind writes them ----
constexpr G kEstimateHead[] = {G::DeliveryName, G::Profit,      G::TimeOut,      G::TmpAddressUse,
                               G::TmpAddress,   G::SendAddress, G::EstimateTerms};
// Unlike the estimate, the order has neither TmpAddressUse nor SendAddress, so keeps() is false
// for both although TmpAddress itself is kept.
constexpr G kOrderHead[] = {G::DeliveryName, G::Profit, G::TimeOut, G::TmpAddress, G::EstimateTerms};
// SendMemo appears in this list alone; DeliveryName and EstimateTerms, which the estimate and the
// order have, are absent.
constexpr G kPurchaseOrderHead[] = {G::Profit,     G::TimeOut,     G::TmpAddressUse,
                                    G::TmpAddress, G::SendAddress, G::SendMemo};
// The one list with ReceiptTie, PaperType and FreeNumber. It has no TimeOut and no SendAddress, so
// it is not simply the order's list with more added.
constexpr G kSaleHead[] = {G::DeliveryName, G::Taxed,      G::Profit,    G::EstimateTerms, G::TmpAddressUse,
                           G::TmpAddress,   G::ReceiptTie, G::PaperType, G::FreeNumber};
// G::Taxed is a group of head columns and separate from the row's taxed flag: the receipt and
// payment rows list the group without setting the flag.
constexpr G kReceiptHead[] = {G::Taxed, G::LinkedSale};
// Shared by the purchase and the payment; a group added here reaches both.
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
constexpr SlipLineReuse kEstimateReuse{.historyOnSearch = true,
                                       .copiesStoredLine = true,
                                       .copyKeepsGoneSupplier = true,
                                       .duplicateKeepsPreStage = true,
                                       .deleteKeepsEntry = true,
                                       .namesMasterProduct = true};
// Differs from the estimate's only in copyKeepsGoneSupplier. The order and the purchase order
// share it, so a change made for one applies to the other.
constexpr SlipLineReuse kStagedReuse{.historyOnSearch = true,
                                     .copiesStoredLine = true,
                                     .copyKeepsGoneSupplier = false,
                                     .duplicateKeepsPreStage = true,
                                     .deleteKeepsEntry = true,
                                     .namesMasterProduct = true};
// The purchase: the defaults, but a corrected line names the master's product.
constexpr SlipLineReuse kPurchaseReuse{.namesMasterProduct = true};

// ---- Transfers and prints ----
constexpr K kFromEstimate[] = {K::Estimate};
// Used by two rows: both a purchase order and a sale are made from an order. With the lists beside
// it the paths are estimate to order, order to purchase order or sale, and purchase order to
// purchase.
constexpr K kFromOrder[] = {K::Order};
// For the purchase alone. The estimate, receipt and payment rows name no source at all.
constexpr K kFromPurchaseOrder[] = {K::PurchaseOrder};
// These are layout numbers, not positions, and their order is not numeric: 9 stands between 3 and
// 4, so index 4 holds layout 9 and index 5 holds layout 4. Code that goes from a position to a
// layout has to read the number from here.
constexpr int kSaleLayouts[] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10};

using S = SlipPartnerSide;
using E = SlipLineEditorKind;
using R = SlipStaffRole;

using St = SlipStock;
using L = SlipLedgerFigure;
using Key = SlipLineSearchKey;
using T = SlipListTotals;

// Designated initializers have to follow the order in which the struct declares its fields, and a
// field left out takes its default, so a missing line is a value too. Only the sale and the
// purchase set stock, Out and In; those two set ledger to Goods, and the receipt and the payment
// set it to Money. Rows are found by their kind, not by their index, so each kind may stand here
// once: find() would never reach a second row.
const SlipKindTraits kTraits[] = {
    {.kind = K::Estimate,
     .word = "見積",
     .side = S::Customer,
     .keepsProfit = true,
     .branchStaff = R::InCharge,
     .keepsInvalidFlag = true,
     .head = kEstimateHead,
     .lineColumns = kEstimateLines,
     .lineEditor = E::Product,
     .partnerCaption = "請求先",
     .date1Caption = "見積日",
     .lineSupplier = true,
     .wholeLineProfit = true,
     .reuse = kEstimateReuse,
     .sheet = SlipSheet::Estimate,
     .lineSearchKey = Key::ModelName,
     .listCaption = "【見積残】",
     .listTotals = T::Remaining,
     .listSlot = &AppContext::WINlistM},
    {.kind = K::Order,
     .word = "受注",
     .side = S::Customer,
     .keepsProfit = true,
     .branchStaff = R::InCharge,
     .keepsInvalidFlag = true,
     .head = kOrderHead,
     .lineColumns = kOrderLines,
     .lineEditor = E::Product,
     .transferSources = kFromEstimate,
     .partnerCaption = "請求先",
     .date1Caption = "受注日",
     .lineSupplier = true,
     .wholeLineProfit = true,
     .reuse = kStagedReuse,
     .sheet = SlipSheet::Order,
     .lineSearchKey = Key::ModelName,
     .listCaption = "【受注残】",
     .listTotals = T::Remaining,
     .listSlot = &AppContext::WINlistJ},
    {.kind = K::PurchaseOrder,
     .word = "発注",
     .side = S::Supplier,
     .keepsProfit = true,
     .branchStaff = R::InCharge,
     .keepsInvalidFlag = true,
     .head = kPurchaseOrderHead,
     .lineColumns = kPurchaseOrderLines,
     .lineEditor = E::Product,
     .transferSources = kFromOrder,
     .partnerCaption = "発注先",
     .date1Caption = "発注日",
     .reuse = kStagedReuse,
     .worksOutLines = false,
     .sheet = SlipSheet::PurchaseOrder,
     .goodsCaption = "【発注金額】",
     .lineSearchKey = Key::ModelName,
     .listCaption = "【発注】",
     .listTotals = T::Taxed,
     .listSlot = &AppContext::WINlistH},
    {.kind = K::Sale,
     .word = "売上",
     .side = S::Customer,
     .marksPartner = true,
     .marksProducts = true,
     .taxed = true,
     .keepsProfit = true,
     .branchStaff = R::InCharge,
     .head = kSaleHead,
     .lineColumns = kSaleLines,
     .lineEditor = E::Product,
     .transferSources = kFromOrder,
     .printLayouts = kSaleLayouts,
     .partnerCaption = "請求先",
     .date1Caption = "売上日",
     .date2Caption = "請求日",
     .date3Caption = "回収日",
     .stock = St::Out,
     .ledger = L::Goods,
     .lineSearchKey = Key::ModelNameMemo,
     .listCaption = "【売上】",
     .listTotals = T::TaxedWithProfit,
     .listSlot = &AppContext::WINlistU,
     .listCopies = true,
     .listDatesByEntry = true},
    {.kind = K::Receipt,
     .word = "入金",
     .side = S::Customer,
     .marksPartner = true,
     .branchStaff = R::EnteredBy,
     .keepsInvalidFlag = true,
     .head = kReceiptHead,
     .lineColumns = kMoneyLines,
     .lineEditor = E::Money,
     .partnerCaption = "得意先",
     .date1Caption = "入金日",
     .date2Caption = "締日",
     .trimsNewMemo = true,
     .ledger = L::Money,
     .listCaption = "【入金額】",
     .listSlot = &AppContext::WINlistI},
    {.kind = K::Purchase,
     .word = "仕入",
     .side = S::Supplier,
     .marksPartner = true,
     .marksProducts = true,
     .taxed = true,
     .branchStaff = R::InCharge,
     .keepsInvalidFlag = true,
     .keepsPurchaseTaxKind = true,
     .head = kTaxedOnly,
     .lineColumns = kPurchaseLines,
     .lineEditor = E::Product,
     .transferSources = kFromPurchaseOrder,
     .partnerCaption = "仕入先",
     .date1Caption = "仕入日",
     .date2Caption = "締日",
     .date3Caption = "支払日",
     .reuse = kPurchaseReuse,
     .stock = St::In,
     .ledger = L::Goods,
     .lineSearchKey = Key::ModelName,
     .listCaption = "【仕入】",
     .listTotals = T::Taxed,
     .listSlot = &AppContext::WINlistS},
    {.kind = K::Payment,
     .word = "支払",
     .side = S::Supplier,
     .marksPartner = true,
     .branchStaff = R::EnteredBy,
     .keepsInvalidFlag = true,
     .head = kTaxedOnly,
     .lineColumns = kMoneyLines,
     .lineEditor = E::Money,
     .partnerCaption = "仕入先",
     .date1Caption = "支払日",
     .date2Caption = "締日",
     .trimsNewMemo = true,
     .ledger = L::Money,
     .listCaption = "【支払額】",
     .listSlot = &AppContext::WINlistP},
};

// What a stored number that names no kind is read as: no marks, no columns, no word.
const SlipKindTraits kNoKind = {.kind = K(0),
                                .word = "----",
                                .side = S::Customer,
                                .branchStaff = R::InCharge,
                                .keepsInvalidFlag = true,
                                .lineEditor = E::Product,
                                .partnerCaption = "取引先",
                                .date1Caption = "日付"};

}  // namespace

// Null for a number without a row, such as 0 or 8, so the caller has to test the result. A row
// found is static and stays valid.
const SlipKindTraits* SlipKindTraits::find(qint32 stored) {
    for (const SlipKindTraits& t : kTraits)
        if (storedValue(t.kind) == stored) return &t;
    return nullptr;
}

// An enum made from a stored number can hold a value that no enumerator has, so the look-up can
// fail here too. The fallback row's kind is 0, not the number asked for: of(SlipKind(9)).kind is
// SlipKind(0). A caller that needs the original number must keep it.
const SlipKindTraits& SlipKindTraits::of(SlipKind kind) {
    const SlipKindTraits* row = find(storedValue(kind));
    return row ? *row : kNoKind;
}

bool SlipKindTraits::keeps(SlipHeadGroup group) const {
    // Only membership counts here, not the order of the list. Profit, for example, is found for
    // the estimate and not for the receipt, whose list is Taxed and LinkedSale.
    return std::find(head.begin(), head.end(), group) != head.end();
}

QString SlipKindTraits::sqlMatch(QStringView column, const QList<SlipKind>& kinds) {
    // No kinds must match no rows. Empty brackets would not be valid SQL, and an empty text would
    // drop the condition, so a comparison that is always false stands in its place.
    if (kinds.isEmpty()) return QStringLiteral("(1=0)");
    QString sql = QStringLiteral("(");
    // For the column Dcat and the kinds Sale and Purchase this gives (Dcat=4 or Dcat=6). The
    // brackets hold the alternatives together when the caller joins further conditions with "and".
    // The column goes in as it stands, so it must already be a name that SQL accepts, with its
    // table prefix where the query needs one.
    for (int i = 0; i < kinds.size(); ++i) {
        if (i > 0) sql += QStringLiteral(" or ");
        sql += column.toString() + u'=' + QString::number(storedValue(kinds[i]));
    }
    return sql + u')';
}

QString SlipKindTraits::lineSearchText(const DMSTmeisai& line) const {
    switch (lineSearchKey) {
        case SlipLineSearchKey::ModelName: {
            // The form the line's correction and the data repair write.
            DMSTmeisai scratch;
            // Only the model number and the name are carried over, so the correction works on
            // these two and the rest of a fresh line. It changes the object it is called on, and
            // the caller's line is const.
            scratch.prodKataban = line.prodKataban;
            scratch.prodName = line.prodName;
            // Has to come before X_searchStr is read: nothing else in this function derives that
            // text from the two fields copied above.
            scratch.makeCorrectData();
            return scratch.X_searchStr;
        }
        case SlipLineSearchKey::ModelNameMemo:
            // Each part is trimmed and set between slashes, and an empty part keeps its place:
            // model number " AB-1 ", name "Bolt" and no memo give /AB-1/Bolt// as the text handed
            // to QUBRAmakeSearchStr().
            return QUBRAmakeSearchStr(u'/' + line.prodKataban.trimmed() + u'/' + line.prodName.trimmed() +
                                      u'/' + line.prodMemo.trimmed() + u'/');
        case SlipLineSearchKey::None:
            break;
    }
    // Reached for None, and for a key value without a case above: such a line has no search text.
    return QString();
}

QString SlipKindTraits::sqlStock(QStringView column, SlipStock way) {
    // A plain comparison, so None is not a wildcard here: it picks the kinds that move no stock.
    // In sqlLedger() a figure of None means either figure instead.
    return sqlMatch(column, [way](const SlipKindTraits& t) { return t.stock == way; });
}

QString SlipKindTraits::sqlLedger(QStringView column, SlipPartnerSide side, SlipLedgerFigure figure) {
    // Kinds without a ledger figure are left out first; otherwise a figure of None, which accepts
    // both Goods and Money, would also let the estimate and the order through for the customer
    // side. Customer with None picks the sale and the receipt (4 and 5), Customer with Goods the
    // sale alone, and Supplier with Money the payment (7).
    return sqlMatch(column, [side, figure](const SlipKindTraits& t) {
        return t.side == side && t.ledger != SlipLedgerFigure::None &&
               (figure == SlipLedgerFigure::None || t.ledger == figure);
    });
}

QString SlipKindTraits::sqlLedger(QStringView column) {
    // Both sides and both figures: the sale, receipt, purchase and payment, 4 to 7.
    return sqlMatch(column, [](const SlipKindTraits& t) { return t.ledger != SlipLedgerFigure::None; });
}

QString stockCheckMovementKinds(QStringView column) {
    // The condition from the table covers only kinds that have a row, here the sale and the
    // purchase, so the transfer line's number is added by hand. The outer brackets are needed
    // because "and" binds tighter than "or" in SQL: without them, a condition joined in front
    // would not apply to the transfer lines.
    return u'(' +
           SlipKindTraits::sqlMatch(column,
                                    [](const SlipKindTraits& t) { return t.stock != SlipStock::None; }) +
           QStringLiteral(" or ") + column.toString() + u'=' + QString::number(kTransferLineKind) + u')';
}
