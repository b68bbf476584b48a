#pragma once

#include "lib/QUBRAlistBox.h"

// The stock grid of the product grid editor: the products of the product grid's filter
// with their opening stock at one branch, the only cell edited. Leaving a stock cell
// writes its count to that branch at once (ProdMasterStore::writeOpeningCount); a
// refused write puts back the count it had and is told once. The
// rows always belong to the branch the grid writes to: a load without a filter takes
// the new branch and empties the grid.
class LBprodMasterListEditZAIKO : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBprodMasterListEditZAIKO(QWidget* parent = nullptr);

    void loadData(int categoryU_CODE, const QString& searchWords, int shitenU_CODE);
    int shitenU_CODE() const { return shitenU_CODE_; }

    bool CellKeyDown(int row, int column, const QString& key) override;

private:
    void setProdData(int row, int column);

    int shitenU_CODE_ = 0;
};
