/*
 * Passes the slip-window calls on to the context's own registry_, which the header's count, window
 * and code lookups read too, so a test can look there after its windows open or close.
 */
#include "testsupport/TestAppContext.h"

#include "slips/SlipWindowKinds.h"

TestAppContext::TestAppContext() {
    createTableObjects();
}

TestAppContext::~TestAppContext() = default;

void TestAppContext::WINdenpyoOpen(int kind, int slipCode) {
    registry_.open(kind, slipCode);
}

void TestAppContext::WINdenpyoClose(int kind, int registryIndex) {
    registry_.close(kind, registryIndex);
}

bool TestAppContext::WINdenpyoCheckOpened(int kind, int slipCode) {
    return registry_.checkOpened(kind, slipCode);
}

void TestAppContext::registerSlipWindow(int kind, std::function<SlipWindow*()> factory) {
    registry_.setFactory(kind, std::move(factory));
}

void TestAppContext::registerSlipWindows() {
    registerSlipWindowKinds();
}
