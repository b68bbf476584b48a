/*
 * Supplies the partner look-up and name reading that EFcodeSearch calls after Return or Enter, and
 * passes text changes on to the window.
 */
#include "controls/EFcustBase.h"

#include "data/MSTcust.h"
#include "controls/WsearchCust.h"

// Other keys stay with the field: the window hears only Return and Enter.
EFcustBase::EFcustBase(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xEE, 0xEE), false) {}

int EFcustBase::runSearch(const QString& searchStr) {
    WsearchCust dialog;
    return dialog.mainLoop(searchStr, custCat);
}

bool EFcustBase::readShown(int code, QString* shown) {
    const std::optional<DMSTcust> cust = MSTcust().recordOf(code);
    if (!cust) return false;
    *shown = cust->name;
    return true;
}

// The base goes first, so listeners to textChange find an emptied field already armed with its
// code at 0.
void EFcustBase::Event_TextChange() {
    EFcodeSearch::Event_TextChange();
    emit textChange();
}

void EFcustBase::setCustData(int code, const QString& name) {
    showCode(code, name);
}
