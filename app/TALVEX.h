#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "slips/SlipWindowRegistry.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"

class LedgerJobs;
class SlipWindow;
class WmainMenu;

// The application object: one per run, reached by app/ through AppObject() and by the
// folders below through App() (the context it implements). It holds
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
class TALVEX : public QObject, public AppContext, public TableObjects {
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
    // True when a watched window, or any other window of the company, is open (it is brought
    // to the front) or an editor window is counted (a beep); false when nothing is open.
    virtual bool WindowChecks();
    // A window of the open company that is open, besides the main window, its boxes and what
    // closes with it; null when none is.
    QWidget* openCompanyWindow() const;
    void WINdenpyoOpen(int kind, int slipCode) override;
    void WINdenpyoClose(int kind, int registryIndex) override;
    bool WINdenpyoCheckOpened(int kind, int slipCode) override;
    // The remark as a print shows it under the settings row's memo rule; may be empty.
    virtual QString makeMemoString(const QString& memo);
    static QString makeMemoString(const QString& memo, bool FLGmemoPrint);
    TableObjects& tables() override { return *this; }
    void windowClosed(AppButton opener) override;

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
    // A press or close the window's wait would refuse: true when it asks for 切替, 終了 or the main
    // window's close and is taken (carried out once the wait is over, the wait's statement ended
    // with it) or one is under way already; false where it is refused as before (切替 while
    // another window of the company is open, anything else).
    bool closeAskedInAWait(QObject* receiver, QEvent* event);
    // The main window's start-up: new table objects (createTableObjects), registry and
    // editor count reset.
    void resetWindowRegistry();
    SlipWindowRegistry& slipWindows() { return *registry_; }
    // The background ledger passes, as other windows ask them to catch up: the main
    // window from its start until it is destroyed; none otherwise. Whoever registers
    // another keeps it alive while it is registered.
    LedgerJobs* ledgerJobs() const override { return ledgerJobs_; }
    void setLedgerJobs(LedgerJobs* jobs) { ledgerJobs_ = jobs; }
    // The slip windows of each kind register how they are made.
    void registerSlipWindow(int kind, SlipWindowRegistry::Factory factory) override;
    // Registry contents by kind (see SlipWindowRegistry).
    int WINdenpyoCount(int kind) const { return registry_->count(kind); }
    SlipWindow* WINdenpyo(int kind, int index) const { return registry_->window(kind, index); }
    int WINdenpyoU_CODE(int kind, int index) const { return registry_->code(kind, index); }

    // ---- Window slots of app/ (the others are on the context) ----
    QPointer<WmainMenu> WINmainMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool quittingInOrder_ = false;
    // A close taken during a wait, carried out once the wait is over.
    bool closeTaken_ = false;
    // A switch under way, from the main window's close until the selection is answered.
    bool switching_ = false;
    LedgerJobs* ledgerJobs_ = nullptr;

    SlipWindowRegistry* registry_;
};

// The application object of this run.
TALVEX& AppObject();
