#pragma once

#include "slips/SlipWindowBase.h"

class EFcustU;
class PMuniqueU;

// The receipt slip window: the slip window base configured for receipts
// (SlipKind::Receipt) with the money header of a customer, and the sales slip the
// receipt settles with what is billed, received and still open on it.
class Wincome : public SlipWindowBase {
    Q_OBJECT

public:
    Wincome();
    ~Wincome() override;

    // Registers this window as the maker of receipt slip windows.
    static void registerWindowKind();

    SLIP_CONTROL(EFcustU, EFcust)
    SLIP_CONTROL(PMuniqueU, PMuniqueU1)
    SLIP_CONTROL(QLabel, STuniqueDinfo)

protected:
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;

private:
    void PMuniqueU1_Change();
};
