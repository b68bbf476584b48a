#pragma once

#include <QVector>

#include "lib/QUBRAwindow.h"

class LedgerHoldWatch;
class EFnumINT;
class EFyearMonth;
class EFprod;
class LBheadingSort;
class PMshiten;
class QLabel;
class QPushButton;
class QTabWidget;
class QUBRAlistBox;

// 商品台帳: one product's stock ledger for a month and branch (the five figures and the
// month's movement lines, a double-click opening a line's slip), and on the second tab
// every product with a check box for printing the ticked products' ledgers in one run.
// The window only reads; what it shows is read by ProdLedgerPage's parts.
class WprodList : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WprodList(QWidget* parent = nullptr);

    // The open window brought forward, or a new one opened in the application's slot.
    static WprodList* open();

    // Figures, movement lines and the print button for the product, month and branch shown.
    // A re-read the user did not ask for (another workstation's change, a rebuild done)
    // keeps the movement list's selection and scroll.
    void refreshData(bool keepChoices = false);
    // The month key of the year and month fields (year * 100 + month; no number reads 0).
    int targetYM() const;
    // The ticked products' codes in the list's present order.
    QVector<qint32> tickedProducts() const;
    LedgerHoldWatch* holdWatch() const { return watch_; }

    QLabel* STtitleText;
    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    QPushButton* PBreturn;
    PMshiten* PMshiten1;
    QTabWidget* TPmain;
    EFprod* EFprod1;
    QPushButton* PBprintAlone;
    QLabel* STdata[5];
    QUBRAlistBox* LBlist;
    QPushButton* PBsetCheck;
    QPushButton* PBremoveCheck;
    QLabel* STprintNumberInfo;
    QPushButton* PBprintAll;
    QUBRAlistBox* LBlistProd;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    // The month's figures shown as not final, their print refused (nothing read).
    void showNotFinal();
    void DispPrintNumbers();
    void setAllChecks(bool on);
    void LBlist_DoubleClick();
    void LBlistProd_DoubleClick();
    void PBprintAll_Action();
    void PBprintAlone_Action();

    EFyearMonth* months_ = nullptr;
    LBheadingSort* sort_ = nullptr;
    bool opened_ = false;
    bool bulkChecks_ = false;
    LedgerHoldWatch* watch_ = nullptr;
};
