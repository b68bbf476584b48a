/*
 * Runs the product look-up, and lets a caller ask first whether it would need the user. wouldAsk()
 * leaves its result in loaded_ and its rows in the list, and a mainLoop() that follows at once
 * with the same arguments goes on from both.
 */
#include "controls/WsearchProd.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "controls/LBprodSearch.h"
#include "controls/ProdLookupQuery.h"

WsearchProd::WsearchProd()
    : WsearchDialog(QStringLiteral("商品検索"), new LBprodSearch,
                    QStringLiteral("※決定は「ENTER」またはダブルクリック，中止は「ESC」でも可能です"), true) {
    setFixedSize(590, 360);
    LBlist_->setGeometry(20, 14, 550, 266);
    help_->setGeometry(20, 324, 452, 20);
    STselectedInfo_->setGeometry(20, 292, 550, 20);
    PBcancel_->setGeometry(490, 320, 80, 20);
}

WsearchProd& WsearchProd::shared() {
    static QPointer<WsearchProd> instance;
    if (!instance) instance = new WsearchProd;
    return *instance;
}

int WsearchProd::mainLoop(const QString& searchText, int custU_CODE) {
    // Emptied whether or not it matches, so one read serves at most one look-up.
    const std::optional<Loaded> kept = std::exchange(loaded_, std::nullopt);
    const bool same = kept && kept->searchText == searchText && kept->custU_CODE == custU_CODE;
    return finishLookUp(same ? kept->result : list()->loadData(searchText, custU_CODE));
}

bool WsearchProd::wouldAsk(const QString& searchText, int custU_CODE) {
    const int result = list()->loadData(searchText, custU_CODE);
    loaded_ = Loaded{searchText, custU_CODE, result};
    // Runs when control returns to the event loop; a later look-up then reads the products afresh.
    QTimer::singleShot(0, this, [this] { loaded_.reset(); });
    // Result 0 with three rows gives true; 0 with no rows, or a code such as 41, gives false.
    return result < 1 && LBlist_->ListCount() > 0;
}

bool WsearchProd::findsAny(const QString& searchText) {
    return ProdLookupQuery::findsAny(searchText);
}

LBprodSearch* WsearchProd::list() const {
    return static_cast<LBprodSearch*>(LBlist_);
}
