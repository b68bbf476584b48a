#pragma once

#include "data/SlipCodes.h"
#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// A counterpart's earlier receipt or payment lines (MoneyHistoryQuery) for reference:
// nothing is edited, a click on a visible heading sorts by it.
class LBbeforeMeisaiIP : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBbeforeMeisaiIP(QWidget* parent = nullptr);

    // Replaces the rows by the lines of `kind` (receipts or payments) of counterpart
    // `custU_CODE`; none selected, scrolled to the top.
    void loadData(qint32 custU_CODE, SlipKind kind);

private:
    LBheadingSort* sort_;
};
