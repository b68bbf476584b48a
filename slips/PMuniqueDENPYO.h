#pragma once

#include <QComboBox>

// The popup of the sales (or purchase) slips marked as individually settled, newest
// first, after a row "(なし)". Its value is the chosen slip's U_CODE (the row's tag),
// 0 for "(なし)" or no selection.
class PMuniqueDENPYO : public QComboBox {
    Q_OBJECT

public:
    explicit PMuniqueDENPYO(QWidget* parent = nullptr);

    virtual int getValue() const;
    // Selects the row of the code; "(なし)" when no row carries it.
    virtual void setValue(int code);
    // True: sales slips (kind 4); false: purchase slips (kind 6). No row is selected afterwards.
    virtual void loadData(bool sales);
};
