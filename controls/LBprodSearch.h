#pragma once

#include <QString>

#include "controls/LBlookupList.h"

// The list of the product look-up dialog (ProdLookupQuery): every product whose search
// key contains the search form of a text, with its list price, the price a given
// customer pays and the purchase price. loadData hands back the code of a single match
// (list untouched) or fills the list and answers 0. Column 0 holds each row's U_CODE, hidden.
class LBprodSearch : public LBlookupList {
    Q_OBJECT

public:
    explicit LBprodSearch(QWidget* parent = nullptr);

    int loadData(const QString& searchText, int custU_CODE);
};
