#pragma once

#include <memory>

#include "register/RegisterReceiptPrinter.h"
#include "register/RegisterScreen.h"
#include "slips/SlipStore.h"

class EFstring;
class LBmvtkBuyList;
class QLabel;
class QPushButton;
class WposModeTOVRIKrecipt;

// The register screen "レジモード" whose payment is taken in a tender window of its own
// (WposModeTOVRIKrecipt): products, commands and the four basket buttons build the
// basket here; "金銭授受「．」" hands its total to the tender window, which books the
// sale and reports the figures back for the three previous-sale boxes. The commands
// (RegisterCommand's separate-tender keys), the basket (LBmvtkBuyList) and the figures
// (RegisterTenderRules) live beside it. Event_Open asks for the register settings and
// closes the window, silently, when the customer, the discount product or tender
// category 1 is missing. A window that exists at most once (App().WINposModeTOVRIK).
class WposModeTOVRIK : public RegisterScreen {
    Q_OBJECT

public:
    WposModeTOVRIK();
    ~WposModeTOVRIK() override;
    // The register in its slot brought forward, or a new one shown and opened.
    static void open();

    void Event_Open();
    void calcPrice() override;

    EFstring* EFprod = nullptr;
    LBmvtkBuyList* LBlist = nullptr;
    QPushButton* PBreturn = nullptr;
    QPushButton* PBexecCalc = nullptr;
    QPushButton* PBresetSubDisplay = nullptr;
    QPushButton* PBexecDiscard = nullptr;
    QPushButton* PBexecSubAdd = nullptr;
    QPushButton* PBexecDelLastLine = nullptr;
    QPushButton* PBexecMoneyExchange = nullptr;
    QLabel* titleText = nullptr;
    QLabel* STlabel01 = nullptr;
    QLabel* STlabel02 = nullptr;
    QLabel* STtotalPrice = nullptr;
    QLabel* STdate = nullptr;
    QLabel* STbeforeInfo1 = nullptr;
    QLabel* STbeforeInfo2 = nullptr;
    QLabel* STbeforeInfo3 = nullptr;

    // The last registered sale, written by the tender window; shown until the next.
    QUBRAcurrency beforeTotalPrice;
    // A booking whose outcome was unknown, settled by the next one.
    QVector<SlipStore::Written> unsettledBooking;
    QUBRAcurrency beforeTotalIncome;
    // The receipt's page and printer set-up, kept while the register is open.
    RegisterReceiptPrinter printerSetupObj;
    // Set after a registered sale (previous-sale switch only): the customer display keeps
    // that sale until the next command.
    bool FLGnotClearSubDisplay = false;
    // The tender window has booked the sale and goes: the keys from here on are the next
    // sale's, those that still reach the tender window too.
    void tenderBooked() { bookedSaleLeft(); }
    // The tender window prints its receipt: the keys meanwhile are the tender window's (`keysOf`)
    // or, with the sale booked (none), the next sale's.
    void tenderPrints(QWidget* tender, QWidget* keysOf, const std::function<void()>& print) {
        printHolding(tender, keysOf, print);
    }

protected:
    void focusProduct() override;
    void leaveForScan(QWidget* window) override;

private:
    void CreateControls();
    bool EFprod_keyDown(const QString& key);
    void PBexecDiscard_Action();
    void PBexecSubAdd_Action();
    void PBexecDelLastLine_Action();
    void PBexecMoneyExchange_Action();
    void PBresetSubDisplay_Action();

    // The last tender window, kept hidden until the next payment: keys the window system
    // had sent it before it went still come, and reach the product field.
    std::unique_ptr<WposModeTOVRIKrecipt> tender_;
};
