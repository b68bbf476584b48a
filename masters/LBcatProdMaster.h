#pragma once

#include "masters/LBnumberedMaster.h"

// The product categories of TBLcatProd in number order: number, name and the marketplace flag (楽×), edited
// in place. Toggling 楽× writes the new tick.
class LBcatProdMaster : public LBnumberedMaster {
    Q_OBJECT

public:
    explicit LBcatProdMaster(QWidget* parent = nullptr);

    void loadData();

protected:
    MSTtableBase& table() const override;
};
