#include "lib/QUBRAprintRun.h"

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"

bool QUBRAprintRun::exec(QUBRAprintLayout& layout) const {
    if (load && !load()) return false;
    QUBRAprintJob job(setupKey, store, layout.paper());
    if (!job.pageSetupDialog()) return false;
    QUBRAgraphics* g =
        job.openPrinterDialog([&](QSizeF page) { return layout.fits(page) && (!confirm || confirm(page)); });
    if (!g) return false;
    layout.print(*g);
    if (!job.finish()) return false;
    // The pages are out whether or not the count could be stored; its failure has been told of.
    if (count) count().ignore();
    return true;
}
