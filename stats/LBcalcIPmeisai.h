#pragma once

#include "stats/LBqueryList.h"

// The receipt or payment lines of one money category in one month, below the monthly
// summary; column 0 holds the slip's key.
class LBcalcIPmeisai : public LBqueryList {
    Q_OBJECT

public:
    explicit LBcalcIPmeisai(QWidget* parent = nullptr);

    void loadData(int monthKey, int category, bool receipts);
};
