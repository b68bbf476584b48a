/*
 * Runs the customer entry field as a small state machine around FLGsearchEnable. While the search
 * is armed, Return or Enter opens the look-up, and a pick stores the code, shows the name and
 * disarms it; after that the same keys go to the window through keyDown(). Emptying the text arms
 * it again. The code is set before changeCustU_CODE is emitted, so a handler reads the new one.
 */
#include "masters/EFcustBase.h"

#include <QPalette>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/WsearchCust.h"

EFcustBase::EFcustBase(QWidget* parent) : EFbase(parent) {}

void EFcustBase::paint(bool pink) {
    QPalette p = palette();
    p.setColor(QPalette::Base, pink ? QColor(0xFF, 0xEE, 0xEE) : QColor(0xFF, 0xFF, 0xFF));
    setPalette(p);
}

void EFcustBase::Event_Open() {
    setText(QString());
    custU_CODE = 0;
    FLGsearchEnable = true;
    FLGneedWait = false;
    Event_open();
}

void EFcustBase::Event_open() {
    emit open();
}

bool EFcustBase::Event_KeyDown(const QString& key) {
    if (key != QString(QChar(13)) && key != QString(QChar(3))) return false;
    if (!FLGsearchEnable) {
        keyDown(key);
        return true;
    }
    int n = 0;
    {
        WsearchCust dialog;
        n = dialog.mainLoop(QUBRAmakeSearchStr(text()), custCat);
    }
    // Nothing was picked: the typed word and the armed search stay for another try.
    if (n < 1) {
        setFocus();
        return true;
    }
    custU_CODE = n;
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select name from TBLcust where U_CODE=?"), {n});
    // Cleared before setText(), because Event_TextChange() paints by this flag.
    FLGsearchEnable = false;
    if (rs.RecordCount() == 1) {
        setText(rs.IdxField(1).UTF8value());
        paint(false);
    } else {
        setText(QStringLiteral("※　検索異常　※"));
        paint(true);
    }
    emit changeCustU_CODE();
    // With FLGneedWait set, the key is not passed on after a pick.
    if (!FLGneedWait) keyDown(key);
    setCursorPosition(int(text().size()));
    return true;
}

void EFcustBase::Event_TextChange() {
    // Only an emptied field drops the code; editing part of the name keeps it.
    if (text().isEmpty()) {
        FLGsearchEnable = true;
        custU_CODE = 0;
        emit changeCustU_CODE();
    }
    paint(FLGsearchEnable);
    emit textChange();
}

void EFcustBase::setCustData(int code, const QString& name) {
    setText(name);
    custU_CODE = code;
    FLGsearchEnable = code == 0;
    paint(FLGsearchEnable);
    emit changeCustU_CODE();
}
