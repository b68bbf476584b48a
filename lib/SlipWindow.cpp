/*
 * Brings a slip's own widget forward unless its class overrides this.
 */
#include "lib/SlipWindow.h"

#include "lib/QUBRAwindow.h"

void SlipWindow::bringToFront() {
    QUBRAbringForward(asWidget());
}
