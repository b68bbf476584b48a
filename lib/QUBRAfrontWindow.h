#pragma once

#include <QList>

class QWidget;

// The window the user is looking at, for what is put over it (a wait line, a box): the
// modal window while it is shown, else one just opened (see QUBRAnoteOpened), else the
// active window; one just hidden (a box that is closing) gives way to the window it stood
// over; else the first window shown. Never `besides` (the box being placed). Null without a
// shown window.
QWidget* QUBRAfrontWindow(const QWidget* besides = nullptr);

// Gives the keyboard back to `window` (the one in front before a box), and takes it for the
// window in front until the window system names the active window again.
void QUBRAreturnTo(QWidget* window);

// Notes `window`, just put on the screen, until the window system reports that it shows
// it: that report waits for the event loop, and meanwhile the window stands over the
// program's others but is left undrawn (see QUBRAwaitSign).
void QUBRAnoteOpened(QWidget* window);
// The windows noted so, still shown and not yet reported, the newest last.
QList<QWidget*> QUBRAwindowsOpening();
