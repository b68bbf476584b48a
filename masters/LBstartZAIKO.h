#pragma once

#include <QVector>

#include "lib/QUBRAlistBox.h"
#include "masters/ProdMasterStore.h"

// The product editor's opening stock per branch: one row per branch (closed ones too)
// in number order, with the count typed in place. Column 0 holds the opening-stock
// row's U_CODE (hidden), column 1's tag the branch's, column 2's tag the count as loaded.
class LBstartZAIKO : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBstartZAIKO(QWidget* parent = nullptr);

    // Lists the product's stock as stored; a branch without a row shows 0 until the save writes it.
    void loadData(int prodU_CODE);
    // Lists rows the caller holds (a product not stored yet).
    void showStock(const QVector<ProdOpeningStock>& rows);
    // The rows as the user left them: a count that is no number is 0, a fraction dropped.
    QVector<ProdOpeningStock> stock() const;
    // The count of one row: as loaded while its text is the one shown then, else as typed.
    qint64 count(int row) const;
};
