#pragma once

#include <QString>

#include <optional>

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
    // Whether the search text finds a product, the dialog left as it is.
    static bool findsAny(const QString& searchText);

    LBprodSearch* list() const;

private:
    // What wouldAsk read, for a mainLoop with the same search in the same turn of the event
    // loop: one read of the products for both. A later one reads them again.
    struct Loaded {
        QString searchText;
        int custU_CODE = 0;
        int result = 0;
    };
    std::optional<Loaded> loaded_;
};
