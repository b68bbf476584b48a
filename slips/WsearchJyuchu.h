#pragma once

#include <QString>

#include "controls/WsearchDialog.h"

class LBjyuchuSearch;

// The order-received look-up (titled like the product look-up, "商品検索"). It has no
// cancel button: Escape in the list cancels.
class WsearchJyuchu : public WsearchDialog {
    Q_OBJECT

public:
    WsearchJyuchu();

    // The chosen order's U_CODE; 0 nothing chosen, -1 cancelled. A single match is
    // returned without showing the dialog. The dialog is closed on return.
    int mainLoop(const QString& searchText);

    LBjyuchuSearch* list() const;
};
