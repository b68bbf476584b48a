#pragma once

#include <QString>

#include "masters/LBmasterList.h"

// The list of the product master window (ProdListQuery): every product, or those whose
// search key holds a search word, with category, numbers, name, three prices and
// supplier, in category order. Column 0 holds the U_CODE, hidden. addRowComplete
// follows every load and every one-row refresh that found its product.
class LBprodMaster : public LBmasterList {
    Q_OBJECT

public:
    explicit LBprodMaster(QWidget* parent = nullptr);

    void loadData(const QString& searchText) override;
    // Shows one product again: in a new last row with append, otherwise in its row
    // (a new last row when no row shows it). Nothing changes when it is not found.
    virtual void dispOneLineForEditOrAdd(int code, bool append);

private:
    void getTotalDataCount();
};
