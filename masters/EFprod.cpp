/*
 * Handles the product field's keys and text around FLGsearchEnable: while it is set, Return or
 * Enter opens the look-up that the build selects, and a pick reads the product's name and clears
 * it. prodU_CODE changes before changeProdU_CODE is emitted, so a handler reads the new code.
 */
#include "masters/EFprod.h"

#include <QPalette>

#include "lib/QUBRAtext.h"
#if TALVEX_HDMR
#include "slips/WsearchProdHDMR.h"
#else
#include "slips/WsearchProd.h"
#endif

EFprod::EFprod(QWidget* parent) : EFbase(parent) {}

void EFprod::paint(bool pink) {
    QPalette p = palette();
    p.setColor(QPalette::Base, pink ? QColor(0xFF, 0xEE, 0xEE) : QColor(0xFF, 0xFF, 0xFF));
    setPalette(p);
}

void EFprod::Event_Open() {
    setText(QString());
    prodU_CODE = 0;
    FLGsearchEnable = true;
    FLGneedWait = false;
    emit open();
}

bool EFprod::Event_KeyDown(const QString& key) {
    // Other keys are handed to the window too, but false is returned for them, where a handled
    // Return or Enter gives true.
    if (key != QString(QChar(13)) && key != QString(QChar(3))) {
        keyDown(key);
        return false;
    }
    if (!FLGsearchEnable) {
        keyDown(key);
        return true;
    }
    int n = 0;
    {
#if TALVEX_HDMR
        WsearchProdHDMR dialog;
        n = dialog.mainLoop(QUBRAmakeSearchStr(text()));
#else
        WsearchProd dialog;
        n = dialog.mainLoop(QUBRAmakeSearchStr(text()), custU_CODE);
#endif
    }
    // A cancelled look-up changes neither text nor code, and the search stays armed.
    if (n < 1) {
        setFocus();
        return true;
    }
    prodU_CODE = n;
    MSTprod_.searchDataP(QStringLiteral("name"), QStringLiteral("where U_CODE=?"), {n});
    // Has to come before setText(), since Event_TextChange() picks the colour from this flag.
    FLGsearchEnable = false;
    if (MSTprod_.recordCount == 1) {
        setText(MSTprod_.dat[0].Name);
        paint(false);
    } else {
        setText(QStringLiteral("※　検索異常　※"));
        paint(true);
    }
    emit changeProdU_CODE();
    if (!FLGneedWait) keyDown(key);
    setCursorPosition(int(text().size()));
    return true;
}

void EFprod::Event_TextChange() {
    if (text().isEmpty()) {
        FLGsearchEnable = true;
        prodU_CODE = 0;
        emit changeProdU_CODE();
    }
    paint(FLGsearchEnable);
}

void EFprod::setProdData(int code, const QString& name) {
    setText(name);
    prodU_CODE = code;
    // Code 0 means no product, so the field is armed for a search even when a name is passed.
    FLGsearchEnable = code == 0;
    paint(FLGsearchEnable);
    emit changeProdU_CODE();
}
