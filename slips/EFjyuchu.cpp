/*
 * Looks an order up by its code and turns its record into the text and code the order field holds.
 */
#include "slips/EFjyuchu.h"

#include "slips/WsearchJyuchu.h"

// The order field arms its search on light yellow.
EFjyuchu::EFjyuchu(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xFF, 0xEE), true) {}

QString EFjyuchu::shownText(const QString& cust1Name, const QString& kenmei, const QString& memo) {
    return u'(' + cust1Name + u')' + kenmei + u' ' + memo;
}

int EFjyuchu::runSearch(const QString& searchStr) {
    WsearchJyuchu dialog;
    return dialog.mainLoop(searchStr);
}

bool EFjyuchu::readShown(int code, QString* shown) {
    const std::optional<DMSThead> h = MSThead_.recordOf(code);
    if (!h) return false;
    *shown = shownText(h->cust1Name, h->kenmei, h->memo);
    return true;
}

void EFjyuchu::setJyuchuData(int code) {
    QString shown;
    // On a failed read shown is still empty, so showCode gets code 0 with no text.
    if (!readShown(code, &shown)) code = 0;
    showCode(code, shown);
}
