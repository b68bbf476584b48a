#pragma once

#include <QString>

#include "controls/LBlookupList.h"

// The list of the order-received look-up (OrderLookupQuery): the orders received
// (slip kind 2) whose search string holds the search form of a text, newest first,
// with customer, subject and memo, amount and gross profit. loadData hands back the
// code of a single match (list untouched) or fills the list and answers 0. Column 0
// holds the slip's U_CODE.
class LBjyuchuSearch : public LBlookupList {
    Q_OBJECT

public:
    explicit LBjyuchuSearch(QWidget* parent = nullptr);

    virtual int loadData(const QString& searchText);
};
