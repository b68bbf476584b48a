#pragma once

#include <functional>

#include "slips/SlipWindowBase.h"

class QCheckBox;
class QPlainTextEdit;
class EFcustS;
class EFdate;
class PMstaff;

// The purchase-order window: the slip window base configured for purchase orders
// (SlipKind::PurchaseOrder). The line editor priced from the product's cost on
// "明細編集", the supplier header on "伝票情報", the earlier lines on "明細参照", the
// one-off address on "諸口対応" and the direct-delivery address with the order's note
// on "直送先". The lines stay in the window until the save writes the slip whole; a
// slip that fails the checks is stored flagged invalid. Only saving writes the database.
class Whachu : public SlipWindowBase {
    Q_OBJECT

public:
    Whachu();
    ~Whachu() override;

    // Registers this window as the maker of purchase-order windows.
    static void registerWindowKind();

    // The order-line picker: the target slip kind in, the picked line codes ("12,15")
    // out, empty when nothing is to be transferred. Tests answer it here.
    static std::function<QString(int)> orderLinePicker;
    void PBtenki_Action();
    void PBexecPrint_Action();

    SLIP_CONTROL(EFcustS, EFcust1)
    SLIP_CONTROL(QLabel, STcust1)
    SLIP_CONTROL(EFdate, EFdate1)
    SLIP_STAFF_MEMO()
public:
    SLIP_CONTROL(QCheckBox, CBtimeOut)
    SLIP_ONE_OFF_ADDRESS(CBcompany)
    SLIP_DELIVERY_ADDRESS()
public:
    SLIP_CONTROL(QPushButton, PBtenki)
    SLIP_CONTROL(QPushButton, PBexecPrint)

protected:
    // ---- The purchase-order configuration ----
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;
    int partnerCode() const override;
    ProductEntry productEntry(const DMSTprod& product) override;

private:
    void buildHeader();
    void buildAddresses();
    void bindHeader();

    void EFcust1_changeCustU_CODE();
};
