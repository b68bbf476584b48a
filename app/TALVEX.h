#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/SlipWindowRegistry.h"
#include "data/DruntimeDefUnique.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprintTEMP.h"
#include "data/MSTprod.h"
#include "data/MSTversion.h"
#if TALVEX_SRY
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#endif

class LedgerJobs;
class SlipWindow;
class WmainMenu;
class WsubDisplayPOS;

// The application object: one per run, reached everywhere through App(). It holds
// what the whole program shares while one company is open: the shared table
// objects, this workstation's defaults for the company, one slot per window that
// exists at most once, the registry of open slip windows and the count of open
// editor windows. Its open handler runs the start-up road (settings folder, the
// workstation's address, the company choice, the main window); the company switch
// runs the road again from the company choice.
//
// Table objects and the defaults record are created by the main window's start-up
// and replaced at every company switch; their constructors do not touch the
// database. Window slots read as empty once their window is destroyed; a window
// that is only hidden (closed but kept) counts as not open. Everything here runs
// on the user-interface thread.
class TALVEX : public QObject {
    Q_OBJECT

public:
    TALVEX();
    ~TALVEX() override;

    // ---- Operations ----
    // The start-up road; ends the program when the settings folder is unusable or no
    // company is chosen.
    void Event_Open();
    // Has a company chosen (without the window when autoSelect and the list holds one
    // company) and starts the main window for it; no choice ends the program.
    void mainLoop(bool autoSelect);
    // True when a watched window is open (it is brought to the front) or an editor
    // window is counted (a beep); false when nothing is open.
    virtual bool WindowChecks();
    virtual void WINdenpyoOpen(int kind, int slipCode);
    virtual void WINdenpyoClose(int kind, int registryIndex);
    virtual bool WINdenpyoCheckOpened(int kind, int slipCode);
    // The remark as a print shows it under the settings row's memo rule; may be empty.
    virtual QString makeMemoString(const QString& memo);
    static QString makeMemoString(const QString& memo, bool FLGmemoPrint);
    // Opens (when missing), sizes and places the register's customer display; does
    // nothing with fewer than two screens.
    virtual void WINopenSubDisplay(bool atMainScreen);

    // ---- Shell services ----
    // The company switch of the main window: refused while WindowChecks finds a window;
    // otherwise the main window is closed (it may refuse too) without ending the
    // program, and the company choice runs again once it has closed.
    void switchCompany();
    // Quits in order: every other window is asked to close (each may refuse, slips
    // ask to save), then the main window (settings file written, jobs stopped,
    // database closed); the program ends only when all of them closed. A quit that
    // the platform asks for (its application menu) takes the same way.
    void quitInOrder();
    // The main window's start-up: new table objects, registry and editor count reset.
    void createTableObjects();
    void resetWindowRegistry();
    SlipWindowRegistry& slipWindows() { return *registry_; }
    // The background ledger passes, as other windows ask them to catch up: the main
    // window from its start until it is destroyed; none otherwise. Whoever registers
    // another keeps it alive while it is registered.
    LedgerJobs* ledgerJobs() const { return ledgerJobs_; }
    void setLedgerJobs(LedgerJobs* jobs) { ledgerJobs_ = jobs; }
    // The slip windows of each kind register how they are made.
    void registerSlipWindow(int kind, SlipWindowRegistry::Factory factory);
    // Registry contents by kind (see SlipWindowRegistry).
    int WINdenpyoCount(int kind) const { return registry_->count(kind); }
    SlipWindow* WINdenpyo(int kind, int index) const { return registry_->window(kind, index); }
    int WINdenpyoU_CODE(int kind, int index) const { return registry_->code(kind, index); }

    // ---- Per-machine defaults and table objects ----
    std::unique_ptr<::DruntimeDefUnique> DruntimeDefUnique;
    std::unique_ptr<::MSTdefParam> MSTdefParam;
    std::unique_ptr<::MSTshiten> MSTshiten;
    std::unique_ptr<::MSTunit> MSTunit;
    std::unique_ptr<::MSTcatMoney> MSTcatMoney;
    std::unique_ptr<::MSTtax> MSTtax;
    std::unique_ptr<::MSTcatProd> MSTcatProd;
    std::unique_ptr<::MSTstaff> MSTstaff;
    std::unique_ptr<::MSTprod> MSTprod;
    std::unique_ptr<::MSTcust> MSTcust;
    std::unique_ptr<::MSTprice> MSTprice;
    std::unique_ptr<::MSThead> MSThead;
    std::unique_ptr<::MSTmeisai> MSTmeisai;
    std::unique_ptr<::MSTversion> MSTversion;
    std::unique_ptr<::MSTmotoK> MSTmotoK;
    std::unique_ptr<::MSTmotoP> MSTmotoP;
    std::unique_ptr<::MSTmotoPfirst> MSTmotoPfirst;
    std::unique_ptr<::MSTprinterList> MSTprinterList;
    std::unique_ptr<::MSTprintTEMP> MSTprintTEMP;
#if TALVEX_SRY
    std::unique_ptr<::MSTsryCondition> MSTsryCondition;
    std::unique_ptr<::MSTsryProcessName> MSTsryProcessName;
    std::unique_ptr<::MSTsryPrice> MSTsryPrice;
    std::unique_ptr<::MSTsryPriceMEISAI> MSTsryPriceMEISAI;
    std::unique_ptr<::MSTsryPriceMEISAIreal> MSTsryPriceMEISAIreal;
#endif

    // ---- Window slots ----
    QPointer<WmainMenu> WINmainMenu;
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
    QPointer<QWidget> WINposMode;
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
    QPointer<WsubDisplayPOS> WINsubDisplayPOS;
    QPointer<QWidget> WINposModeTOVRIK;

    // Open editor windows (customer and product editors, one counterpart's ledger, one
    // product's stock ledger): each adds 1 when it starts and subtracts 1 when it closes.
    int WINcounter = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WindowChecksSRY();

    bool quittingInOrder_ = false;
    LedgerJobs* ledgerJobs_ = nullptr;

    SlipWindowRegistry* registry_;
};

// The application object of this run.
TALVEX& App();
