#pragma once

#include "data/MSTshiten.h"
#include "controls/PMcodeList.h"

// The branch popup: one row per branch in number order, "（支店データなし）" when there is none.
class PMshiten : public PMcodeList {
    Q_OBJECT

public:
    explicit PMshiten(QWidget* parent = nullptr);

    void Event_Open() override;
    // Refills the rows; no row is selected afterwards.
    void loadData();

private:
    MSTshiten MSTshiten_;
};
