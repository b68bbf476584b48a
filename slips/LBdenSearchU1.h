#pragma once

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The source slips of the sales-side transfer (SlipTransferQuery::slips): the open, valid slips of the kind
// that precedes the target kind, with a tick box "完" to close the slip. Column 0
// holds the slip's U_CODE and its tag the slip's kind; a double-click opens the slip.
class LBdenSearchU1 : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBdenSearchU1(QWidget* parent = nullptr);

    virtual void loadData(int targetKind);

private:
    void Event_DoubleClick();

    LBheadingSort* sort_;
};
