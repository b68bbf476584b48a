#pragma once

#include <functional>

#include "slips/SellingSlipWindow.h"

class QCheckBox;
class QPlainTextEdit;
class EFdate;
class PMstaff;

// The order-received window: the selling slip window configured for orders received
// (SlipKind::Order). The line editor with cost on "明細編集", the header with the
// order's terms on "伝票情報", the earlier lines on "明細参照" and the one-off address
// handed on to the sale on "諸口対応". The lines stay in the window until the save
// writes the slip whole; a slip that fails the checks is stored flagged invalid. The
// database is written only by Shift+Return on the unit price and by saving.
class Wjyuchu : public SellingSlipWindow {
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

    SLIP_CONTROL(EFdate, EFdate1)
    SLIP_CONTROL(PMstaff, PMstaff1)
    SLIP_CONTROL(PMstaff, PMstaff2)
    SLIP_CONTROL(PMstaff, PMstaff3)
    SLIP_CONTROL(EFstring, EFkenmei)
    SLIP_CONTROL(QPlainTextEdit, EFmemo)
    SLIP_CONTROL(EFstring, EFestKIGEN)
    SLIP_CONTROL(EFstring, EFestNOUKI)
    SLIP_CONTROL(EFstring, EFestPLACE)
    SLIP_CONTROL(EFstring, EFestPAYMENT)
    SLIP_CONTROL(QCheckBox, CBtimeOut)
    SLIP_CONTROL(EFstring, EFaddZip1)
    SLIP_CONTROL(EFstring, EFaddZip2)
    SLIP_CONTROL(QCheckBox, CBcompany)
    SLIP_CONTROL(EFstring, EFadd1)
    SLIP_CONTROL(EFstring, EFadd2)
    SLIP_CONTROL(EFstring, EFadd3)
    SLIP_CONTROL(EFstring, EFtel)
    SLIP_CONTROL(EFstring, EFfax)
    SLIP_CONTROL(QPushButton, PBtenki)
    SLIP_CONTROL(QPushButton, PBexecPrint)

protected:
    // ---- The order configuration ----
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;
    void billToChosen(const DMSTcust* cust) override;

private:
    void buildHeader();
    void buildAddress();
    void bindHeader();
};
