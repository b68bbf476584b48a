#pragma once

#include "lib/QUBRAlistBox.h"

// The sales or the purchase lines of one product (ProdHistoryQuery), read only; a
// double-click opens the selected line's slip in its slip window.
class LBprodSellBuyList : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBprodSellBuyList(QWidget* parent = nullptr);

    void loadData(int prodU_CODE, bool sales);

private:
    void Event_DoubleClick();
    bool sales_ = true;
};
