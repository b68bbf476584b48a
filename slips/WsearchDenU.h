#pragma once

#include <QPointer>
#include <QString>

#include "lib/QUBRAwindow.h"

class LBdenSearchU1;
class LBdenSearchU2;
class QLabel;
class QPushButton;

// The sales-side line transfer ("伝票一覧"): the open source slips above, the lines
// of the selected one below. "決定" closes the slips ticked "完" (not one that a slip
// window here shows) and answers the codes of the lines ticked "適", joined by ","
// in the order shown; "中止" answers the empty text and writes nothing. Selecting
// another slip reloads the lines and drops their ticks. One instance at a time,
// made anew after it was closed.
class WsearchDenU : public QUBRAwindow {
    Q_OBJECT

public:
    WsearchDenU();

    static WsearchDenU& instance();
    QString mainLoop(int targetKind);
    // Fills the slip list for a target kind and clears the result (the first step of mainLoop).
    void prepare(int targetKind);
    QString result() const { return returnU_CODE; }

    LBdenSearchU1* LBdenpyo;
    LBdenSearchU2* LBmeisai;
    QPushButton* PBreturn;
    QPushButton* PBcancel;
    QLabel* STdenName;

    void PBreturn_Action();
    void PBcancel_Action();

private:
    void LBdenpyo_Change();

    QString returnU_CODE;
    int denCat = 0;
};
