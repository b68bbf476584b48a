#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "ledger/MotoKgroup.h"

class QWidget;
class QUBRAprintSession;

// The two dialog flags of a statement window, shared by the statements of one print
// command: the page setup has been confirmed, the print dialog accepted. A printer
// shows each dialog only while its flag is false and sets the flag once the dialog
// was accepted (and clears FLGpageSetup when the page setup was cancelled); only the
// window's print commands clear them, at their end and, printing one billing
// statement, between its original and its copy. While a command runs, `session` is
// its print session: the printer its dialog chose, and the one file its statements go
// into when that printer writes a file.
struct StatementPrintFlags {
    bool FLGpageSetup = false;
    bool FLGpageDialg = false;
    QUBRAprintSession* session = nullptr;

    void clear() { FLGpageSetup = FLGpageDialg = false; }
};

// What a statement window gives the printers made for it.
struct StatementPrintHost {
    MotoKgroup mode;            // the window's side and basis (FLGus, FLGdm)
    QWidget* window = nullptr;  // the parent of the printers' dialogs
    // The slip check before a statement found a slip whose total differs from its lines
    // and opened it: the window is to close. It does so once the print command has
    // returned; the command stops at the printer's false result and touches the window
    // no more.
    std::function<void()> closeWindow;
};

// The printers of one statement window: the billing statement, the ledger statement
// of the three other modes, and the address labels. One object per window, made for
// its mode; it keeps the window's page setup (printerSetupObj) between commands.
//
// The two statement printers return true when the command may go on (the statement
// was printed, or the counterpart had nothing to print) and false when it must stop:
// a dialog was cancelled, the user held Shift and confirmed stopping, or the slip
// check found a slip to mend (it has then opened that slip and called closeWindow).
class StatementPrinter {
public:
    virtual ~StatementPrinter();

    // The billing statement of the counterpart and month: "請求書" when `original`,
    // "請求書(控)" for the copy.
    virtual bool execPrintUD(qint32 custU_CODE, qint32 targetYM, bool original,
                             StatementPrintFlags& flags) = 0;
    // The ledger statement of the counterpart and month in the window's mode.
    virtual bool execPrintUMSDSM(qint32 custU_CODE, qint32 targetYM, StatementPrintFlags& flags) = 0;
    // Address labels for the counterparts, in the order given, with their own dialogs.
    virtual void execPrintTackSeal(const QList<qint32>& custCodes) = 0;

    // How a statement window gets its printers. The statement printing installs its
    // own; until then a window's printers print nothing and let every command go on.
    using Factory = std::function<std::unique_ptr<StatementPrinter>(const StatementPrintHost&)>;
    static Factory& factory();
    static std::unique_ptr<StatementPrinter> make(const StatementPrintHost& host);
};
