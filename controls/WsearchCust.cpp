/*
 * Lays out the partner look-up at a fixed size and hands the result of its list's loadData to
 * finishLookUp, which decides whether the user has to choose.
 */
#include "controls/WsearchCust.h"

#include <QLabel>
#include <QPushButton>

#include "controls/LBcustSearch.h"

WsearchCust::WsearchCust()
    : WsearchDialog(QStringLiteral("取引先検索"), new LBcustSearch,
                    QStringLiteral("※決定は「ENTER」またはダブルクリック，中止は「ESC」でも可能です"), true) {
    setFixedSize(690, 356);
    LBlist_->setGeometry(20, 14, 650, 266);
    help_->setGeometry(20, 316, 377, 20);
    STselectedInfo_->setGeometry(20, 292, 544, 20);
    PBcancel_->setGeometry(590, 316, 80, 20);
}

int WsearchCust::mainLoop(const QString& searchText, int custCat) {
    return finishLookUp(list()->loadData(searchText, custCat));
}

LBcustSearch* WsearchCust::list() const {
    // The cast holds because the constructor makes the list an LBcustSearch.
    return static_cast<LBcustSearch*>(LBlist_);
}
