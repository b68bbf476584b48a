#pragma once

#include "data/MSTshiten.h"
#include "lib/PMqubra.h"

// The branch popup of the monthly stock list: "合算" (all branches, value 0) first when
// there are two or more branches, then each branch by number and code; the value is
// each row's tag. changeData reports a newly chosen value, never the opening choice.
class PMshitenWithAll : public PMqubra {
    Q_OBJECT

public:
    explicit PMshitenWithAll(QWidget* parent = nullptr);

    virtual void Event_Open();
    virtual int getValue() const;
    // Selects the first row whose value is the code; leaves the selection otherwise.
    virtual void setValue(int code);

signals:
    void changeData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Event_Change();
    void loadData();

    MSTshiten MSTshiten_;
    int beforeShitenU_CODE = -1;
    bool FLGwhenOpen = false;
    bool opened_ = false;
};
