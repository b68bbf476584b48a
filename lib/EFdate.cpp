/*
 * Judges a date while it is typed and again when the field is left. EFbase calls the three
 * overrides: a text change refreshes FLGvalid and the background, and a typed key is judged before
 * the text takes it. impossible() serves both the key check and the beep on LostFocus.
 */
#include "lib/EFdate.h"

#include <QColor>
#include <QPalette>

#include "lib/QUBRAdate.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

EFdate::EFdate(QWidget* parent) : EFbase(parent) {
    // Connected first, so the beep comes before any window hears that the field was left.
    connect(this, &EFbase::LostFocus, this, [this] {
        if (impossible()) QUBRAseam::beep();
    });
}

bool EFdate::impossible() const {
    return !QUBRAtrimAll(text()).isEmpty() && !QUBRAcheckDateFormat(text());
}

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
    if (k < QLatin1String(" ")) {
        // With "2026-02-30" in the field, Tab (9) is answered true here, so EFbase::event does not
        // let the focus move.
        const bool confirms = QUBRAisReturnKey(k) || k == QChar(9);
        if (confirms && impossible()) {
            QUBRAseam::beep();
            return true;
        }
        return keyDown(k);
    }
    // The separators pass without keyDown being asked.
    if (k == QLatin1String("-") || k == QLatin1String("/")) return false;
    if (k >= QLatin1String("0") && k <= QLatin1String("9")) return keyDown(k);
    QUBRAseam::beep();
    return true;
}
