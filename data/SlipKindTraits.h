#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <span>

#include "data/SlipCodes.h"
#include "data/SlipLineColumns.h"

class AppContext;
class QWidget;
struct DMSTmeisai;

// The side of the business a kind's partner stands on: the customer's terms and
// history, or the supplier's.
enum class SlipPartnerSide { Customer, Supplier };

// How a kind's lines are entered: a product with price and quantity, or a money
// category with an amount.
enum class SlipLineEditorKind { Product, Money };

// The staff member whose branch a slip moves: the person in charge (staff1) or the
// person who entered it (staff3).
enum class SlipStaffRole { InCharge, EnteredBy };

// The groups of header columns a kind keeps beyond those every kind writes, in the
// order a kind lists them.
enum class SlipHeadGroup {
    DeliveryName,   // cust2U_CODE, cust2Name
    Taxed,          // the later dates, tax, total, posting unit and rounding
    Profit,         // X_profit
    TimeOut,        // FLGtimeOut: closed for transfer
    TmpAddressUse,  // printTmpFLGuseInfo
    TmpAddress,     // the one-off address
    SendAddress,    // the delivery address with its use flag
    SendMemo,       // printSendMemo
    EstimateTerms,  // ESTkigen, ESTnouki, ESTplace, ESTpayment
    ReceiptTie,     // FLGuniqueIP: receipts tied to the sale one by one
    PaperType,      // printPaperType
    FreeNumber,     // DnoFree
    LinkedSale,     // uniqueIPu_code: the sale a receipt pays
};

// How a kind's windows reuse the lines already stored: copied from the earlier lines,
// duplicated, deleted, and when the earlier lines show. A kind that names nothing keeps
// the defaults.
struct SlipLineReuse {
    // The earlier lines show only when the user searches: none on opening a slip, none
    // on choosing its partner.
    bool historyOnSearch = false;
    // A copied earlier line is read as stored (with its cost and its own supplier where
    // the line editor has fields for them); otherwise the history's cells are copied.
    bool copiesStoredLine = false;
    // A copied line whose supplier has left the master keeps the supplier's code,
    // shown without a name; otherwise it has no supplier.
    bool copyKeepsGoneSupplier = false;
    // A duplicate keeps the line of the stage before that its source came from.
    bool duplicateKeepsPreStage = false;
    // Deleting the line under correction leaves the entry as typed (it is stored as a new
    // line then); otherwise the entry is cleared.
    bool deleteKeepsEntry = false;
    // A stored line taken back into the editor has the product named as the master holds
    // it beside its own name (or said to be gone); otherwise only its own name shows.
    bool namesMasterProduct = false;
};
// The plain-paper sheet a kind's print button prints (none: the kind prints by its
// layout codes, or not at all).
enum class SlipSheet { None, Estimate, Order, PurchaseOrder };

// Which way a kind's lines move their products' stock.
enum class SlipStock { None, In, Out };

// The figure of its side's accounts ledger a kind's slips feed: the money received or
// paid (price3), or the goods sold or bought (price1) with their slip tax (price2).
enum class SlipLedgerFigure { None, Money, Goods };

// What a line's search key (X_searchStr) is made of, in search form.
enum class SlipLineSearchKey {
    None,           // empty
    ModelName,      // "/" model "/" name "/", as the line's correction makes it
    ModelNameMemo,  // "/" model "/" name "/" memo "/"
};

// What a kind's slip list totals after its caption.
enum class SlipListTotals {
    Remaining,        // the open slips' goods and profit, then all shown
    Taxed,            // goods, tax, total and the count of slips
    TaxedWithProfit,  // the same with the gross profit before the count
    Money,            // the amount alone
};

// What makes one slip kind differ from another, one constant row per kind. The store,
// the rules, the line columns, the ledger marks, the history and the transfers read
// it; kind numbers reach SQL only through sqlMatch.
struct SlipKindTraits {
    SlipKind kind;
    const char* word;  // the kind in a list's kind column, UTF-8
    SlipPartnerSide side = SlipPartnerSide::Customer;
    bool marksPartner = false;   // a save lowers the partner's ledger mark
    bool marksProducts = false;  // a save lowers its products' ledger marks (moves stock)
    bool taxed = false;          // keeps tax, total and the later dates
    bool keepsProfit = false;    // keeps the gross profit on the header and its lines
    SlipStaffRole branchStaff = SlipStaffRole::InCharge;
    bool keepsInvalidFlag = false;      // stored with X_FLGinvalidData as given; otherwise always valid
    bool keepsPurchaseTaxKind = false;  // a line's tax kind also in prodTaxS
    std::span<const SlipHeadGroup> head = {};
    std::span<const SlipLineColumn> lineColumns = {};
    SlipLineEditorKind lineEditor = SlipLineEditorKind::Product;
    std::span<const SlipKind> transferSources = {};  // the kinds whose lines it may take
    std::span<const int> printLayouts = {};          // its layout codes, in choice order
    // The captions the checks before saving name (UTF-8): the partner field and the
    // three dates (nullptr: the kind types no such date).
    const char* partnerCaption = nullptr;
    const char* date1Caption = nullptr;
    const char* date2Caption = nullptr;
    const char* date3Caption = nullptr;
    // A line names its own supplier (custU_CODE2, entered with the line) instead of
    // repeating the slip's delivery customer there.
    bool lineSupplier = false;
    // A line's gross profit is cut to whole yen toward zero, and the slip's is the sum
    // of its lines'; otherwise lines keep two decimals and the slip rounds their sum.
    bool wholeLineProfit = false;
    SlipLineReuse reuse{};
    // Its lines' profit, tax and taxable amount are worked out from their amounts;
    // otherwise a line keeps the ones it came with and the slip's profit is 0.
    bool worksOutLines = true;
    // The sheet its window's print button prints.
    SlipSheet sheet = SlipSheet::None;
    // The first save stores the memo without its surrounding blanks; later saves as typed.
    bool trimsNewMemo = false;
    // Its lines' stock: coming in, going out or not moved (then marksProducts is off).
    SlipStock stock = SlipStock::None;
    // The ledger figure of its side it feeds (None: marksPartner is off).
    SlipLedgerFigure ledger = SlipLedgerFigure::None;
    // The window's goods total, UTF-8, before the amount.
    const char* goodsCaption = "【商品金額】";
    SlipLineSearchKey lineSearchKey = SlipLineSearchKey::None;
    // Its slip list: the caption of the totals and what follows it, and the window's slot.
    const char* listCaption = "";
    SlipListTotals listTotals = SlipListTotals::Money;
    QPointer<QWidget> AppContext::*listSlot = nullptr;
    // The list copies a chosen slip into a new one.
    bool listCopies = false;
    // Where the build asks for it, the list dates each slip by its entry, to the minute.
    bool listDatesByEntry = false;

    // The row of `kind`; a value that names no kind (read from a damaged row) gets a row
    // with no marks, no columns and the word "----".
    static const SlipKindTraits& of(SlipKind kind);
    // The row of a stored kind number; nullptr for a number that names no kind.
    static const SlipKindTraits* find(qint32 stored);

    bool keeps(SlipHeadGroup group) const;
    // Its prints are counted (printNo): the kind prints by its layout codes.
    bool countsPrints() const { return !printLayouts.empty(); }
    // The search key of a line of this kind, in search form.
    QString lineSearchText(const DMSTmeisai& line) const;
    // Its lines are the history of `other`'s line editor: the same side, goods lines.
    bool sharesHistoryWith(const SlipKindTraits& other) const {
        return side == other.side && lineEditor == SlipLineEditorKind::Product &&
               other.lineEditor == SlipLineEditorKind::Product;
    }

    // The kinds whose row satisfies `has`, in stored order.
    template <class Pred>
    static QList<SlipKind> kindsWhere(Pred has) {
        QList<SlipKind> kinds;
        for (SlipKind k : kAllSlipKinds)
            if (has(of(k))) kinds << k;
        return kinds;
    }

    // A condition that `column` holds one of `kinds`: "(col=4 or col=6)"; "(1=0)" when
    // there is none.
    static QString sqlMatch(QStringView column, const QList<SlipKind>& kinds);
    template <class Pred>
    static QString sqlMatch(QStringView column, Pred has) {
        return sqlMatch(column, kindsWhere(has));
    }
    // The kinds whose lines move stock `way`.
    static QString sqlStock(QStringView column, SlipStock way);
    // The kinds feeding `figure` of the ledger of `side`; any figure of it when None.
    static QString sqlLedger(QStringView column, SlipPartnerSide side,
                             SlipLedgerFigure figure = SlipLedgerFigure::None);
    // The kinds of either side's accounts ledger.
    static QString sqlLedger(QStringView column);
};
