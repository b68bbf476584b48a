#include "editions/HDMRprodLookUp.h"

#include <QRect>
#include <QTimer>

#include "controls/LBprodSearchHDMR.h"
#include "controls/ProdLookupHDMRQuery.h"
#include "controls/WsearchProdHDMR.h"
#include "ledger/LedgerHoldWatch.h"

namespace {

// The rows read again for the same search, where the user left them.
void reload(LBprodSearchHDMR* list) {
    list->keepChoices([list] { list->loadData(list->searchText()); });
}

}  // namespace

int HDMRprodLookUp::lookUp(const QString& searchText, int) {
    WsearchProdHDMR dialog;
    watchStock(dialog.list());
    return dialog.mainLoop(searchText);
}

void HDMRprodLookUp::watchStock(LBprodSearchHDMR* list) {
    // The busy cursor and the stock cells say it; the dialog has no room for a line.
    auto* watch = new LedgerHoldWatch(LedgerPass::Side::Stock, list, QRect(), QStringLiteral("商品の在庫"));
    QObject::connect(list, &LBprodSearchHDMR::loaded, watch, [list, watch] {
        const QList<qint32> marked = LedgerHoldWatch::markRows(
            LedgerPass::Side::Stock, list, [list](int r) { return qint32(list->Cell(r, 0).toInt()); },
            {ProdLookupHDMRQuery::query().column(u"stock")});
        if (marked.isEmpty()) {
            watch->clear();
            return;
        }
        // The ones rebuilt just now are read again at once; the held ones once they are whole.
        if (watch->check(marked).size() < marked.size())
            QTimer::singleShot(0, list, [list] { reload(list); });
    });
    QObject::connect(watch, &LedgerHoldWatch::settled, list, [list] { reload(list); });
}
