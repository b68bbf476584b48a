#pragma once

#include "lib/QUBRAlistBox.h"

// The list of the stocktake check sheet: one row per product with its computed stock,
// the counted quantity typed in place and the mark. A click on a count starts editing
// it; Return, Enter, Tab and the down arrow move the editing to the count below, the
// up arrow to the one above (Shift turns each round), staying put at either end.
class LBlistMotoPcount : public QUBRAlistBox {
    Q_OBJECT

public:
    static constexpr int kCode = 0, kName = 1, kStock = 2, kCounted = 3, kMark = 4;

    explicit LBlistMotoPcount(QWidget* parent = nullptr);

    // The first row of the product, -1 when the list has none.
    int rowOf(int prodU_CODE) const;

protected:
    bool CellKeyDown(int row, int column, const QString& key) override;

private:
    void Event_CellClick(const QModelIndex& index);
    void Event_CellTextChange(int row, int column);
};
