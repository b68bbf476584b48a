#pragma once

#include <functional>

#include "slips/SlipWindowBase.h"

class QPlainTextEdit;
class EFcustS;
class EFdate;
class PMstaff;
class PMtaxCalc;
class PMtaxRaising;

// The purchase slip window: the slip window base configured for purchases
// (SlipKind::Purchase). The header on "伝票情報", the line editor without a cost field
// on "明細編集", the earlier lines on "明細参照", and an empty "印刷処理". A new slip's
// lines live in the window until the save writes the slip whole, so no line waits in
// the database under a temporary code; a slip that fails the checks is stored flagged
// invalid. The database is written only by Shift+Return on the unit price (the
// product's purchase price) and by saving.
class Wshiire : public SlipWindowBase {
    Q_OBJECT

public:
    Wshiire();
    ~Wshiire() override;

    // Registers this window as the maker of purchase slip windows.
    static void registerWindowKind();

    // The purchase-order line picker: the target slip kind in, the picked line codes
    // ("12,15") out, empty when nothing is to be transferred. Tests answer it here.
    static std::function<QString(int)> purchaseOrderLinePicker;
    void PBtenki_Action();

    SLIP_CONTROL(EFcustS, EFcust1)
    SLIP_CONTROL(EFdate, EFdate1)
    SLIP_CONTROL(EFdate, EFdate2)
    SLIP_CONTROL(EFdate, EFdate3)
    SLIP_STAFF_MEMO()
public:
    SLIP_CONTROL(EFnumDBL, EFtax)
    SLIP_CONTROL(PMtaxRaising, PMtaxRaising1)
    SLIP_CONTROL(PMtaxCalc, PMtaxCalc1)
    SLIP_CONTROL(QLabel, STcust1)
    SLIP_CONTROL(QLabel, STinfoSOUKO)
    SLIP_CONTROL(QLabel, STtotalPrice)
    SLIP_CONTROL(QLabel, STtax)
    SLIP_CONTROL(QLabel, STtotal)
    SLIP_CONTROL(QPushButton, PBtenki)

protected:
    // ---- The purchase configuration ----
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;
    int partnerCode() const override;
    ProductEntry productEntry(const DMSTprod& product) override;
    bool storeUnitPrice() override;

private:
    void buildHeader();
    void bindHeader();

    void EFcust1_changeCustU_CODE();
};
