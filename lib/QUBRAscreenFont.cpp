/*
 * Lays the default print family and a pixel size over a new font or a control's own.
 */
#include "lib/QUBRAscreenFont.h"

#include <QWidget>

#include "lib/QUBRAgraphics.h"

namespace {

void applyTo(QFont& font, int designedPoints) {
    if (const QString family = QUBRAdefaultPrintFont(); !family.isEmpty()) font.setFamily(family);
    // QFont takes only pixel sizes above zero, so anything lower becomes 1.
    font.setPixelSize(designedPoints > 0 ? designedPoints : 1);
}

}  // namespace

QFont QUBRAscreenFont(int designedPoints) {
    QFont font;
    applyTo(font, designedPoints);
    return font;
}

void QUBRAsetScreenFont(QWidget* control, int designedPoints) {
    QFont font = control->font();
    applyTo(font, designedPoints);
    control->setFont(font);
}
