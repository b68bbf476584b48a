#pragma once

#include <QPointer>

#include <array>
#include <memory>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAwindow.h"
#include "statements/StatementPrinter.h"

class EFcustBase;
class EFnumINT;
class EFyearMonth;
class LBdemandPaymentCUSTlist;
class LedgerChangeWatch;
class LedgerHoldWatch;
class LBmeisaiUS;
class QLabel;
class QPushButton;
class QTabWidget;

// The statement window in its four modes: 請求書 (customers by closing day), 得意先元帳
// (customers by calendar month), 仕入台帳 and 仕入元帳 (suppliers likewise). Page
// "画面表示" shows one counterpart's seven figures and slip lines of the month and opens
// a line's slip; page "まとめ印刷" lists every counterpart of the side with its balance
// for ticking and batch printing. The lines, the check list, the figures and the print
// commands live in their own classes; the window gathers the input and shows them.
class WseikyuShiharai : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WseikyuShiharai(QWidget* parent = nullptr);
    ~WseikyuShiharai() override;

    // The window of the mode in its slot of the application object, created and started
    // when the slot holds none, otherwise brought forward unchanged.
    static WseikyuShiharai* open(bool salesSide, bool closingDayBasis);
    static QPointer<QWidget>& slotOf(MotoKgroup mode);

    void start(bool salesSide, bool closingDayBasis);

    bool FLGus = true;  // sales side
    bool FLGdm = true;  // closing-day basis
    StatementPrintFlags flags;
    StatementPrinter* printer() const { return printerSetupObj_.get(); }
    int targetYM() const;

    QTabWidget* TPmain;
    LBmeisaiUS* LBlist;
    EFcustBase* EFcust;
    QPushButton* PBprintAlone;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* STdata01;
    QLabel* ST01;
    QLabel* STdata02;
    QLabel* StaticText8;
    QLabel* STdata03;
    QLabel* ST02;
    QLabel* STdata04;
    QLabel* StaticText12;
    QLabel* STdata05;
    QLabel* StaticText14;
    QLabel* STdata07;
    QLabel* StaticText16;
    QLabel* STdata06;
    LBdemandPaymentCUSTlist* LBlistCust;
    QLabel* StaticText17;
    EFnumINT* EFlimitDay;
    QPushButton* PBsetCheck;
    QLabel* STprintNumberInfo;
    QPushButton* PBprintAll;
    QPushButton* PBremoveCheck;
    QLabel* STtotalPrice;
    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    QPushButton* PBreturn;
    QLabel* STtitleText;

    LedgerHoldWatch* holdWatch() const { return watch_; }

    // ---- Handlers ----
    bool LBlist_KeyDown(const QString& key);
    void LBlist_DoubleClick();
    void EFcust_KeyDown(const QString& key);
    void EFcust_changeCustU_CODE();
    void PBprintAlone_Action();
    void LBlistCust_CellAction(int row, int column);
    void LBlistCust_DoubleClick();
    void LBlistCust_loadDone();
    void EFlimitDay_Open();
    bool EFlimitDay_keyDown(const QString& key);
    void EFlimitDay_textChange();
    void PBsetCheck_Action();
    void PBprintAll_Action();
    void PBremoveCheck_Action();
    bool EFmonth_keyDown(const QString& key);

    // A re-read the user did not ask for (another workstation's change, a rebuild done) keeps
    // what they made of both lists: ticks, selection, scroll and sort.
    void refreshData(bool keepChoices = false);
    void DispPrintNumbers();

private:
    void stepped();
    // Ledgers of `codes` marked elsewhere: their balances in the list, the list's total and,
    // for the counterpart chosen, its figures shown as not final (its print refused) until
    // their rebuild is read; nothing is read now.
    void showMarked(const QList<qint32>& codes);
    // The counterpart's figures, in the order StatementFigures gives them.
    std::array<QLabel*, 7> figureLabels() const;
    // The slip check of a printer found a slip to mend: the window closes, and goes once
    // the running command has returned.
    void closeForSlip();

    EFyearMonth* months_ = nullptr;
    std::unique_ptr<StatementPrinter> printerSetupObj_;
    bool closingForSlip_ = false;
    int refreshes_ = 0;
    bool figuresPending_ = false;  // the counterpart's ledger was still marked at the last refresh
    int shownYM_ = 0;              // the month the figures shown are of
    LedgerHoldWatch* watch_ = nullptr;
    LedgerChangeWatch* changes_ = nullptr;
};
