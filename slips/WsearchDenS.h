#pragma once

#include <QPointer>

#include "slips/WsearchDenBase.h"

class LBdenSearchS1;

// The purchase-side line transfer ("伝票一覧"): the lines of all open source slips in
// one list. "決定" closes the slips ticked "完" (not one that a slip window here
// shows) and answers the codes of the lines ticked "適", joined by "," in the order
// shown; "中止" answers the empty text and writes nothing. One instance at a time,
// made anew after it was closed.
class WsearchDenS : public WsearchDenBase {
    Q_OBJECT

public:
    WsearchDenS();

    static WsearchDenS& instance();
    void prepare(int targetKind) override;

    LBdenSearchS1* LBmeisai;

    void PBreturn_Action() override;
};
