#pragma once

#include "slips/EarlySlipWindow.h"

class QCheckBox;

// The estimate window: the selling slip window configured for estimates
// (SlipKind::Estimate). The line editor with cost and the line's own supplier on
// "明細編集", the header with the estimate's terms on "伝票情報", the earlier lines on
// "明細参照", two print options that are never stored on "印刷", the one-off address
// printed in place of the customer's on "諸口対応" and the direct-delivery address on
// "直送先". A new estimate starts with today's date and the four usual terms; a blank or
// invalid date becomes today when it is left. The lines stay in the window until the
// save writes the slip whole; a slip that fails the checks is stored flagged invalid.
class Westimate : public EarlySlipWindow {
    Q_OBJECT

public:
    Westimate();
    ~Westimate() override;

    // Registers this window as the maker of estimate windows.
    static void registerWindowKind();

    void PBexecPrint_Action();

    SLIP_CONTROL(QCheckBox, CBnoDatePrint)
    SLIP_CONTROL(QCheckBox, CBexchangeTaxMessage)
    SLIP_ONE_OFF_ADDRESS(CBflgTmpCompany)
    SLIP_DELIVERY_ADDRESS()
public:
    SLIP_CONTROL(QPushButton, PBexecPrint)

protected:
    // A new estimate starts with the usual terms as well.
    void setNewHeader() override;

private:
    void buildPages();
    void setFocusOrders();
};
