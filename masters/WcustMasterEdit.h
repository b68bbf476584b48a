#pragma once

#include <QPointer>

#include <array>

#include "data/DMSTcust.h"
#include "lib/QUBRAwindow.h"
#include "masters/CustEditForm.h"

class EFdate;
class EFnumINT;
class EFstring;
class LBbeforeMeisai;
class PMstaff;
class PMmonthStep;
class PMtaxCalc;
class PMtaxRaising;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QUBRApagePlacer;

// The customer editor: one TBLcust row, or a new customer, on five tabs. It has no save
// button: closing saves (a new customer after a question, a stored one at once) through
// CustStore and shows the saved row in the open customer list. Counts itself in
// TALVEX.WINcounter from start() to its close.
class WcustMasterEdit : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WcustMasterEdit(QWidget* parent = nullptr);

    void start(int code);

    int editU_CODE = 0;
    bool loadFailed = false;  // the row was missing or doubled: closing saves nothing
    DMSTcust loaded;          // the row as loaded, opening balances included
    CustEditForm shown;       // what its controls held once loaded

    QTabWidget* TPmain = nullptr;
    EFstring* EFcustName = nullptr;
    EFstring* EFyomikana = nullptr;
    QPushButton* PBreturn = nullptr;
    PMstaff* PMstaff1 = nullptr;
    EFstring* EFaddZip1 = nullptr;
    EFstring* EFaddZip2 = nullptr;
    QCheckBox* CBcompany = nullptr;
    EFstring* EFadd1 = nullptr;
    EFstring* EFadd2 = nullptr;
    EFstring* EFadd3 = nullptr;
    EFstring* EFtel = nullptr;
    EFstring* EFfax = nullptr;
    EFstring* EFtantouYaku = nullptr;
    EFstring* EFtantouName = nullptr;
    EFstring* EFshortName = nullptr;
    EFdate* EFmemorialDay = nullptr;
    QCheckBox* CBnoDM = nullptr;
    QPlainTextEdit* EFmemo = nullptr;
    QCheckBox* CBflagURIAGE = nullptr;
    PMtaxRaising* PMuTaxRising = nullptr;
    PMtaxCalc* PMuTaxCalc = nullptr;
    EFnumINT* EFuLimitDay = nullptr;
    PMmonthStep* PMuIncomeMonth = nullptr;
    EFnumINT* EFuIncomeDay = nullptr;
    EFnumINT* EFuStartMoney1 = nullptr;
    EFnumINT* EFuStartMoney2 = nullptr;
    QCheckBox* CBnouseBill = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RBuPricePat01 = nullptr;
    QRadioButton* RBuPricePat02 = nullptr;
    QRadioButton* RBuPricePat03 = nullptr;
    EFnumINT* EFuPriceRatio = nullptr;
    QCheckBox* CBflagShiire = nullptr;
    EFnumINT* EFsLimitDay = nullptr;
    PMtaxCalc* PMsTaxCalc = nullptr;
    PMtaxRaising* PMsTaxRising = nullptr;
    PMmonthStep* PMsPayMonth = nullptr;
    EFnumINT* EFsPayDay = nullptr;
    EFnumINT* EFsStartMoney1 = nullptr;
    EFnumINT* EFsStartMoney2 = nullptr;
    LBbeforeMeisai* LBlistU = nullptr;
    LBbeforeMeisai* LBlistS = nullptr;

    // What the controls hold, and putting a form into them.
    CustEditForm form() const;
    void setForm(const CustEditForm& form);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void PBreturn_Action();
    void EFcustName_LostFocus();
    void setUpriceRatioFieald();

private:
    // The key of a new entry's save whose outcome was unknown, settled by the next save.
    qint64 unsettledKey_ = 0;
    void createControls();
    void chainKeys();
    void setInitialData();
    void EFaddZip2_lookUp();
    void resizeWindow();
    QString makeShortName(const QString& name) const;
    // A memorial day the calendar lacks is told and shown instead of being saved as none.
    bool refusesMemorialDay();
    // An opening balance past what the row holds is told, the field shown with the focus
    // and its text as typed: when the field is left and when the window would save.
    std::array<EFnumINT*, 4> balanceFields() const;  // in the order of CustStore::kBalances
    void tellBalance(EFnumINT* field);
    void balance_LostFocus(EFnumINT* field);
    bool refusesBalance();

    QUBRApagePlacer* placer_ = nullptr;
    QButtonGroup* pricePattern_ = nullptr;
    bool started_ = false;
    bool closing_ = false;
    EFnumINT* toldBalance_ = nullptr;  // told as it was left, in this turn of the event loop
};
