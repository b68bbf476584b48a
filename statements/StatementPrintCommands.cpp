/*
 * Runs each statement command as a fixed sequence: the ledger check, a print session around the
 * printing, then the reset of the dialog flags. ended() translates a false from the printer into a
 * stop or a closing window, and the caller decides by that result whether to reset the flags.
 * Label printing goes straight to the printer, with no ledger check and no session.
 */
#include "statements/StatementPrintCommands.h"

#include "ledger/LedgerFreshness.h"
#include "lib/QUBRAprintSession.h"

StatementPrintCommands::LedgersFinal StatementPrintCommands::accountsLedgersFinal() {
    return [](const QList<qint32>& codes) {
        return LedgerFreshness::readyToPrint(LedgerPass::Side::Accounts, codes);
    };
}

StatementPrintCommands::StatementPrintCommands(StatementPrinter& printer, MotoKgroup mode,
                                               StatementPrintFlags& flags, std::function<bool()> closing,
                                               LedgersFinal ledgersFinal)
    : printer_(printer),
      mode_(mode),
      flags_(flags),
      closing_(std::move(closing)),
      ledgersFinal_(std::move(ledgersFinal)) {}

bool StatementPrintCommands::printStatement(qint32 custU_CODE, qint32 targetYM, bool clearBetween) {
    if (!(mode_.salesSide && mode_.closingDayBasis))
        return printer_.execPrintUMSDSM(custU_CODE, targetYM, flags_);
    if (!printer_.execPrintUD(custU_CODE, targetYM, true, flags_)) return false;
    if (clearBetween) flags_.clear();
    return printer_.execPrintUD(custU_CODE, targetYM, false, flags_);
}

StatementPrintCommands::End StatementPrintCommands::ended(bool goOn) const {
    if (goOn) return End::Done;
    // The window is asked only after a false result, and an empty closing_ counts as not closing.
    return closing_ && closing_() ? End::WindowClosing : End::Stopped;
}

StatementPrintCommands::End StatementPrintCommands::inSession(const std::function<End()>& print) {
    QUBRAprintSession session;
    flags_.session = &session;
    End end = print();
    // The session is a local of this function, so flags_ must not keep its address after the
    // return.
    flags_.session = nullptr;
    // What was printed before the command stopped is in the file too.
    if (!session.finish() && end == End::Done) end = End::Stopped;
    return end;
}

StatementPrintCommands::End StatementPrintCommands::printOne(qint32 custU_CODE, qint32 targetYM) {
    if (!ledgersFinal_({custU_CODE})) return End::Stopped;
    const End end = inSession([&] { return ended(printStatement(custU_CODE, targetYM, true)); });
    if (end != End::WindowClosing) flags_.clear();
    return end;
}

StatementPrintCommands::End StatementPrintCommands::printAll(const QList<qint32>& ticked, qint32 targetYM,
                                                             const Progress& progress) {
    // Checked before the progress is opened, so a refused run shows none.
    if (!ledgersFinal_(ticked)) return End::Stopped;
    if (progress.open) progress.open(int(ticked.size()));
    const End end = inSession([&] {
        int done = 0;
        for (qint32 code : ticked) {
            const End one = ended(printStatement(code, targetYM, false));
            if (one != End::Done) return one;
            // Reached only after a success: if the second of three counterparts stops the run,
            // step has been called once, with 1.
            if (progress.step) progress.step(++done);
        }
        return End::Done;
    });
    if (progress.close) progress.close();
    if (end != End::WindowClosing) flags_.clear();
    return end;
}

StatementPrintCommands::End StatementPrintCommands::printAll(const QList<qint32>& ticked, qint32 targetYM) {
    return printAll(ticked, targetYM, Progress{});
}

void StatementPrintCommands::printLabels(const QList<qint32>& ticked) {
    printer_.execPrintTackSeal(ticked);
}
