#pragma once

#include <QString>

#include "controls/WsearchDialog.h"

class LBprodSearch;

// The product look-up ("商品検索"), showing a given customer's prices.
class WsearchProd : public WsearchDialog {
    Q_OBJECT

public:
    WsearchProd();

    // The open shared instance (the register windows), or a new one.
    static WsearchProd& shared();

    // The chosen product's U_CODE; 0 nothing chosen, -1 cancelled. A single match is
    // returned without showing the dialog. The dialog is closed on return.
    int mainLoop(const QString& searchText, int custU_CODE);
    // Whether mainLoop would show the dialog for the person to choose: more than no match,
    // and no single one taken at once.
    bool wouldAsk(const QString& searchText, int custU_CODE);

    LBprodSearch* list() const;
};
