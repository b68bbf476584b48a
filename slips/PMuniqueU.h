#pragma once

#include "slips/PMuniqueDENPYO.h"

// The receipt window's choice of the individually settled sales slip: loads the sales
// slips and selects "(なし)" when it opens.
class PMuniqueU : public PMuniqueDENPYO {
    Q_OBJECT

public:
    explicit PMuniqueU(QWidget* parent = nullptr) : PMuniqueDENPYO(parent) {}

    void Event_Open() {
        opened_ = true;
        loadData(true);
        setCurrentIndex(0);
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (!opened_) Event_Open();
        PMuniqueDENPYO::showEvent(event);
    }

private:
    bool opened_ = false;
};
