#pragma once

#include <functional>

#include "slips/SellingSlipWindow.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QUBRAprintSession;
class EFdate;
class PMstaff;
class PMpaperTypeUS;
class PMtaxCalc;
class PMtaxRaising;

// The sales slip window: the selling slip window configured for sales (SlipKind::Sale).
// The header on the tab "伝票情報", the line editor and the list of lines on "明細編集",
// the earlier lines on "明細参照", the layout choice on "印刷処理" and the one-off
// address and estimate terms on "諸口/見積". The database is written only by the price
// store of Shift+Return on the unit price (at once, as the user asks) and by saving.
class Wuriage : public SellingSlipWindow {
    Q_OBJECT

public:
    Wuriage();
    ~Wuriage() override;

    // Registers this window as the maker of sales slip windows.
    static void registerWindowKind();

    // ---- The bill-to customer's tax terms, read when it is chosen ----
    int custTaxCalc = 0;
    int custTaxRising = 0;

    // ---- Printing (WuriagePrint.cpp) ----
    bool execPrintOnePiece(bool invoiceFlag, bool originalFlag, bool estimateFlag);
    bool execPrintA4twoPiece(int layoutKind);
    bool execPrintB5YOKO_NOUHINSEIKYU(QUBRAprintSession* session = nullptr);
    bool execPrintB5YOKO_JYURYOU(QUBRAprintSession* session = nullptr);
    bool execPrintGB480();
    // Runs the print routines of a delivery-slip layout code; true when the print counts.
    bool execPrintLayout(int code);

    // ---- Order transfer ----
    // The order-line picker: the target slip kind in, the picked line codes ("12,15") out,
    // empty when nothing is to be transferred. Tests answer it here.
    static std::function<QString(int)> orderLinePicker;
    void PBtenki_Action();

    SLIP_CONTROL(EFdate, EFdate1)
    SLIP_CONTROL(EFdate, EFdate2)
    SLIP_CONTROL(EFdate, EFdate3)
    SLIP_STAFF_MEMO()
public:
    SLIP_CONTROL(EFnumDBL, EFtax)
    SLIP_CONTROL(PMtaxRaising, PMtaxRaising1)
    SLIP_CONTROL(PMtaxCalc, PMtaxCalc1)
    SLIP_CONTROL(QLabel, STtotalPrice)
    SLIP_CONTROL(QLabel, STtax)
    SLIP_CONTROL(QLabel, STtotal)
    SLIP_CONTROL(QLabel, STprofit)
    SLIP_CONTROL(PMpaperTypeUS, PMpaperType)
    SLIP_CONTROL(QLabel, STintroPaper)
    SLIP_CONTROL(QLabel, CVA5)
    SLIP_CONTROL(QLabel, CVA4)
    SLIP_CONTROL(QLabel, CVA4TP)
    SLIP_CONTROL(QLabel, CVA4TP2)
    SLIP_CONTROL(QLabel, CVB5YOKO)
    SLIP_CONTROL(QLabel, CVA42P)
    SLIP_CONTROL(QGroupBox, GB01)
    SLIP_CONTROL(QCheckBox, CBflgUniqueIP)
    SLIP_ONE_OFF_ADDRESS(CBcompany)
public:
    SLIP_CONTROL(QGroupBox, GB02)
    SLIP_CONTROL(EFstring, EFestKIGEN)
    SLIP_CONTROL(EFstring, EFestNOUKI)
    SLIP_CONTROL(EFstring, EFestPLACE)
    SLIP_CONTROL(EFstring, EFestPAYMENT)
    SLIP_CONTROL(QPushButton, PBtenki)
    SLIP_CONTROL(QLabel, CVGB480)
    SLIP_CONTROL(EFstring, EFfreeDno)
    SLIP_CONTROL(QLabel, STinfoSOUKO)
    SLIP_CONTROL(QPushButton, PBexecPrint)

protected:
    // ---- The sales configuration ----
    void setNewHeader() override;
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;
    void billToChosen(const DMSTcust* cust) override;

private:
    void buildHeader();
    void buildPrintAndAddress();
    void bindHeader();

    // ---- Handlers ----
    void PMpaperType_Changed();
    void PBexecPrint_Action();
};
