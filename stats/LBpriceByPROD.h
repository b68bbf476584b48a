#pragma once

#include "stats/LBqueryList.h"

// Every customer's special price of one product; column 0 holds the price row's key.
class LBpriceByPROD : public LBqueryList {
    Q_OBJECT

public:
    explicit LBpriceByPROD(QWidget* parent = nullptr);

    void loadData(int prodU_CODE);
};
