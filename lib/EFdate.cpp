#include "lib/EFdate.h"

#include <QColor>
#include <QPalette>

#include "lib/QUBRAdate.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAtext.h"

EFdate::EFdate(QWidget* parent) : EFbase(parent) {}

void EFdate::Event_GotFocus() {
    QUBRAimeOff(this);
    emit GotFocus();
}

void EFdate::Event_TextChange() {
    const bool accepted = QUBRAcheckDateFormat(text());
    FLGvalid = accepted && !QUBRAtrimAll(text()).isEmpty();
    QPalette p = palette();
    p.setColor(QPalette::Base, accepted ? QColor(255, 255, 255) : QColor(255, 238, 238));
    setPalette(p);
    emit textChange();
}

bool EFdate::Event_KeyDown(const QString& key) {
    // Compared as text with single characters: control keys sort before " ".
    const QString k = foldKey(key);
    if (k < QLatin1String(" ")) return keyDown(k);
    if (k == QLatin1String("-") || k == QLatin1String("/")) return false;
    if (k < QLatin1String("0")) return true;
    if (k <= QLatin1String("9")) return keyDown(k);
    return true;
}
