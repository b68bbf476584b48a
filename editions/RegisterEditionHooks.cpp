/*
 * Copies the register's three switches from the edition set into the one shared set of register
 * switches.
 */
#include "editions/EditionHooks.h"
#include "register/RegisterSwitches.h"

void installRegisterEditionHooks(const EditionSet& on) {
    RegisterSwitches& s = registerSwitches();
    s.previousSale = on.previousSale;
    s.printOnRegistration = on.printOnRegistration;
    s.receiptEndMark = on.receiptEndMark;
}
