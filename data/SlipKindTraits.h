#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

#include "data/SlipCodes.h"
#include "data/SlipLineColumns.h"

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
};
// The plain-paper sheet a kind's print button prints (none: the kind prints by its
// layout codes, or not at all).
enum class SlipSheet { None, Estimate, Order, PurchaseOrder };

// What makes one slip kind differ from another, one constant row per kind. The store,
// the rules, the line columns, the ledger marks, the history and the transfers read
// it; kind numbers reach SQL only through sqlMatch.
struct SlipKindTraits {
    SlipKind kind;
    const char* word;  // the kind in a list's kind column, UTF-8
    SlipPartnerSide side;
    bool marksPartner;   // a save lowers the partner's ledger mark
    bool marksProducts;  // a save lowers its products' ledger marks (moves stock)
    bool taxed;          // keeps tax, total and the later dates
    bool keepsProfit;    // keeps the gross profit on the header and its lines
    SlipStaffRole branchStaff;
    bool keepsInvalidFlag;      // stored with X_FLGinvalidData as given; otherwise always valid
    bool keepsPurchaseTaxKind;  // a line's tax kind also in prodTaxS
    std::span<const SlipHeadGroup> head;
    std::span<const SlipLineColumn> lineColumns;
    SlipLineEditorKind lineEditor;
    std::span<const SlipKind> transferSources;  // the kinds whose lines it may take
    std::span<const int> printLayouts;          // its layout codes, in choice order
    // The captions the checks before saving name (UTF-8): the partner field and the
    // three dates (nullptr: the kind types no such date).
    const char* partnerCaption;
    const char* date1Caption;
    const char* date2Caption;
    const char* date3Caption;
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

    // The row of `kind`; a value that names no kind (read from a damaged row) gets a row
    // with no marks, no columns and the word "----".
    static const SlipKindTraits& of(SlipKind kind);
    // The row of a stored kind number; nullptr for a number that names no kind.
    static const SlipKindTraits* find(qint32 stored);

    bool keeps(SlipHeadGroup group) const;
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
};
