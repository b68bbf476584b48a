#include "lib/QUBRAime.h"

#include <QWidget>

void QUBRAimeOff(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    widget->setInputMethodHints(widget->inputMethodHints() | Qt::ImhPreferLatin | Qt::ImhLatinOnly);
}
