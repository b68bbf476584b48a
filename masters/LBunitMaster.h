#pragma once

#include "masters/LBnameMaster.h"

// The units of quantity (TBLunit), their names edited in place.
class LBunitMaster : public LBnameMaster {
    Q_OBJECT

public:
    explicit LBunitMaster(QWidget* parent = nullptr);

protected:
    MSTtableBase& table() const override;
};
