#pragma once

#include <QVector>

#include "data/DMSTprod.h"
#include "lib/QUBRAlistBox.h"

// The model-number editor's variants: hidden code, colour or size, list price, selling
// price, ratio and purchase price, edited in place. Each loaded price keeps its stored
// value as the cell's tag, so a price left as shown is written back as stored (the
// list shows whole yen). Return, Enter and Tab walk right, then to the next row's colour;
// Shift+Tab walks left, then to the row above's purchase price; the arrows walk the column.
class LBhdmrProdList : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBhdmrProdList(QWidget* parent = nullptr);

    // Replaces every row by the model's stored variants.
    void loadData(const QString& kataban);
    // Adds a new variant's row under its temporary code; its row index.
    int addNewRow(qint32 code);

    // The row's code: the product's, or the temporary one (below 0) of a new variant.
    qint32 code(int row) const;
    // The price of column 2, 3 or 5: as stored while the cell shows what was loaded,
    // otherwise its text read as a decimal number (0 for none).
    double price(int row, int column) const;

    bool CellKeyDown(int row, int column, const QString& key) override;
};
