#pragma once

#include <QPointer>
#include <Qt>
#include <QWidget>

#include <functional>

#include "lib/LedgerNotices.h"

class LedgerJobs;
class SlipWindow;
class TableObjects;

// The main window's buttons that open a window of their own and stay off while it
// is open.
enum class AppButton { custMaster, prodMaster, normalMasters, legendMasters };

// The application as the folders below app/ reach it: one per run, through App().
// It holds the shared table objects (data/TableObjects.h), one slot per window that
// exists at most once, the count of open editor windows, and the ways to open slip
// windows and to start the ledger passes. The application object implements it.
// A window that closes says so here (windowClosed); none reaches into the main
// window. Everything here runs on the user-interface thread.
class AppContext {
public:
    AppContext();
    virtual ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The table objects of the open company.
    virtual TableObjects& tables() = 0;

    // ---- Slip windows ----
    // Brings forward the window that shows the stored slip, or opens a new one
    // (0 a new slip, above 0 the stored slip, below 0 a copy of the slip -code).
    virtual void WINdenpyoOpen(int kind, int slipCode) = 0;
    // A slip window's close went ahead: its registry entry goes.
    virtual void WINdenpyoClose(int kind, int registryIndex) = 0;
    // True when the slip counts as being edited in a window of this program.
    virtual bool WINdenpyoCheckOpened(int kind, int slipCode) = 0;
    // How the windows of a slip kind are made.
    virtual void registerSlipWindow(int kind, std::function<SlipWindow*()> factory) = 0;

    // ---- Background work and the main window ----
    // The ledger passes as other windows ask them to catch up; none while no main
    // window runs them.
    virtual LedgerJobs* ledgerJobs() const = 0;
    // Notices of the ledger passes to the open windows (the ledger lists).
    LedgerNotices ledgerNotices;
    // A window opened by a main-window button has closed: the button works again.
    virtual void windowClosed(AppButton opener) = 0;

    // ---- Keyboard ----
    // The modifier keys held now, and those that came with the event being handled
    // (Shift on a click or a key); tests replace them to hold Shift.
    static std::function<Qt::KeyboardModifiers()> liveModifiers;
    static std::function<Qt::KeyboardModifiers()> eventModifiers;

    // ---- Window slots ----
    // A slot reads as empty once its window is destroyed; a window only hidden
    // (closed but kept) counts as not open.
    QPointer<QWidget> WINcustMaster;
    QPointer<QWidget> WINprodMaster;
    QPointer<QWidget> WINlistU;
    QPointer<QWidget> WINnormalMaster;
    QPointer<QWidget> WINlegendMaster;
    QPointer<QWidget> WINlistS;
    QPointer<QWidget> WINpriceU;
    QPointer<QWidget> WINpriceS;
    QPointer<QWidget> WINmotoKlistUD;
    QPointer<QWidget> WINmotoKlistSD;
    QPointer<QWidget> WINmotoKlistSM;
    QPointer<QWidget> WINmotoKlistUM;
    QPointer<QWidget> WINlistI;
    QPointer<QWidget> WINlistP;
    QPointer<QWidget> WINdemand;
    QPointer<QWidget> WINpayment;
    QPointer<QWidget> WINcalcIP;
    QPointer<QWidget> WINcalcCatProdU;
    QPointer<QWidget> WINcalcDaily;
    QPointer<QWidget> WINcalcCatProdS;
    QPointer<QWidget> WINcalcCustU;
    QPointer<QWidget> WINcalcCustS;
    QPointer<QWidget> WINsryPrice;
    QPointer<QWidget> WINmotoPlist;
    QPointer<QWidget> WINprodList;
    QPointer<QWidget> WINmotoPcount;
    QPointer<QWidget> WINposMode;
    // The register's customer display (register/WsubDisplayPOS); it closes with its register.
    QPointer<QWidget> WINsubDisplayPOS;
    QPointer<QWidget> WINcalcProdU;
    QPointer<QWidget> WINcalcStaff;
    QPointer<QWidget> WINdemand2;
    QPointer<QWidget> WINpayment2;
    QPointer<QWidget> WINprodListEditable;
    QPointer<QWidget> WINlistM;
    QPointer<QWidget> WINlistJ;
    QPointer<QWidget> WINlistH;
    QPointer<QWidget> WINcalcProdUdaily;
    QPointer<QWidget> WINpostedAccount;
    QPointer<QWidget> WINcalcJ;
    QPointer<QWidget> WINposModeTOVRIK;
    QPointer<QWidget> WINprodMasterRKTN;
    QPointer<QWidget> WINhdmrProdMasterEdit;

    // Open editor windows (customer and product editors, one counterpart's ledger, one
    // product's stock ledger): each adds 1 when it starts and subtracts 1 when it closes.
    int WINcounter = 0;
};

// The application of this run; a fatal error when there is none.
AppContext& App();
// Whether there is one (a part used alone, as in its own tests, may run without).
bool AppExists();
