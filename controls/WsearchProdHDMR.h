#pragma once

#include <QString>

#include "controls/WsearchDialog.h"

class LBprodSearchHDMR;

// The HDMR edition's product look-up ("商品検索"): always shown, even for one match;
// resizable from 590 x 360 up to the screen's available area less 80 each way, with the
// list and the two lines following its size.
class WsearchProdHDMR : public WsearchDialog {
    Q_OBJECT

public:
    WsearchProdHDMR();

    static WsearchProdHDMR& shared();

    // The chosen product's U_CODE; 0 nothing chosen, -1 cancelled. Closed on return.
    int mainLoop(const QString& searchText);
    // The edition's product field look-up (EFprod's search hook) in a dialog of its own; it
    // shows no customer's prices.
    static int lookUp(const QString& searchText, int custU_CODE);

    LBprodSearchHDMR* list() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void resizeWindow();
};
