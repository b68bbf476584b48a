#pragma once

#include <QPointer>

#include "slips/WsearchDenBase.h"

class LBdenSearchU1;
class LBdenSearchU2;

// The sales-side line transfer ("伝票一覧"): the open source slips above, the lines
// of the selected one below. "決定" closes the slips ticked "完" (not one that a slip
// window here shows) and answers the codes of the lines ticked "適", joined by ","
// in the order shown; "中止" answers the empty text and writes nothing. Selecting
// another slip reloads the lines and drops their ticks. One instance at a time,
// made anew after it was closed.
class WsearchDenU : public WsearchDenBase {
    Q_OBJECT

public:
    WsearchDenU();

    static WsearchDenU& instance();
    void prepare(int targetKind) override;

    LBdenSearchU1* LBdenpyo;
    LBdenSearchU2* LBmeisai;

    void PBreturn_Action() override;

private:
    void LBdenpyo_Change();
};
