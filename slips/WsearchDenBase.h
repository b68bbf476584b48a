#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QPushButton;
class QUBRAlistBox;

// What the two line-transfer windows ("伝票一覧") share: the window frame, the
// name label and the "中止"/"決定" buttons, the modal loop answering the codes of
// the lines ticked, and "中止" answering the empty text. A subclass adds its lists,
// fills them in prepare() and decides in PBreturn_Action().
class WsearchDenBase : public QUBRAwindow {
    Q_OBJECT

public:
    QString mainLoop(int targetKind);
    // Fills the lists for a target kind and clears the result (the first step of mainLoop).
    virtual void prepare(int targetKind) = 0;
    QString result() const { return returnU_CODE; }

    QPushButton* PBreturn = nullptr;
    QPushButton* PBcancel = nullptr;
    QLabel* STdenName = nullptr;

    virtual void PBreturn_Action() = 0;
    void PBcancel_Action();

protected:
    // A window `width` pixels wide, its footer along the right edge.
    explicit WsearchDenBase(int width = 750);
    // Adds the label and buttons below the lists; called after the lists are made,
    // so the controls keep their order.
    void addFooter();
    // The codes (column 0) of the rows ticked in a column, joined by "," in list order.
    static QString tickedCodes(QUBRAlistBox* list, int checkColumn);

    QString returnU_CODE;
    int denCat = 0;
};
