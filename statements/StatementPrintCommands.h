#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

#include "ledger/MotoKgroup.h"
#include "statements/StatementPrinter.h"

// The statement window's print commands over its printers: one counterpart's
// statement, or the statements of the ticked counterparts in list order as one run.
// In the billing mode each counterpart gets the original and then the copy; the other
// modes print one ledger statement. Within a run the dialog flags are kept, so the
// dialogs come once; printing one billing statement clears them between its original
// and its copy. Each command clears them at its end. A command is one print session:
// printed into a file, all its statements are one file, written when the command ends
// however it ends. A command prints only final ledgers: the marked ones of its
// counterparts are rebuilt first, and while any is still being rebuilt the user is told
// and nothing is printed. The first false result ends the command; when the printer has asked
// the window to close (the slip check), the command returns at once and touches neither
// the dialog flags nor anything else of the window.
class StatementPrintCommands {
public:
    enum class End { Done, Stopped, WindowClosing };

    // The progress of a run: opened with the number of ticked rows, stepped after each
    // ticked counterpart, closed however the run ends.
    struct Progress {
        std::function<void(int maximum)> open = {};
        std::function<void(int value)> step = {};
        std::function<void()> close = {};
    };

    // Whether the ledgers of the counterparts may be printed (after bringing them up);
    // the user has been told when not.
    using LedgersFinal = std::function<bool(const QList<qint32>& codes)>;
    static LedgersFinal accountsLedgersFinal();

    // `closing` tells whether the printer has asked the window to close.
    StatementPrintCommands(StatementPrinter& printer, MotoKgroup mode, StatementPrintFlags& flags,
                           std::function<bool()> closing, LedgersFinal ledgersFinal = accountsLedgersFinal());

    End printOne(qint32 custU_CODE, qint32 targetYM);
    End printAll(const QList<qint32>& ticked, qint32 targetYM, const Progress& progress);
    End printAll(const QList<qint32>& ticked, qint32 targetYM);
    void printLabels(const QList<qint32>& ticked);

private:
    // Runs `print` as one print session, its file written at the end; a file that did not
    // come out stops the command.
    End inSession(const std::function<End()>& print);
    // One counterpart's statements: false when the command must stop.
    bool printStatement(qint32 custU_CODE, qint32 targetYM, bool clearBetween);
    End ended(bool goOn) const;

    StatementPrinter& printer_;
    MotoKgroup mode_;
    StatementPrintFlags& flags_;
    std::function<bool()> closing_;
    LedgersFinal ledgersFinal_;
};
