#pragma once

#include "lib/QUBRAlistBox.h"
#include "masters/ProdMasterStore.h"

// The product grid of the product grid editor: the products of a category, of a search
// text or both (ProdGridQuery), edited in place. A cell left with a text other than the
// one it had on entry writes its whole row at once (ProdMasterStore::writeGridRow); the
// 廃番 box writes on every click; "=" in 売価 gives every listed row that price, in one
// transaction. Cells keep exact numbers: a cell still showing its loaded value writes
// that value, an edited one the number typed. A write that fails, or finds the product
// deleted elsewhere, puts back what is stored and is told once.
class LBprodMasterListEdit : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBprodMasterListEdit(QWidget* parent = nullptr);

    int prodTotalCount = 0;  // rows of TBLprod at the last load

    // Beeps and keeps the rows when neither a category nor a search text narrows them.
    void loadData(int categoryU_CODE, const QString& searchWords);

    bool CellKeyDown(int row, int column, const QString& key) override;

signals:
    void addRowComplete();

private:
    void Event_CellGotFocus(int row, int column);
    void Event_CellTextChange(int row, int column);
    void Event_CellLostFocus(int row, int column);
    void checkChanged(const QModelIndex& from, const QModelIndex& to, const QList<int>& roles);
    void setProdData(int row, int column);
    // A click on 取停 where products stop by model number (ProdModelStop::byModel): every product of the
    // row's model number, after asking.
    void stopModel(int row);
    void dispRatio(int row);
    // The row's values as written, after the rate rule on its 売価 cell.
    ProdGridValues rowValues(int row);
    QUBRAcurrency number(int row, int column) const;
    int roundingCode() const;

    bool loading_ = false;
    // The discount shown when the cell being edited was entered: a refused price puts it back.
    QString discountOnEntry_;
};
