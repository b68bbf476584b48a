#pragma once

#include <QRect>

#include <array>

#include "register/RegisterReceipt.h"
#include "register/RegisterReceiptPrinter.h"
#include "register/RegisterSaleWriter.h"
#include "register/RegisterScreen.h"
#include "register/RegisterTenderRules.h"

class EFbase;
class EFnumINT;
class EFstring;
class LBmvtkBuyList;
class QLabel;
class QPushButton;
struct DMSTdefParm;

// The register screen "レジモード": products rung up by code or search in the product
// field, up to four tender fields, total and change, the sale booked as a sales slip
// with its receipt slip, the receipt printed and the customer display kept up to date.
// The field's grammar (RegisterCommand), the tender keys and figures
// (RegisterTenderRules), the basket (RegisterBasket), the booking (RegisterSaleWriter)
// and the receipt (ReceiptLayout) live beside it; the window gathers and shows.
// Event_Open asks for the register settings and closes the window, silently, when the
// register customer, the discount product or tender category 1 is missing.
class WposMode : public RegisterScreen {
    Q_OBJECT

public:
    WposMode();

    // Where the rows below the basket stand for a main screen's available area and the
    // four tender categories (0: not used): content top and height, the tops of the
    // buttons, the change row, each tender row (a row not placed is moved out of sight),
    // the total row, and the help's and the basket's heights.
    struct Placement {
        int contentTop = 0;
        int height = 0;
        int buttonsY = 0;
        int changeY = 0;
        std::array<int, 4> tenderY{};
        std::array<bool, 4> placed{};
        int totalY = 0;
        int helpHeight = 0;
        int listHeight = 0;
    };
    static Placement placementFor(const QRect& available, const std::array<qint32, 4>& categories);

    void Event_Open();

    EFstring* EFprod = nullptr;
    std::array<EFnumINT*, 4> EFincome{};
    std::array<QLabel*, 4> STincomeCat{};
    LBmvtkBuyList* LBlist = nullptr;
    QPushButton* PBreturn = nullptr;
    QPushButton* PBexecCalc = nullptr;
    QPushButton* PBresetSubDisplay = nullptr;
    QPushButton* PBregist = nullptr;
    QPushButton* PBprintRecipt = nullptr;
    QLabel* titleText = nullptr;
    QLabel* STlabel01 = nullptr;
    QLabel* STlabel02 = nullptr;
    QLabel* STlabel03 = nullptr;
    QLabel* STtotalPrice = nullptr;
    QLabel* STchangeAmount = nullptr;
    QLabel* STdate = nullptr;

    // The receipt of what the screen shows now.
    RegisterReceipt receipt() const;

protected:
    void focusProduct() override;

private:
    // A booking whose outcome was unknown, settled by the next one.
    QVector<SlipStore::Written> unsettledBooking_;
    void CreateControls();
    void calcPrice() override;
    void nextCRforIncomeCat(int n);
    bool EFprod_keyDown(const QString& key);
    bool EFincome_keyDown(int n, const QString& key);
    void PBregist_Action();
    void PBprintRecipt_Action();
    void PBresetSubDisplay_Action();
    void PBexecCalc_Action();
    void discard();
    std::array<QString, 4> tenderTexts() const;
    const DMSTdefParm& settings() const;

    RegisterReceiptPrinter printer_;
    RegisterTenderRules::Figures figures_;
};
