#pragma once

#include "stats/LBqueryList.h"

// The sales or purchase lines booked against one order received, oldest first; column 0
// holds the key of the line's slip, the name's tag the line's product.
class LBcalcJmeisai : public LBqueryList {
    Q_OBJECT

public:
    explicit LBcalcJmeisai(QWidget* parent = nullptr);

    void loadData(int order, bool isSales);
};
