#pragma once

class QWidget;

// The window the user is looking at, for what is put over it (a wait line, a box): the
// modal or active window while it is shown; one just hidden (a box that is closing)
// gives way to the window it stood over; else the first window shown. Never `besides`
// (the box being placed). Null without a shown window.
QWidget* QUBRAfrontWindow(const QWidget* besides = nullptr);
