#pragma once

class QWidget;

// Puts the keyboard into direct Roman input for this widget: the input method is switched
// off on it, and the widget tells the input method that what is typed is hidden, sensitive
// Latin text, which is what makes an input method that ignores the switch (fcitx5 with
// Mozc under Qt 6 does) step aside and pass the keys on as typed; free-text fields keep it.
// Nothing is remembered or restored; a field calls it each time it gets the focus
// (setReadOnly turns the input method back on). The text is shown as usual.
void QUBRAimeOff(QWidget* widget);

// Whether the widget's keyboard is in direct Roman input (QUBRAimeOff).
bool QUBRAimeIsOff(const QWidget* widget);

// A field where codes are scanned and names may be typed: the input method stays on it, in
// direct Roman input each time the field gets the focus and each time `QUBRAimeRoman` is
// called, so that keys and scans arrive as typed; the person turns Japanese on there with
// the input method's own key (半角/全角, Ctrl+Space). fcitx5 is told through its session
// bus; where it does not run, nothing is sent.
void QUBRAimeRomanAtFocus(QWidget* widget);
// The input method of the widget with the focus put into direct Roman input now.
void QUBRAimeRoman();
