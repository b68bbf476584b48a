#pragma once

#include <array>

#include "lib/QUBRAwindow.h"
#include "register/RegisterTenderRules.h"

class EFnumINT;
class QLabel;
class QPushButton;
class WposModeTOVRIK;

// The tender window "レジモード" of the register with a tender window of its own: a
// fresh modal window per payment. The cashier types the money received per money
// category (up to four), sees the total and the change, and registers (the sales slip
// and its receipt slip booked as one unit by RegisterSaleWriter, the previous-sale
// figures handed back to the register), prints a receipt only, or returns. Registering
// is possible only while the change lies from 0 to 10,000 yen; a booking that fails has
// been told and leaves the window open with what was typed.
class WposModeTOVRIKrecipt : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WposModeTOVRIKrecipt(WposModeTOVRIK& register_);
    ~WposModeTOVRIKrecipt() override;
    // The tender window waiting in start(), or nullptr.
    static WposModeTOVRIKrecipt* current();

    // Takes the payment of `total` yen; true when the sale was stored.
    bool start(QUBRAcurrency total);

    std::array<QLabel*, 4> STincomeCat{};
    std::array<EFnumINT*, 4> EFincome{};
    QLabel* STlabel01 = nullptr;
    QLabel* STtotalPrice = nullptr;
    QLabel* STlabel03 = nullptr;
    QLabel* STchangeAmount = nullptr;
    QPushButton* PBregist = nullptr;
    QPushButton* PBprintRecipt = nullptr;
    QPushButton* PBreturn = nullptr;

    // The slip number the receipt prints: "【未登録】" until the sale is stored.
    QString globalDno;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Event_Open();
    void calcPrice();
    void nextCRforIncomeCat(int n);
    bool EFincome_keyDown(int n, const QString& key);
    void PBregist_Action();
    void PBprintRecipt_Action();
    // True when the receipt came out.
    bool printReceipt();
    std::array<QString, 4> tenderTexts() const;

    WposModeTOVRIK& register_;
    bool retVal = false;
    QUBRAcurrency totalPrice;
    RegisterTenderRules::Figures figures_;
};
