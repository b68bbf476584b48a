/*
 * Lays out a fixed-size look-up dialog and turns the result of loading its list into the caller's
 * answer.
 */
#include "slips/WsearchJyuchu.h"

#include <QLabel>

#include "slips/LBjyuchuSearch.h"

WsearchJyuchu::WsearchJyuchu()
    : WsearchDialog(QStringLiteral("商品検索"), new LBjyuchuSearch,
                    QStringLiteral("※決定は「ENTER」またはダブルクリック，中止は「ESC」"), false) {
    setFixedSize(584, 356);
    LBlist_->setGeometry(20, 14, 544, 266);
    help_->setGeometry(20, 316, 544, 20);
    STselectedInfo_->setGeometry(20, 292, 544, 20);
}

int WsearchJyuchu::mainLoop(const QString& searchText) {
    return finishLookUp(list()->loadData(searchText));
}

// The cast is unchecked: it relies on the constructor giving the base an LBjyuchuSearch as its
// list.
LBjyuchuSearch* WsearchJyuchu::list() const {
    return static_cast<LBjyuchuSearch*>(LBlist_);
}
