#pragma once

#include "lib/QUBRAlistBox.h"

// The processes of one product tied to one condition of each group, by number: the code
// (hidden), the number in five characters and the name.
class LBsryProcessName : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBsryProcessName(QWidget* parent = nullptr);

    void loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3);
    // The selected row's process; 0 while none is selected.
    qint32 selectedU_CODE() const;
};
