#pragma once

#include "masters/LBnumberedMaster.h"

// The staff of one branch (TBLstaff) in the order of their number within the branch,
// retired ones included: number, name and the retired flag (退職), edited in place.
// Toggling 退職 inverts the flag as stored.
class LBstaffMaster : public LBnumberedMaster {
    Q_OBJECT

public:
    explicit LBstaffMaster(QWidget* parent = nullptr);

    void loadData(qint32 shitenU_CODE);

protected:
    MSTtableBase& table() const override;
};
