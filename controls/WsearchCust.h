#pragma once

#include <QString>

#include "controls/WsearchDialog.h"

class LBcustSearch;

// The customer and supplier look-up ("取引先検索"). One dialog serves one look-up.
class WsearchCust : public WsearchDialog {
    Q_OBJECT

public:
    WsearchCust();

    // The chosen partner's U_CODE; 0 nothing chosen, -1 cancelled. A single match is
    // returned without showing the dialog. The dialog is closed on return.
    int mainLoop(const QString& searchText, int custCat);

    LBcustSearch* list() const;
};
