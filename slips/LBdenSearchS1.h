#pragma once

#include <QString>

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The line list of the purchase-side transfer (SlipTransferQuery::lines): every line
// of every open, valid slip of the source kind, with tick boxes "適" (take the line) and "完" (close its
// slip). Column 0 holds the line's U_CODE, its tag the slip's U_CODE; column 2's tag the slip's kind. A
// double-click opens the row's slip.
class LBdenSearchS1 : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBdenSearchS1(QWidget* parent = nullptr);

    virtual void loadData(int targetKind);

private:
    void Event_DoubleClick();

    LBheadingSort* sort_;
};
