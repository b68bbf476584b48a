#pragma once

#include <functional>

#include "slips/EarlySlipWindow.h"

class QCheckBox;

// The order-received window: the selling slip window configured for orders received
// (SlipKind::Order). The line editor with cost on "明細編集", the header with the
// order's terms on "伝票情報", the earlier lines on "明細参照" and the one-off address
// handed on to the sale on "諸口対応". The lines stay in the window until the save
// writes the slip whole; a slip that fails the checks is stored flagged invalid. The
// database is written only by Shift+Return on the unit price and by saving.
class Wjyuchu : public EarlySlipWindow {
    Q_OBJECT

public:
    Wjyuchu();
    ~Wjyuchu() override;

    // Registers this window as the maker of order-received windows.
    static void registerWindowKind();

    // The estimate-line picker: the target slip kind in, the picked line codes ("12,15")
    // out, empty when nothing is to be transferred. Tests answer it here.
    static std::function<QString(int)> estimateLinePicker;
    void PBtenki_Action();
    void PBexecPrint_Action();

    SLIP_ONE_OFF_ADDRESS(CBcompany)
public:
    SLIP_CONTROL(QPushButton, PBtenki)
    SLIP_CONTROL(QPushButton, PBexecPrint)

protected:
    void billToChosen(const DMSTcust* cust) override;

private:
    void buildHeader();
    void buildAddress();
    void bindHeader();
};
