#pragma once

#include <functional>

#include "lib/QUBRAlistBox.h"

// The list of a sales slip's lines: twelve columns (stored line code, No, model,
// name, unit price, quantity, cost, unit, amount, memo, tax, tax kind) with their
// headings, alignments and the No column as the only one edited in place. Row
// texts and tags are written by the sales slip window.
class LBmeisaiU : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBmeisaiU(QWidget* parent = nullptr);

    // A number cell of columns 4 to 6 as the list shows it.
    static QString numberCell(double value);
    // The No cell: the number right-aligned in five characters.
    static QString noCell(double number);

    // The window's answer to a click in a cell (row, column, x, y): true consumes it.
    void setCellClickHandler(std::function<bool(int, int, int, int)> handler) {
        cellClick_ = std::move(handler);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<bool(int, int, int, int)> cellClick_;
};
