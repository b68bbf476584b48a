#pragma once

#include "lib/QUBRAlistBox.h"

// Every stored unit price of every product (SryPriceAllQuery), one row per price row. The
// diameter and the price are edited in place, each change stored at once in that one
// price row; a write that fails puts the stored text back and is told. Return walks
// down the edited column.
class LBsryPriceAll : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBsryPriceAll(QWidget* parent = nullptr);

    void loadData();

protected:
    bool CellKeyDown(int row, int column, const QString& key) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Event_CellTextChange(int row, int column);

    QString stored_;  // the text of the cell being edited as it is stored
};
