#pragma once

#include "stats/LBqueryList.h"

// The latest purchase price of each product one supplier sells; column 0 holds the
// product's key. A load counts its rows out one by one for the window's progress bar.
class LBpriceSbyCUST : public LBqueryList {
    Q_OBJECT

public:
    explicit LBpriceSbyCUST(QWidget* parent = nullptr);

    // 0 empties the list and reads nothing.
    void loadData(int supplierU_CODE);

    int recordCount = 0;    // rows of the latest load of a supplier
    int addRowCounter = 0;  // of them, those counted out so far

signals:
    void addRowDone();
    void addRowComplete();
};
