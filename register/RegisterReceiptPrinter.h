#pragma once

#include "lib/QUBRAprintSession.h"
#include "register/RegisterReceipt.h"

class QAbstractButton;
class QUBRApageSetupStore;

// Prints receipts for one register window and keeps which of the two print dialogs it
// has passed, with the output the printer dialog chose: the first receipt shows the
// page setup and the printer dialog, later ones print at once on the kept setup and
// that printer, or, where it wrote a file, each in a new file beside it. Shift held, or
// a receipt that did not print (a dialog cancelled, no printer), makes the next one ask
// both again.
class RegisterReceiptPrinter {
public:
    // True when the receipt came out; a failure other than a cancel has been told.
    bool print(const RegisterReceipt& receipt, QUBRApageSetupStore* store, bool shiftHeld);
    void clear();
    bool kept() const { return setupAccepted_ && printerAccepted_; }
    // Pushes `button` (print, or a booking that prints) for a typed key: "*" and "+" are
    // typed with Shift on the main keyboard, and that Shift is the key's, not a request
    // to choose the page setup and printer again.
    void pushByKey(QAbstractButton* button);
    // Whether a receipt printed now asks both dialogs again: Shift held, unless a key pushed.
    bool shiftHeld() const;

private:
    bool byKey_ = false;
    bool setupAccepted_ = false;
    bool printerAccepted_ = false;
    QUBRAprintSession session_{QUBRAprintSession::Files::Separate};
};
