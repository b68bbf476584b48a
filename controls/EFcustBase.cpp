#include "controls/EFcustBase.h"

#include "lib/QUBRAdb.h"
#include "controls/WsearchCust.h"

// Other keys stay with the field: the window hears only Return and Enter.
EFcustBase::EFcustBase(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xEE, 0xEE), false) {}

int EFcustBase::runSearch(const QString& searchStr) {
    WsearchCust dialog;
    return dialog.mainLoop(searchStr, custCat);
}

bool EFcustBase::readShown(int code, QString* shown) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select name from TBLcust where U_CODE=?"), {code});
    if (rs.RecordCount() != 1) return false;
    *shown = rs.IdxField(1).UTF8value();
    return true;
}

void EFcustBase::Event_TextChange() {
    EFcodeSearch::Event_TextChange();
    emit textChange();
}

void EFcustBase::setCustData(int code, const QString& name) {
    showCode(code, name);
}
