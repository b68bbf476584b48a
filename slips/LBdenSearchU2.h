#pragma once

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The lines of the source slip chosen in the sales-side transfer
// (SlipTransferQuery::slipLines), with a tick box
// "適" to take the line over. Column 0 holds the line's U_CODE.
class LBdenSearchU2 : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBdenSearchU2(QWidget* parent = nullptr);

    // The lines of one slip; for target kind 3 the unit price is the cost and the
    // amount cost × quantity.
    virtual void loadData(int slipCode, int targetKind);

private:
    LBheadingSort* sort_;
};
