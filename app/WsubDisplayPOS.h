#pragma once

#include "lib/QUBRAwindow.h"

class QLabel;

// The register's customer display "レジモード": three captioned amounts (total,
// amount received, change) for a second screen that faces the customer. The
// register windows write the amount texts; the application object opens, sizes
// and places it (TALVEX::WINopenSubDisplay). When it is moved it centres itself on
// the second screen if it lies wholly off the main screen, then stores its
// position in the settings row (memory and TBLdefParam), so it reappears there.
// Closing it destroys it and empties the application object's slot.
class WsubDisplayPOS : public QUBRAwindow {
    Q_OBJECT

public:
    // Creates the display and shows it.
    WsubDisplayPOS();

    QLabel* STlabel01 = nullptr;
    QLabel* STtotalPrice = nullptr;
    QLabel* STlabel02 = nullptr;
    QLabel* STincome = nullptr;
    QLabel* STlabel03 = nullptr;
    QLabel* STleft = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Resized();
    void Event_Moved();

    bool moving_ = false;
};
