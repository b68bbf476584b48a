/*
 * Builds the payment window from the shared money header and a supplier field, adding no controls
 * of its own, and registers its maker under SlipKind::Payment.
 */
#include "slips/Wpayment.h"

#include "controls/EFcustS.h"
#include "lib/AppContext.h"

Wpayment::Wpayment() : SlipWindowBase(SlipWindowFrame::money(SlipKind::Payment)) {
    EFcust_ = new EFcustS;
    buildMoneyHeader(EFcust_);
    finishOpening();
}

Wpayment::~Wpayment() = default;

void Wpayment::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Payment), [] { return new Wpayment; });
}

void Wpayment::setNewHeader() {
    newMoneyHeader();
}
