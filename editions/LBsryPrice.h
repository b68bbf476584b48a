#pragma once

#include <QVector>

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The unit prices of one product's processes under three chosen conditions: after the
// marker and the blade diameter (刃径) one column per process, one row per stored
// diameter. Each price cell holding a stored row carries its U_CODE as tag. Every change
// of a cell's text is stored at once: a diameter in every price row of its grid row, a
// price in its own row, or, where the process has none at that diameter, in a new row
// that the cell then tags. A write that fails puts the stored text back and is told.
class LBsryPrice : public QUBRAlistBox {
    Q_OBJECT

public:
    enum { Marker, Hakei, FirstProcess };

    explicit LBsryPrice(QWidget* parent = nullptr);

    // Rebuilds the columns and rows for the product and the conditions of groups 1 to 3.
    void loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3);
    // Appends a row whose price rows, one per process column at diameter 0 and price 0,
    // are stored together; the row added, -1 when none was stored (told already).
    int addData(qint32 prodU_CODE);

    int processColumns() const { return int(processNameU_CODE.size()); }

protected:
    bool CellKeyDown(int row, int column, const QString& key) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setFormat(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3);
    void Event_CellTextChange(int row, int column);
    // The keys of the stored price rows of a grid row.
    QVector<qint32> priceRows(int row) const;
    void setPriceCell(int row, int column, qint32 U_CODE, const QString& text);

    QVector<qint32> processNameU_CODE;
    qint32 prodU_CODE_ = 0;
    // The text of the cell being edited as it is stored.
    QString stored_;
    LBheadingSort* sort_ = nullptr;
};
