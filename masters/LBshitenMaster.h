#pragma once

#include "masters/LBnumberedMaster.h"

// The branches of TBLshiten in number order: number, name and the closed flag (閉鎖), edited in place.
// Toggling 閉鎖 inverts the flag as stored.
class LBshitenMaster : public LBnumberedMaster {
    Q_OBJECT

public:
    explicit LBshitenMaster(QWidget* parent = nullptr);

    void loadData();

protected:
    MSTtableBase& table() const override;
};
