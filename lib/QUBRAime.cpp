#include "lib/QUBRAime.h"

#include <QWidget>

namespace {

constexpr Qt::InputMethodHints kRomanHints = Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                             Qt::ImhNoPredictiveText | Qt::ImhPreferLatin | Qt::ImhLatinOnly;

}  // namespace

void QUBRAimeOff(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Set while the widget has the focus, the hints reach the input method at once.
    widget->setInputMethodHints(widget->inputMethodHints() | kRomanHints);
}

bool QUBRAimeIsOff(const QWidget* widget) {
    return widget && !widget->testAttribute(Qt::WA_InputMethodEnabled) &&
           (widget->inputMethodHints() & kRomanHints) == kRomanHints;
}
