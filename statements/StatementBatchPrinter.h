#pragma once

#include <QString>

#include "statements/StatementPrinter.h"

// The statement window's printers on paper: each statement of a counterpart and month
// as a print job of its own (into the command's one file, when its printer writes a
// file) under the mode's page setup ("SEI-A4" for the sales side,
// "SHI_DMA4" for the purchase side) — the billing statement on plain paper or on the
// pre-printed form as the settings choose, or the ledger statement — with the page
// setup and printer dialogs shown only while the command's flags ask for them, and
// address labels under "TEMP". The counterpart's slips are checked first; one with
// nothing to print, or deleted meanwhile, prints nothing and lets the command go on.
// Shift held at the top of any row, the first included, offers to stop.
class StatementBatchPrinter : public StatementPrinter {
public:
    explicit StatementBatchPrinter(StatementPrintHost host) : host_(std::move(host)) {}

    // Makes these the printers of every statement window.
    static void install();
    static QString setupKey(bool salesSide);

    bool execPrintUD(qint32 custU_CODE, qint32 targetYM, bool original, StatementPrintFlags& flags) override;
    bool execPrintUMSDSM(qint32 custU_CODE, qint32 targetYM, StatementPrintFlags& flags) override;
    void execPrintTackSeal(const QList<qint32>& custCodes) override;

private:
    bool print(qint32 custU_CODE, qint32 targetYM, bool original, StatementPrintFlags& flags);

    StatementPrintHost host_;
};
