/*
 * Calls registerWindowKind() of seven slip window classes in turn; SlipWindowRegistry::open()
 * refuses a kind whose factory has not been set, with a notice.
 */
#include "slips/SlipWindowKinds.h"

#include "slips/Westimate.h"
#include "slips/Whachu.h"
#include "slips/Wincome.h"
#include "slips/Wjyuchu.h"
#include "slips/Wpayment.h"
#include "slips/Wshiire.h"
#include "slips/Wuriage.h"

void registerSlipWindowKinds() {
    Westimate::registerWindowKind();
    Wjyuchu::registerWindowKind();
    Whachu::registerWindowKind();
    Wuriage::registerWindowKind();
    Wshiire::registerWindowKind();
    Wincome::registerWindowKind();
    Wpayment::registerWindowKind();
}
