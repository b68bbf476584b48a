#pragma once

#include "data/MSTcatMoney.h"
#include "controls/PMcodeList.h"

// The receipt and payment kind popup: every kind in code order, no empty row.
class PMcatMoney : public PMcodeList {
    Q_OBJECT

public:
    explicit PMcatMoney(QWidget* parent = nullptr);

    void Event_Open() override;

private:
    MSTcatMoney MSTcatMoney_;
};
