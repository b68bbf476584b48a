#pragma once

#include <QComboBox>

// The popup of the sales (or purchase) slips marked as individually settled, newest
// first, after a row "(なし)". Its value is the chosen slip's U_CODE (the row's tag),
// 0 for "(なし)" or no selection. A row reads date【number】customer【delivery】 ￥amount;
// the open list shows the rows whole, the closed popup shortens the two names where
// the box is too narrow, so that the date, the number and the amount stay whole.
class PMuniqueDENPYO : public QComboBox {
    Q_OBJECT

public:
    explicit PMuniqueDENPYO(QWidget* parent = nullptr);

    virtual int getValue() const;
    // Selects the row of the code; "(なし)" when no row carries it.
    virtual void setValue(int code);
    // True: sales slips (kind 4); false: purchase slips (kind 6). No row is selected afterwards.
    virtual void loadData(bool sales);

    // The text the closed popup shows of the chosen row, and the room it has for it.
    QString shownText() const;
    int textRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
