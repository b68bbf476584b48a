#pragma once

class QWidget;

// Puts the keyboard into direct Roman input for this widget: the input method is switched
// off on it and it asks for Latin input. Nothing is remembered or restored; a field calls it
// each time it gets the focus (setReadOnly turns the input method back on).
void QUBRAimeOff(QWidget* widget);
