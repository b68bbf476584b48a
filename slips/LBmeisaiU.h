#pragma once

#include <functional>

#include "lib/QUBRAlistBox.h"

// The list of a sales slip's lines: twelve columns (stored line code, No, model,
// name, unit price, quantity, cost, unit, amount, memo, tax, tax kind) with their
// headings, alignments and the No column as the only one edited in place. Between
// opening and saving these rows are the slip's lines: numbers live as display
// texts, codes and derived amounts in cell tags (column 0 the order the line
// belongs to, 3 the product, 6 the profit, 7 the unit, 10 the taxable amount, 11
// the tax kind). The rows keep the order they were loaded or added in.
class LBmeisaiU : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBmeisaiU(QWidget* parent = nullptr);

    enum Column {
        colU_CODE = 0,
        colNo,
        colKataban,
        colName,
        colTanka,
        colCount,
        colGenka,
        colUnit,
        colPrice,
        colMemo,
        colTax,
        colTaxKind,
    };

    // Replaces every row by the stored lines of slip |slipU_CODE|, in line order.
    // A code below 1 loads them as new lines (line code "0"): a copy into a new slip.
    void loadData(int slipU_CODE);

    // A number cell of columns 4 to 6: whole or with two decimals, blanks in front
    // up to `width` characters (a longer text keeps every digit).
    static QString numberCell(double value, int width = 0);
    // The No cell: the number right-aligned in five characters.
    static QString noCell(double number);
    // The number as plain text: whole without decimals, a fraction with its decimals.
    static QString plainNumber(double number);
    // The word of column 11 for a tax kind: 0 内税, 2 非課税, any other 外税.
    static QString taxKindText(int taxKind);
    // 1 + the highest No of the list (0 when none is positive).
    double nextNumber() const;

    // The window's answer to a click in a cell (row, column, x, y): true consumes it.
    void setCellClickHandler(std::function<bool(int, int, int, int)> handler) {
        cellClick_ = std::move(handler);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<bool(int, int, int, int)> cellClick_;
};
