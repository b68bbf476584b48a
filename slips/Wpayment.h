#pragma once

#include "slips/SlipWindowBase.h"

class EFcustS;

// The payment slip window: the slip window base configured for payments
// (SlipKind::Payment) with the money header of a supplier.
class Wpayment : public SlipWindowBase {
    Q_OBJECT

public:
    Wpayment();
    ~Wpayment() override;

    // Registers this window as the maker of payment slip windows.
    static void registerWindowKind();

    SLIP_CONTROL(EFcustS, EFcust)

protected:
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override { showMoneyHeader(head); }
    void takeHeader(DMSThead& head) const override { takeMoneyHeader(head); }
};
