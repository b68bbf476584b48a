#include "lib/QUBRAprintBatch.h"

#include <optional>

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRApageRangeGraphics.h"

int QUBRAprintBatch::exec() const {
    if (documents < 1 || (load && !load())) return 0;
    // The first page setup of the key is the paper the documents' layout declares.
    QUBRAprintJob job(setupKey, store, layout(0)->paper(), session);
    job.setPapers(layout(0)->papers());
    // Named before the dialogs, which name it.
    job.setTitle(layout(0)->title());
    if (!setupAccepted || !*setupAccepted) {
        const bool accepted = job.pageSetupDialog();
        if (setupAccepted) *setupAccepted = accepted;
        if (!accepted) return 0;
    }
    job.offerPages(documents == 1 && !session);
    const auto fits = [&](const QRectF& area) {
        const QSizeF page = area.size();
        for (int d = 0; d < documents; ++d)
            if (!layout(d)->fits(page, area.topLeft())) return false;
        const QUBRApageChoice& chosen = job.choice();
        const int total = layout(0)->pageCount(page);
        // A print that leaves no page to print is refused, and counts nothing.
        if (chosen.chosen(total) == 0) {
            QUBRAprintJob::errorNotice(chosen.noneChosen(total));
            return false;
        }
        return !confirm || confirm(page, chosen);
    };
    // Without the output a dialog chose, a print never goes to a default printer unasked.
    const bool asked = !printerAccepted || !*printerAccepted || !job.canPrintWithoutDialog();
    // No printer to open without a dialog ends the batch as a cancelled dialog does.
    QUBRAgraphics* opened = asked ? job.openPrinterDialog(fits) : job.openPrinter(fits);
    if (!opened) return 0;
    if (printerAccepted) *printerAccepted = true;
    std::optional<QUBRApageRangeGraphics> range;
    if (!job.choice().drawnAsIs()) range.emplace(*opened, job.choice());
    QUBRAgraphics* g = range ? &*range : opened;
    int printed = 0;
    for (; printed < documents; ++printed) {
        if (printed > 0) {
            if (goOn && !goOn(printed)) break;
            // Asked every row, it is asked on the next document's first row instead.
            if (abort && !abortEveryRow && abort(*g)) break;
            // Each document begins on a sheet of its own.
            g->NextPage();
        }
        // Shift may stop the batch inside a document too; a document stopped inside is
        // not counted, its pages drawn so far still come out.
        const auto at =
            abortEveryRow ? QUBRAprintLayout::StopAt::EveryRow : QUBRAprintLayout::StopAt::PageBreak;
        if (!layout(printed)->print(*g, abort, at)) break;
    }
    if (range) range->flush();
    if (!job.finish()) return 0;
    // A document none of whose pages was chosen has not been printed.
    if (range && range->sent() == 0) printed = 0;
    // The pages are out whether or not a count could be stored; its failure has been told of.
    for (int d = 0; count && d < printed; ++d) count(d).ignore();
    return printed;
}
