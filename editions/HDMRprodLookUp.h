#pragma once

#include <QString>

class LBprodSearchHDMR;

// The HDMR edition's product field look-up (EFprod's search hook): the product search
// dialog, where a product whose stock ledger is still being rebuilt shows no stock as
// final; its stock is read again by itself once the ledger is whole.
class HDMRprodLookUp {
public:
    static int lookUp(const QString& searchText, int custU_CODE);
    // Keeps the stock column of `list` true to the ledgers from each load on, for as
    // long as the list lives.
    static void watchStock(LBprodSearchHDMR* list);
};
