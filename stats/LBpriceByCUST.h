#pragma once

#include "stats/LBqueryList.h"

// Every special price of one customer; column 0 holds the price row's key.
class LBpriceByCUST : public LBqueryList {
    Q_OBJECT

public:
    explicit LBpriceByCUST(QWidget* parent = nullptr);

    void loadData(int custU_CODE);
};
