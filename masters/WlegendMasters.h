#pragma once

#include "data/DMSTdefParm.h"
#include "lib/QUBRAresult.h"
#include "masters/WmasterFrame.h"

class EFdate;
class EFnumINT;
class EFstring;
class LBcatMoneyMaster;
class LBnameMaster;
class LBtaxMaster;
class LBunitMaster;
class PMmonthStep;
class PMpaperTypeSEIKYU;
class PMpaperTypeUS;
class PMprodTaxRaising;
class PMshiten;
class PMstaff;
class PMtaxCalc;
class PMtaxRaising;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QUBRAfontList;

// The preferences window "環境設定": the company's settings row (print texts,
// defaults for new partners, products and slips, paper types, label sheet, print
// font, memo print mode, register preference), this workstation's working branch
// and default staff, and the lists of units, money kinds and tax rates. It loads
// everything when it opens and saves the settings when it closes, whichever way
// (LegendSettingsStore); when the save fails the window stays open with the
// user's values and says so. The three lists write their rows at once.
class WlegendMasters : public WmasterFrame {
    Q_OBJECT

public:
    explicit WlegendMasters(QWidget* parent = nullptr);

    // ---- Page 1 ----
    EFstring* EFcompName = nullptr;
    PMshiten* PMshiten1 = nullptr;
    PMstaff* PMstaff1 = nullptr;
    QPlainTextEdit* EFdenMsg = nullptr;
    PMpaperTypeSEIKYU* PMpaperTypeSEI = nullptr;
    PMpaperTypeUS* PMpaperTypeUS1 = nullptr;
    EFnumINT* EFsealX = nullptr;
    EFnumINT* EFsealY = nullptr;
    QPlainTextEdit* EFcompAdd = nullptr;
    QPlainTextEdit* EFbankName = nullptr;
    QUBRAfontList* PMfontName = nullptr;
    // ---- Page 2 ----
    QCheckBox* CBuCustCat = nullptr;
    PMtaxRaising* PMuTaxRising = nullptr;
    PMtaxCalc* PMuTaxCalc = nullptr;
    EFnumINT* EFuLimitDay = nullptr;
    PMmonthStep* PMuMonthStep = nullptr;
    EFnumINT* EFuIncomeDay = nullptr;
    QCheckBox* CBuFixPrice = nullptr;
    PMtaxCalc* PMuCalcRaise = nullptr;
    QCheckBox* CBusePOSmode = nullptr;
    PMtaxRaising* PMsTaxRising = nullptr;
    PMtaxCalc* PMsTaxCalc = nullptr;
    EFnumINT* EFsLimitDay = nullptr;
    PMmonthStep* PMsMonthStep = nullptr;
    EFnumINT* EFsPayDay = nullptr;
    PMtaxCalc* PMsCalcRaise = nullptr;
    // ---- Page 3 ----
    PMprodTaxRaising* PMpUtax = nullptr;
    PMprodTaxRaising* PMpStax = nullptr;
    QCheckBox* CBpCalc[3] = {};
    QCheckBox* CBprintDef[7] = {};
    QComboBox* PMmemoPrint = nullptr;
    // ---- Page 4 ----
    EFstring* EFunit = nullptr;
    QPushButton* PBaddUnit = nullptr;
    LBunitMaster* LBunit = nullptr;
    EFstring* EFcatMoney = nullptr;
    QPushButton* PBaddCatMoney = nullptr;
    LBcatMoneyMaster* LBcatMoney = nullptr;
    EFdate* EFtaxDate = nullptr;
    EFstring* EFtaxRate = nullptr;
    QPushButton* PBaddTax = nullptr;
    LBtaxMaster* LBtax = nullptr;

    void PBaddUnit_Action();
    void PBaddCatMoney_Action();
    void PBaddTax_Action();

protected:
    void Event_Open();
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCompanyPage();
    void buildPartnerPage();
    void buildProductPage();
    void buildMasterPage();
    void showSettings(const DMSTdefParm& s);
    DMSTdefParm editedSettings() const;
    // A failure has been told to the user.
    QUBRAresult saveCurrentData();
    void taxEntryChanged();
    // After the add of the name in the field to a named master: its list read again.
    void nameAdded(const QUBRAresult& r, EFstring* field, LBnameMaster* list);

    bool fontChosen_ = false;
};
