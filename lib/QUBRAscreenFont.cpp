#include "lib/QUBRAscreenFont.h"

#include <QWidget>

#include "lib/QUBRAgraphics.h"

namespace {

void applyTo(QFont& font, int partPoints) {
    if (const QString family = QUBRAdefaultPrintFont(); !family.isEmpty()) font.setFamily(family);
    font.setPixelSize(partPoints > 0 ? partPoints : 1);
}

}  // namespace

QFont QUBRAscreenFont(int partPoints) {
    QFont font;
    applyTo(font, partPoints);
    return font;
}

void QUBRAsetScreenFont(QWidget* control, int partPoints) {
    QFont font = control->font();
    applyTo(font, partPoints);
    control->setFont(font);
}
