/*
 * Ties a selling slip to its bill-to and deliver-to customers. Choosing the bill-to reads its
 * master row, and the price pattern and ratio kept from it then decide the price offered for a
 * product, where a typed price is stored and which ratio is hinted. The line editor's calls
 * therefore depend on the bill-to having been set first.
 */
#include "slips/SellingSlipWindow.h"

#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "slips/ProductLineEditor.h"
#include "slips/SellingPrice.h"
#include "data/MSTcust.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "lib/EFnumDBL.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

SellingSlipWindow::SellingSlipWindow(SlipWindowFrame frame) : SlipWindowBase(std::move(frame)) {
    productLines()->EFm_tanka()->setToolTip(QStringLiteral(
        "「SHIFT」を押したまま「RETURN/"
        "ENTER」を押すと現在入力されている金額を商品マスタの「売価」に登録します("
        "現在指定されている顧客が「得意先別単価」の記憶対象であればこの顧客だけの単価として登録されます)"));
}

// Has to run before any method here that reads the customer fields, since this is where they are
// made. Only the bill-to copies its text to STcustName, when it loses the focus.
void SellingSlipWindow::buildCustomers(int tab) {
    EFcust1_ = make(new EFcustU, {"EFcust1", tab, 123, 97, 196, 22});
    EFcust2_ = make(new EFcustU, {"EFcust2", tab, 123, 129, 196, 22});
    STcust1_ = partnerName({"STcust1", tab, 331, 99, 371, 20, "(請求先指定なし)"});
    STcust2_ = partnerName({"STcust2", tab, 331, 131, 371, 20, "(納品先指定なし)"});
    label({"StaticText4", tab, 30, 100, 81, 20, "請求先", Qt::AlignRight});
    label({"StaticText5", tab, 30, 132, 81, 20, "納品先", Qt::AlignRight});
    connect(EFcust1_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust1_changeCustU_CODE(); });
    connect(EFcust1_, &EFcustBase::open, this, [this] { EFcust1_->FLGneedWait = true; });
    connect(EFcust1_, &EFbase::LostFocus, this, [this] { STcustName()->setText(EFcust1_->text()); });
    connect(EFcust1_, &EFcustBase::textChange, this, [this] { markChanged(); });
    connect(EFcust2_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust2_changeCustU_CODE(); });
    connect(EFcust2_, &EFcustBase::open, this, [this] { EFcust2_->FLGneedWait = true; });
    connect(EFcust2_, &EFcustBase::textChange, this, [this] { markChanged(); });
}

void SellingSlipWindow::EFcust1_changeCustU_CODE() {
    const int code = EFcust1_->custU_CODE;
    const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(code);
    if (cust) {
        STcust1_->setText(cust->name);
        EFcust2_->setCustData(code, cust->name);
        // Written here as well, so the caption is right whether or not setCustData leads to
        // EFcust2_changeCustU_CODE.
        STcust2_->setText(cust->name);
        custUpricePat = cust->URpricePat;
        custUpriceRatio = cust->URpriceRatio;
    } else {
        STcust1_->setText(QStringLiteral("（請求先指定なし）"));
    }
    // The price terms are already set at this point, so both calls below work with the new
    // customer's. The pointer is to a local copy of the row: an override must not keep it after
    // returning.
    billToChosen(cust ? &*cust : nullptr);
    partnerChanged();
}

void SellingSlipWindow::EFcust2_changeCustU_CODE() {
    const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(EFcust2_->custU_CODE);
    STcust2_->setText(cust ? cust->name : QStringLiteral("（納品先指定なし）"));
}

void SellingSlipWindow::showCustomers(const DMSThead& h) {
    EFcust1_->setCustData(h.cust1U_CODE, h.cust1Name);
    EFcust2_->setCustData(h.cust2U_CODE, h.cust2Name);
}

// The names come from the fields and not from the master, so the slip keeps the wording shown in
// the window.
void SellingSlipWindow::takeCustomers(DMSThead& h) const {
    h.cust1U_CODE = EFcust1_->custU_CODE;
    h.cust1Name = EFcust1_->text().trimmed();
    h.cust2U_CODE = EFcust2_->custU_CODE;
    h.cust2Name = EFcust2_->text().trimmed();
}

int SellingSlipWindow::partnerCode() const {
    return EFcust1_->custU_CODE;
}

// Under pattern 2 with ratio 0.85, a product with Uprice2 1000 is offered at 850; with Uprice2 0
// and Uprice1 1200 it is offered at 1020.
SellingSlipWindow::ProductEntry SellingSlipWindow::productEntry(const DMSTprod& product) {
    const SellingPrice price =
        SellingPrice::of({custUpricePat, custUpriceRatio, EFcust1_->custU_CODE}, product);
    // Nothing remembered for the customer: the field keeps the price it holds.
    return {price.chosen() ? price.text() : productLines()->EFm_tanka()->text(), product.Sprice,
            product.unitU_CODE, product.UtaxRise};
}

bool SellingSlipWindow::storeUnitPrice() {
    const double price = QUBRAval(productLines()->EFm_tanka()->text());
    const int p = productLines()->EFm_prod()->prodU_CODE;
    const int c = EFcust1_->custU_CODE;
    if (custUpricePat == 1) {
        if (p < 1) {
            QUBRAmsgBox(QStringLiteral("商品が指定されていないため，売価を登録できません。"));
            return false;
        }
        // Not stored (the library has said why): the field keeps its colour, so nothing looks stored.
        return !Tables().MSTprod->LIBstoreSellingPrice(p, price).failed();
    }
    // A remembered price belongs to a customer and product together, so both codes are needed; the
    // product's own selling price above needs only the product.
    if (custUpricePat == 0) {
        if (p < 1 || c < 1) {
            QUBRAmsgBox(
                QStringLiteral("商品または請求先が指定されていないため，得意先別単価を登録できません。"));
            return false;
        }
        return !Tables().MSTprice->LIBstorePrice(c, p, price).failed();
    }
    return true;
}

// Pattern 1 prices ignore the ratio, so 0 is given even when the customer's row holds one.
double SellingSlipWindow::priceRatioHint() const {
    return custUpricePat == 1 ? 0 : custUpriceRatio;
}
