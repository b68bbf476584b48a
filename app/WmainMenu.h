#pragma once

#include <QPointer>

#include <functional>

#include "editions/EditionMenu.h"
#include "ledger/LedgerPassLog.h"
#include "lib/LedgerJobs.h"
#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QUBRAjobRunner;

// The main window: three tabs of buttons from which every other window opens, the
// owner of the start-up sequence that runs each time a company has been chosen,
// and of the timer that drives the background ledger recalculation.
//
// The start-up sequence (mainLoop) reads the company settings file, makes the
// shared table objects, opens the company database, has the schema checked,
// created or migrated, loads the settings row and raises the ready flag. A schema
// set-up or version guard that says the program must stop ends it here: a beep,
// the reason, the database closed. Closing is refused
// while another window is open; a running ledger pass is stopped and waited for,
// then the settings file is written and the database closed. Windows reach the table objects through
// AppObject() at the time of use; this window keeps none of them.
class WmainMenu : public QUBRAwindow, public LedgerJobs {
    Q_OBJECT

public:
    // Builds the window with all its controls and shows it; touches no database.
    WmainMenu();
    ~WmainMenu() override;

    // The start-up sequence for the company just chosen.
    void mainLoop();
    void PCuniqueDataSave();
    // The schema version guard: true when the program may go on. A stored version
    // other than the program's (at start-up: a newer one) ends the program.
    bool versionCheck(bool startUp);
    // Starts the ledger passes that are not running, once the window is ready.
    void THREADstart() override;
    // True while a ledger pass of this workstation runs.
    bool ledgerPassRunning() const;
    // The close waits for the passes to stop (a close asked meanwhile is this one).
    bool closing() const { return closing_; }
    // Every pass asked to stop at its next step; every job of the company (the passes' too) held by
    // a server that does not answer given up with its connection at the close's one deadline.
    void askPassesToStop();
    // The runners of the ledger passes, one a side (LedgerPass::Side): what a close stops.
    QList<QUBRAjobRunner*> ledgerPassRunners() const { return {ThreadCalcMotoK, ThreadCalcMotoP}; }
    void ledgerPassProgress(int value, int maximum);
    // A pass of the side whose log is `log` has ended.
    void ledgerPassFinished(LedgerPassLog& log, bool ok, const QString& message);

    // The KTHM edition's stock file: every product with its stock before 1 July
    // 2009 into "ZAIKO.DAT" on the Desktop, TAB-separated, UTF-8. Nothing in the
    // window starts it. A file that cannot be created is a beep and a message.
    void prodListKTHM();

    // Runs a modal window (backup, restore) with the ready flag held down, so no
    // ledger pass starts meanwhile. Refused with a beep while a pass runs: false.
    bool runHoldingLedger(const std::function<void()>& showModal);
    // Backup and restore work on the whole company: refused, with a beep and a
    // notice, while another of the program's windows is open.
    bool onlyWindowOpen();

    // What THREADstart starts once the window is ready; the background ledger
    // recalculation fills it in.
    std::function<void()> startLedgerPasses;

    // Ready flag: true once the start-up sequence is through and while no backup or
    // restore runs.
    bool FLGnotInStartUp = false;
    bool FLGthreadRunningK = false;
    LedgerPassLog logK_, logP_;  // what each side's passes have written to the log
    bool FLGthreadRunningP = false;

    // ---- Controls ----
    QLabel* Canvas1 = nullptr;
    QProgressBar* PW01 = nullptr;
    QPushButton* PBchangeCompany = nullptr;
    QPushButton* PBquit = nullptr;
    QLabel* STversion = nullptr;
    QTabWidget* TPmain = nullptr;
    QLabel* Canvas2 = nullptr;
    QLabel* STtargetUser = nullptr;

    // 日常
    QPushButton* PBmitsumori = nullptr;
    QPushButton* PBassistSales = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PBuriage = nullptr;
    QPushButton* PBshiire = nullptr;
    QPushButton* PBpostedAccount = nullptr;
    QPushButton* PBnyukin = nullptr;
    QPushButton* PBshiharai = nullptr;
    QPushButton* PBassistSales1 = nullptr;
    QPushButton* PBseikyu = nullptr;
    QPushButton* PBkaikake = nullptr;
    QPushButton* PBprodList = nullptr;
    QPushButton* PBmotoKud = nullptr;
    QPushButton* PBmotoKsd = nullptr;
    QPushButton* PBmotoP = nullptr;
    QPushButton* PBseikyu1 = nullptr;
    QPushButton* PBkaikake1 = nullptr;
    QPushButton* PBmotoPcheck = nullptr;
    QPushButton* PBmotoKum = nullptr;
    QPushButton* PBmotoKsm = nullptr;
    // 集計
    QPushButton* PushButton23 = nullptr;
    QPushButton* PushButton24 = nullptr;
    QPushButton* PushButton33 = nullptr;
    QPushButton* PushButton25 = nullptr;
    QPushButton* PushButton29 = nullptr;
    QPushButton* PushButton32 = nullptr;
    QPushButton* PBcalcJprofit = nullptr;
    QPushButton* PushButton34 = nullptr;
    QPushButton* PushButton26 = nullptr;
    QPushButton* PushButton27 = nullptr;
    QPushButton* PushButton31 = nullptr;
    // 管理
    QPushButton* PBcustMaster = nullptr;
    QPushButton* PBprodMaster = nullptr;
    QPushButton* PBnormalMasters = nullptr;
    QPushButton* PBlegendMasters = nullptr;
    QPushButton* PBpriceU = nullptr;
    QPushButton* PBpriceS = nullptr;
    QPushButton* PBsryPriceMaster = nullptr;
    QPushButton* PBbackUp = nullptr;
    QPushButton* PBrestore = nullptr;
    QPushButton* PBloadZIPdata = nullptr;
    QPushButton* PBrepairData = nullptr;
    QPushButton* PBhdmrDATA1 = nullptr;
    QPushButton* PBhdmrDATA2 = nullptr;

    QTimer* Timer1 = nullptr;
    QUBRAjobRunner* ThreadCalcMotoK = nullptr;
    QUBRAjobRunner* ThreadCalcMotoP = nullptr;

    // The buttons whose windows are still to be built: created disabled.
    QList<QPushButton*> waitingButtons() const { return waiting_; }

public slots:
    void PBchangeCompany_Action();
    void PBquit_Action();
    void TPmain_Change();
    void Timer1_Action();
    // The slip row.
    void PBmitsumori_Action();
    void PushButton1_Action();
    void PushButton4_Action();
    void PBuriage_Action();
    void PBprodMaster_Action();
    void PBnyukin_Action();
    void PBshiire_Action();
    void PBshiharai_Action();
    void PushButton7_Action();
    void PBloadZIPdata_Action();
    void PBrepairData_Action();
    void PBnormalMasters_Action();
    void PBlegendMasters_Action();
    // A button an edition owns: what the edition gave it to do.
    void editionButton_Action(EditionButton which);
    QPushButton* editionButton(EditionButton which) const;
    void PBcustMaster_Action();
    void PBmotoP_Action();
    void PBmotoPcheck_Action();
    void PBprodList_Action();
    void PushButton23_Action();
    void PushButton26_Action();
    void PushButton24_Action();
    void PBcalcJprofit_Action();
    void PBpostedAccount_Action();
    void PushButton34_Action();
    void PushButton25_Action();
    void PushButton27_Action();
    void PushButton29_Action();
    void PushButton31_Action();
    void PushButton32_Action();
    void PushButton33_Action();
    void PBpriceU_Action();
    void PBpriceS_Action();
    void PBbackUp_Action();
    void PBrestore_Action();

protected:
    void Event_Open();
    void Event_Activate();
    bool Event_CancelClose();
    bool Canvas1_MouseDown(int x, int y);
    bool Canvas2_MouseDown(int x, int y);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closing_ = false;  // the close waits for the passes to stop
    // Tells the user why the program cannot go on, closes the database and ends it.
    [[noreturn]] static void endProgram(const QString& message);
    void buildControls();
    void placePageControls();
    void PCuniqueDataLoad();
    // The main-menu button protocol for a window kept in a slot: a new window (and
    // its start-up call) when the slot is empty or its window closed, else brought
    // to the front.
    void openInSlot(QPointer<QWidget>& slot, const std::function<QWidget*()>& create,
                    const std::function<void(QWidget*)>& start = {});
    void openSlipList(int kind);

    struct Placed {
        QWidget* control;
        int left;
        int top;
    };
    QList<Placed> onPages_;
    QList<QPushButton*> waiting_;
};
