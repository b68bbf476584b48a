#pragma once

#include <QString>

#include "controls/LBlookupList.h"

// The list of the customer look-up dialog (CustLookupQuery). loadData hands back the
// code of the only partner that matches a search text on one side, or fills the list
// with every match (none included) for the user to pick from, in reading order.
// Column 0 holds each row's U_CODE, hidden; column 1 the name the dialog shows as the choice.
class LBcustSearch : public LBlookupList {
    Q_OBJECT

public:
    explicit LBcustSearch(QWidget* parent = nullptr);

    // custCat 1 customers, 2 suppliers, anything else both. The U_CODE of a single
    // match (the list is left untouched), otherwise 0 with the list filled.
    int loadData(const QString& searchText, int custCat);
};
