#pragma once

#include "lib/QUBRAlistBox.h"

// The conditions of one product, every group, ordered by group and number: the code
// (hidden), the group and the number in five characters, and the name.
class LBsryConditionList : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBsryConditionList(QWidget* parent = nullptr);

    void loadData(qint32 prodU_CODE);
    // The selected row's condition; 0 while none is selected.
    qint32 selectedU_CODE() const;
};
