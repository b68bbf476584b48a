#pragma once

#include <QFont>

class QWidget;

// How big text is on screen, decided here for every window. The windows are laid out
// in pixels for a screen of 72 dots per inch, where a font of 12 points is 12 pixels
// high; a box of 20 pixels holds such a line. So the point sizes the windows were
// designed with are taken as pixel sizes, whatever the screen's resolution, and the
// boxes hold their text as laid out. The family is the installed Japanese font that the
// printed forms use as well.

// The screen font at a window's designed point size.
QFont QUBRAscreenFont(int designedPoints);
// Sets a control's font to the screen font at its designed point size, keeping its
// weight and style. Every window sets itself to 12, the windows' system font.
void QUBRAsetScreenFont(QWidget* control, int designedPoints);
