#pragma once

#include "lib/QUBRAwindow.h"

class QLabel;

// The register's customer display "レジモード": three captioned amounts (total,
// amount received, change) for a second screen that faces the customer. The
// register windows write the amount texts and open, size and place it
// (WINopenSubDisplay) in the application's slot WINsubDisplayPOS. When it is moved
// it centres itself on the second screen if it lies wholly off the main screen, then
// stores its position in the settings row (memory and TBLdefParam), so it reappears
// there. Closing it destroys it and empties the slot; it closes with its register.
class WsubDisplayPOS : public QUBRAwindow {
    Q_OBJECT

public:
    // Creates the display and shows it.
    WsubDisplayPOS();
    // The display in the application's slot, or nullptr.
    static WsubDisplayPOS* current();
    // Opens (when missing), sizes and places the display: at its stored place, or on the
    // main screen; does nothing with fewer than two screens.
    static void WINopenSubDisplay(bool atMainScreen);
    static void closeDisplay();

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
