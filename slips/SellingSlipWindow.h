#pragma once

#include "slips/SlipWindowBase.h"

class EFcustU;
struct DMSTcust;

// The slip window of a selling kind (estimate, order received, sale): the bill-to and
// deliver-to customers on the header tab, and the bill-to's price pattern that the line
// editor offers its prices by (0 the customer's own remembered price, 1 the selling
// price, 2 the selling price times the customer's ratio). Choosing the bill-to makes it
// the deliver-to as well and hands it to the kind for what the kind takes from it.
class SellingSlipWindow : public SlipWindowBase {
    Q_OBJECT

public:
    // ---- The bill-to customer's price terms, read when it is chosen ----
    int custUpricePat = 0;
    double custUpriceRatio = 0;

    SLIP_CONTROL(EFcustU, EFcust1)
    SLIP_CONTROL(EFcustU, EFcust2)
    SLIP_CONTROL(QLabel, STcust1)
    SLIP_CONTROL(QLabel, STcust2)

protected:
    explicit SellingSlipWindow(SlipWindowFrame frame);

    // The two customer fields with their captions and names on the header tab `tab`.
    void buildCustomers(int tab);
    // The bill-to was set: found in the master, or nullptr (nothing found, the kind's
    // settings stay as they were). Runs before the line editor and the earlier lines
    // follow the new partner.
    virtual void billToChosen(const DMSTcust* cust) = 0;
    // The stored customers: the bill-to first (its choice sets the deliver-to and what the
    // kind takes from it), then the stored deliver-to over it.
    void showCustomers(const DMSThead& head);
    void takeCustomers(DMSThead& head) const;

    int partnerCode() const override;
    ProductEntry productEntry(const DMSTprod& product) override;
    // Shift+Return on the unit price keeps the typed price as the product's selling price
    // (pattern 1) or as the customer's own price for it (pattern 0); without a product, or
    // for pattern 0 a customer, nothing is stored and the user is told why.
    bool storeUnitPrice() override;
    double priceRatioHint() const override;

private:
    void EFcust1_changeCustU_CODE();
    void EFcust2_changeCustU_CODE();
};
