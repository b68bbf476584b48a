/*
 * Prints one statement per call, or a run of address labels, through the shared print classes.
 * install() registers the class with the printer factory; both statement entry points end in
 * print(), which checks the slips, loads the data, picks a layout and runs a batch of one
 * document. Their result steers the caller's command: true lets it go on, also when nothing was
 * printed, and false stops it. The caller's flags carry dialog acceptance and the print session
 * from one statement to the next.
 */
#include "statements/StatementBatchPrinter.h"

#include <memory>

#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/TableObjects.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAshiftAbort.h"
#include "statements/AddressLabelLayout.h"
#include "statements/BillingFormLayout.h"
#include "statements/BillingStatementLayout.h"
#include "statements/LedgerStatementLayout.h"
#include "statements/SlipCheck.h"

namespace {

// The billing paper codes of the settings row.
constexpr qint32 kPreprintedForm = 1;
constexpr qint32 kNoCopy = 2;
const QString kLabelKey = QStringLiteral("TEMP");

// Falls back to a default row when the settings table is not there, so callers need no null check.
DMSTdefParm settings() {
    return Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0) : DMSTdefParm{};
}

}  // namespace

void StatementBatchPrinter::install() {
    StatementPrinter::factory() = [](const StatementPrintHost& host) -> std::unique_ptr<StatementPrinter> {
        return std::make_unique<StatementBatchPrinter>(host);
    };
}

QString StatementBatchPrinter::setupKey(bool salesSide) {
    return salesSide ? QStringLiteral("SEI-A4") : QStringLiteral("SHI_DMA4");
}

// original is false for the copy. Skipping it returns true, since a false would stop the command;
// the slip check is skipped with it.
bool StatementBatchPrinter::execPrintUD(qint32 custU_CODE, qint32 targetYM, bool original,
                                        StatementPrintFlags& flags) {
    // The paper code 2 keeps no copy.
    if (!original && settings().UDpaperType == kNoCopy) return true;
    return print(custU_CODE, targetYM, original, flags);
}

bool StatementBatchPrinter::execPrintUMSDSM(qint32 custU_CODE, qint32 targetYM, StatementPrintFlags& flags) {
    return print(custU_CODE, targetYM, true, flags);
}

bool StatementBatchPrinter::print(qint32 custU_CODE, qint32 targetYM, bool original,
                                  StatementPrintFlags& flags) {
    const bool salesSide = host_.mode.salesSide;
    // Billing layouts need both the sales side and the closing-day basis; the other three modes
    // print the ledger statement.
    const bool billing = salesSide && host_.mode.closingDayBasis;
    // The results are reversed: true from the check means a bad slip was found, which becomes
    // false here. It runs before the load, so no statement is made from such a slip.
    if (SlipCheck::CheckDenpyo(custU_CODE, targetYM, salesSide, host_.closeWindow)) return false;
    // Everything is read before any dialog.
    const StatementPrintData data =
        StatementPrintData::load(custU_CODE, targetYM, salesSide, host_.mode.closingDayBasis);
    if (!data.found || data.nothingToPrint()) return true;
    const DMSTdefParm s = settings();
    // The layout function captures data, s and original by reference, and the batch points into
    // flags. This holds because exec() runs before print() returns; the batch must not outlive
    // this call.
    const QUBRAprintBatch batch{
        .setupKey = setupKey(salesSide),
        .store = Tables().MSTprinterList.get(),
        .documents = 1,
        .layout = [&](int) -> std::shared_ptr<QUBRAprintLayout> {
            if (!billing) return std::make_shared<LedgerStatementLayout>(data);
            if (s.UDpaperType == kPreprintedForm)
                return std::make_shared<BillingFormLayout>(data, original, s.printGadd, s.printGbank);
            // Paper codes other than the pre-printed form, the no-copy code included, come here.
            return std::make_shared<BillingStatementLayout>(data, original, s.printGadd, s.printGbank);
        },
        .load = {},
        .confirm = {},
        .goOn = {},
        .count = {},
        .abort = [](QUBRAgraphics& page) { return QUBRAshiftAbort::checkAbortPRINT(page); },
        // Every row, so that a run of one-page statements can be stopped too.
        .abortEveryRow = true,
        .setupAccepted = &flags.FLGpageSetup,
        .printerAccepted = &flags.FLGpageDialg,
        .session = flags.session};
    // One document was asked for, so a result other than 1 stops the command.
    return batch.exec() == 1;
}

void StatementBatchPrinter::execPrintTackSeal(const QList<qint32>& counterparts) {
    const DMSTdefParm s = settings();
    // Both counts have to be at least 1 before a sheet can be divided into labels; otherwise the
    // user is warned and nothing is read.
    if (s.sealX < 1 || s.sealY < 1) {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("警告"),
            QStringLiteral("タックシールの枚数が設定されていないため処理できません。"),
            QStringLiteral("はい"), QString(), QString());
        return;
    }
    QVector<AddressLabelLayout::Address> addresses;
    MSTcust& cust = *Tables().MSTcust;
    for (const qint32 code : counterparts) {
        // Each search puts its result into the shared customer table object, which is left holding
        // the last one searched. The fields of c therefore have to be taken before the next turn
        // of the loop.
        cust.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {code});
        // A counterpart deleted since the list was loaded gets no label and leaves no gap.
        if (cust.recordCount != 1) continue;
        const DMSTcust& c = cust.dat[0];
        addresses.append({c.addzip1, c.addzip2, c.add1, c.add2, c.add3, c.name, c.FLGcompany});
    }
    AddressLabelLayout layout(addresses, s.sealX, s.sealY);
    const QUBRAprintRun run{.setupKey = kLabelKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm = {},
                            .count = {}};
    // The labels print or the user cancelled; nothing is counted.
    run.exec(layout);
}
