/*
 * Prints one receipt per call through the shared batch. The batch gets pointers to the two
 * accepted flags and the session, so what one print accepted is there for the next.
 */
#include "register/RegisterReceiptPrinter.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

#include "lib/AppContext.h"
#include "lib/QUBRAprintBatch.h"
#include "register/ReceiptLayout.h"

bool RegisterReceiptPrinter::print(const RegisterReceipt& receipt, QUBRApageSetupStore* store,
                                   bool shiftHeld) {
    if (shiftHeld) clear();
    const QUBRAprintBatch batch{.setupKey = ReceiptLayout::kSetupKey,
                                .store = store,
                                .documents = 1,
                                .layout = [&](int) { return std::make_shared<ReceiptLayout>(receipt); },
                                .setupAccepted = &setupAccepted_,
                                .printerAccepted = &printerAccepted_,
                                .session = &session_};
    // One document is asked for, so 1 is the only success; any other count drops the kept choices.
    const bool printed = batch.exec() == 1;
    if (!printed) clear();
    return printed;
}

void RegisterReceiptPrinter::clear() {
    setupAccepted_ = printerAccepted_ = false;
    session_.forgetPrinter();
}

void RegisterReceiptPrinter::pushByKey(QAbstractButton* button) {
    // click() runs directly connected slots before it returns, so shiftHeld() sees byKey_ set
    // during them.
    const QScopedValueRollback typed(byKey_, true);
    button->click();
}

bool RegisterReceiptPrinter::shiftHeld() const {
    return !byKey_ && AppContext::liveModifiers().testFlag(Qt::ShiftModifier);
}
