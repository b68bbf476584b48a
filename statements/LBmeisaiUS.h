#pragma once

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAlistBox.h"

// The statement window's line list: one counterpart's slip lines of the statement
// period (StatementLinesQuery), read-only and in the statement's order. The first
// cell's tag of every row is the U_CODE of the line's slip.
class LBmeisaiUS : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBmeisaiUS(QWidget* parent = nullptr);

    void loadData(qint32 custU_CODE, int targetYM, bool salesSide, bool closingDayBasis);
    // The slip of a row; 0 outside the list.
    qint32 slipCodeAt(int row) const;
};
