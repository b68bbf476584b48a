#pragma once

#include "masters/LBnameMaster.h"

// The kinds of receipt and payment (TBLcatMoney), their names edited in place.
class LBcatMoneyMaster : public LBnameMaster {
    Q_OBJECT

public:
    explicit LBcatMoneyMaster(QWidget* parent = nullptr);

protected:
    MSTtableBase& table() const override;
};
