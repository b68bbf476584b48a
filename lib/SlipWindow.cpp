#include "lib/SlipWindow.h"

#include <QWidget>

void SlipWindow::bringToFront() {
    QWidget* w = asWidget();
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}
