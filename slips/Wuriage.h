#pragma once

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

#include "app/SlipWindow.h"
#include "lib/QUBRAwindow.h"
#include "slips/LBbeforeMeisai.h"
#include "slips/UriageStore.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class EFcustU;
class EFdate;
class EFjyuchu;
class EFnumDBL;
class EFprod;
class EFstring;
class LBmeisaiU;
class QUBRAlistBox;
class QUBRAjobRunner;
class PMstaff;
class PMunit;
class PMuriageChoice;

// Declares one control of the window: the accessor named as the control, and its slot.
#define WURIAGE_CONTROL(Type, name) \
public:                             \
    Type* name() const {            \
        return name##_;             \
    }                               \
                                    \
private:                            \
    Type* name##_ = nullptr;

// The window of one sales slip (kind 4): the header on the tab "伝票情報", the entry
// of one line and the list of lines on "明細編集", the earlier lines on "明細参照",
// the layout choice on "印刷処理" and the one-off address and estimate terms on
// "諸口/見積". The slip lives in the controls; the database is written only by the
// price store of Shift+Return on the unit price (at once, as the user asks) and by
// saving. Rules that need no window live in UriageRules. Dialogs go through the seam.
class Wuriage : public QUBRAwindow, public SlipWindow {
    Q_OBJECT

public:
    Wuriage();
    ~Wuriage() override;

    // Registers this window as the maker of sales slip windows (kind 4).
    static void registerWindowKind();

    // ---- SlipWindow ----
    QWidget* asWidget() override { return this; }
    void start(int slipCode, int registryIndex) override;
    int currentSlipCode() const override { return editU_CODE; }

    // ---- State, read by tests and the neighbouring slip code ----
    int editU_CODE = 0;
    int custUpricePat = 0;
    int editMeisaiRow = -1;
    int sryEditMeisaiU_CODE = 0;
    double custUpriceRatio = 0;
    int custTaxCalc = 0;
    int custTaxRising = 0;
    bool FLGdataChanged = false;
    QDateTime DATEbkupDate1;

    // Where a control sits, in the window's content coordinates, whatever its parent.
    QRect placeOf(const QWidget* control) const;
    // The rectangle the layout gives a control (content coordinates).
    static QRect laidOut(const QWidget* control);

    // ---- Computations (also run by the handlers) ----
    void calcTotalPrice();
    void calcProdPrice();
    void changeGenkaColor();
    void addMeisai();
    // 0 declined, -1 back to editing or a check failed, 1 written.
    int saveData();
    void resizeWindow();

    // ---- Printing (WuriagePrint.cpp) ----
    bool execPrintOnePiece(bool invoiceFlag, bool originalFlag, bool estimateFlag);
    bool execPrintA4twoPiece(int layoutKind);
    bool execPrintA4threePiece();
    bool execPrintA4threePiece2();
    bool execPrintB5YOKO_NOUHINSEIKYU();
    bool execPrintB5YOKO_JYURYOU();
    bool execPrintGB480();
    // Runs the print routines of a delivery-slip layout code; true when the print counts.
    bool execPrintLayout(int code);

    // ---- Handlers that act as their buttons do ----
    void PBdeldata_Action();
    void PBdupData_Action();
    void PBreturn_Action();
    bool _CloseWindow_Action();

    WURIAGE_CONTROL(QTabWidget, TPmain)
    WURIAGE_CONTROL(EFprod, EFm_prod)
    WURIAGE_CONTROL(EFnumDBL, EFm_tanka)
    WURIAGE_CONTROL(EFnumDBL, EFm_count)
    WURIAGE_CONTROL(EFnumDBL, EFm_genka)
    WURIAGE_CONTROL(PMunit, PMm_unit)
    WURIAGE_CONTROL(EFnumDBL, EFm_totalPrice)
    WURIAGE_CONTROL(EFstring, EFm_memo)
    WURIAGE_CONTROL(LBmeisaiU, LBmeisai)
    WURIAGE_CONTROL(EFcustU, EFcust1)
    WURIAGE_CONTROL(EFcustU, EFcust2)
    WURIAGE_CONTROL(EFdate, EFdate1)
    WURIAGE_CONTROL(EFdate, EFdate2)
    WURIAGE_CONTROL(EFdate, EFdate3)
    WURIAGE_CONTROL(PMstaff, PMstaff1)
    WURIAGE_CONTROL(PMstaff, PMstaff2)
    WURIAGE_CONTROL(PMstaff, PMstaff3)
    WURIAGE_CONTROL(EFnumDBL, EFtax)
    WURIAGE_CONTROL(PMuriageChoice, PMtaxRaising1)
    WURIAGE_CONTROL(PMuriageChoice, PMtaxCalc1)
    WURIAGE_CONTROL(EFstring, EFkenmei)
    WURIAGE_CONTROL(QPlainTextEdit, EFmemo)
    WURIAGE_CONTROL(QLabel, STm_prodName)
    WURIAGE_CONTROL(EFstring, EFsearchWord)
    WURIAGE_CONTROL(LBbeforeMeisai, LBrireki)
    WURIAGE_CONTROL(QLabel, STtotalPrice)
    WURIAGE_CONTROL(QLabel, STtax)
    WURIAGE_CONTROL(QLabel, STcust1)
    WURIAGE_CONTROL(QLabel, STcust2)
    WURIAGE_CONTROL(QLabel, STdispMode)
    WURIAGE_CONTROL(QLabel, STprodPriceX)
    WURIAGE_CONTROL(QLabel, STtaxX)
    WURIAGE_CONTROL(QLabel, STtotalPriceX)
    WURIAGE_CONTROL(QLabel, STprofitX)
    WURIAGE_CONTROL(QFrame, SP01)
    WURIAGE_CONTROL(QPushButton, PBsearch)
    WURIAGE_CONTROL(QPushButton, PBcopyMEISAI)
    WURIAGE_CONTROL(QLabel, STtotal)
    WURIAGE_CONTROL(QLabel, STprofit)
    WURIAGE_CONTROL(PMuriageChoice, PMpaperType)
    WURIAGE_CONTROL(QLabel, STintroPaper)
    WURIAGE_CONTROL(QLabel, CVA5)
    WURIAGE_CONTROL(QLabel, CVA4)
    WURIAGE_CONTROL(QLabel, CVA4TP)
    WURIAGE_CONTROL(QLabel, CVA4TP2)
    WURIAGE_CONTROL(QLabel, CVB5YOKO)
    WURIAGE_CONTROL(QLabel, CVA42P)
    WURIAGE_CONTROL(QGroupBox, GB01)
    WURIAGE_CONTROL(QCheckBox, CBflgUniqueIP)
    WURIAGE_CONTROL(QCheckBox, CBflgUniqueAdd)
    WURIAGE_CONTROL(EFstring, EFaddZip1)
    WURIAGE_CONTROL(EFstring, EFaddZip2)
    WURIAGE_CONTROL(QCheckBox, CBcompany)
    WURIAGE_CONTROL(EFstring, EFadd1)
    WURIAGE_CONTROL(EFstring, EFadd2)
    WURIAGE_CONTROL(EFstring, EFadd3)
    WURIAGE_CONTROL(EFstring, EFtel)
    WURIAGE_CONTROL(EFstring, EFfax)
    WURIAGE_CONTROL(QGroupBox, GB02)
    WURIAGE_CONTROL(EFstring, EFestKIGEN)
    WURIAGE_CONTROL(EFstring, EFestNOUKI)
    WURIAGE_CONTROL(EFstring, EFestPLACE)
    WURIAGE_CONTROL(EFstring, EFestPAYMENT)
    WURIAGE_CONTROL(QPushButton, PBtenki)
    WURIAGE_CONTROL(QPushButton, PBdeldata)
    WURIAGE_CONTROL(QPushButton, PBdupData)
    WURIAGE_CONTROL(PMuriageChoice, PMm_prodTaxRaise)
    WURIAGE_CONTROL(EFjyuchu, EFm_jyuchu)
    WURIAGE_CONTROL(QProgressBar, PWlookMEISAI)
    WURIAGE_CONTROL(QLabel, CVGB480)
    WURIAGE_CONTROL(EFstring, EFfreeDno)
    WURIAGE_CONTROL(QLabel, STinfoSOUKO)
    WURIAGE_CONTROL(QLabel, RoundRectangle1)
    WURIAGE_CONTROL(QLabel, titleText)
    WURIAGE_CONTROL(QPushButton, PBreturn)
    WURIAGE_CONTROL(QLabel, STcustName)
    WURIAGE_CONTROL(QLabel, STdate)
    WURIAGE_CONTROL(QLabel, STdNo)
    WURIAGE_CONTROL(QPushButton, PBexecPrint)
    WURIAGE_CONTROL(QLabel, STinfoPriceRatio)
    WURIAGE_CONTROL(QTimer, TIMERfadeoutPriceRatio)

public:
    // Calls of resizeWindow since the window opened (resizing, zoom, minimise).
    int resizeCount() const { return resizeCount_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Building ----
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void _CreateControls4();
    void bindEvents();
    void Event_Open();
    // Places a control at its laid-out rectangle given in content coordinates.
    template <class T>
    T* make(T* control, const char* name, QWidget* parent, int left, int top, int width, int height);
    QLabel* label(const char* name, QWidget* parent, int left, int top, int width, int height,
                  const QString& text, Qt::Alignment align = Qt::AlignLeft, int size = 12);
    void placeChildren(QWidget* parent);
    void setInitialData();
    // Reads the stored slip |editU_CODE| into the window; false when it is gone (the
    // window has then closed itself).
    bool readSlip();
    UriageStore::Header headerFromWindow() const;
    QVector<UriageStore::Line> linesFromList() const;
    bool Event_CancelClose();

    // ---- Handlers ----
    void TPmain_Change();
    void EFm_prod_changeProdU_CODE();
    bool EFm_prod_keyDown(const QString& key);
    void EFm_prod_GotFocus();
    bool EFm_tanka_keyDown(const QString& key);
    void EFm_tanka_LostFocus();
    void EFm_tanka_GotFocus();
    bool EFm_count_keyDown(const QString& key);
    bool EFm_genka_keyDown(const QString& key);
    void numberDisplay(EFnumDBL* field);
    bool EFm_memo_keyDown(const QString& key);
    void LBmeisai_Change();
    void LBmeisai_DoubleClick();
    bool LBmeisai_KeyDown(const QString& key);
    bool LBmeisai_CellClick(int row, int column, int x, int y);
    void LBmeisai_CellTextChange(int row, int column);
    void EFcust1_changeCustU_CODE();
    bool EFcust1_keyDown(const QString& key);
    void EFcust1_LostFocus();
    void EFcust2_changeCustU_CODE();
    bool EFcust2_keyDown(const QString& key);
    void EFdate1_textChange();
    bool EFdate1_KeyDown(const QString& key);
    void EFdate1_LostFocus();
    void EFdate2_textChange();
    bool EFdate2_keyDown(const QString& key);
    bool EFdate3_keyDown(const QString& key);
    void PMstaff1_Change();
    bool EFtax_keyDown(const QString& key);
    void EFtax_LostFocus();
    void PMtaxRaising1_Change();
    void PMtaxCalc1_Change();
    bool EFkenmei_keyDown(const QString& key);
    bool EFmemo_keyDown(const QString& key);
    void PMpaperType_Changed();
    bool EFaddZip2_KeyDown(const QString& key);
    void PBexecPrint_Action();
    void TIMERfadeoutPriceRatio_Action();
    void storePrice();
    void openLine();
    void markChanged() { FLGdataChanged = true; }

    // The customer's terms for the dates: one record of the bill-to customer, if any.
    bool billToTerms(int& closingDay, int& monthOffset, int& collectionDay) const;
    void applyTaxRateForSalesDate();

    int resizeCount_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    QPointer<QWidget> tabPage_[5];

    // ---- Order transfer and the earlier lines ----
public:
    // The keyboard's modifiers at the moment a handler or the loader asks; tests hold Shift here.
    static std::function<Qt::KeyboardModifiers()> modifierState;
    // The order-line picker: the target slip kind in, the picked line codes ("12,15") out,
    // empty when nothing is to be transferred. Tests answer it here.
    static std::function<QString(int)> orderLinePicker;

    void PBtenki_Action();
    void PBsearch_Action();
    void PBcopyMEISAI_Action();
    // True from the start of a history load until its rows are shown or dropped.
    bool historyLoading() const { return historyBusy_; }
    QUBRAjobRunner* ThreadLoadLookMEISAI() const { return ThreadLoadLookMEISAI_; }

private:
    void bindTransferAndHistory();
    // Appends a copy of one order line; false when the line does not exist.
    bool transferOrderLine(int meisaiU_CODE);
    bool EFsearchWord_keyDown(const QString& key);
    void ThreadLoadLookMEISAI_Run();
    void ThreadLoadLookMEISAI_Finished(bool ok);
    void LBrireki_Change();
    void LBrireki_DoubleClick();
    // The customer's earlier lines, read at once on this thread; a load under way is superseded.
    void reloadHistoryForCustomer();
    // Stops a load under way and waits for its worker; its result is dropped.
    void stopHistoryLoad();
    void holdCloseForHistory(bool held);

    QUBRAjobRunner* ThreadLoadLookMEISAI_ = nullptr;
    // Every request takes the next generation; a result is shown only while its
    // generation is the newest, so an overtaken load never reaches the list.
    int historyGeneration_ = 0;
    int historyRunningGeneration_ = 0;
    bool historyBusy_ = false;
    bool historyAgain_ = false;
    bool closeBoxHeld_ = false;
    struct HistoryQuery {
        int cust = 0;
        QString word;
        bool allCustomers = false;
        int excludeSlip = 0;
    };
    HistoryQuery historyQuery_;
    std::shared_ptr<QUBRArecordSet> historyResult_;
};
