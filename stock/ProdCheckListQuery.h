#pragma once

#include "lib/QUBRAquery.h"

// Every product, retired ones too, with its category, model number and name and a
// check box cleared, for ticking the products whose ledgers are printed together:
// by category number (products without a category first), model number, reading.
class ProdCheckListQuery {
public:
    static const QUBRAquery& query();
    static QUBRAresultTable run();
};
