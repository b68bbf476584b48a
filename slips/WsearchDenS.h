#pragma once

#include <QPointer>
#include <QString>

#include "lib/QUBRAwindow.h"

class LBdenSearchS1;
class QLabel;
class QPushButton;

// The purchase-side line transfer ("伝票一覧"): the lines of all open source slips in
// one list. "決定" closes the slips ticked "完" (not one that a slip window here
// shows) and answers the codes of the lines ticked "適", joined by "," in the order
// shown; "中止" answers the empty text and writes nothing. One instance at a time,
// made anew after it was closed.
class WsearchDenS : public QUBRAwindow {
    Q_OBJECT

public:
    WsearchDenS();

    static WsearchDenS& instance();
    QString mainLoop(int targetKind);
    // Fills the list for a target kind and clears the result (the first step of mainLoop).
    void prepare(int targetKind);
    QString result() const { return returnU_CODE; }

    LBdenSearchS1* LBmeisai;
    QPushButton* PBreturn;
    QPushButton* PBcancel;
    QLabel* STdenName;

    void PBreturn_Action();
    void PBcancel_Action();

private:
    QString returnU_CODE;
    int denCat = 0;
};
