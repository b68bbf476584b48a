#pragma once

#include <functional>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "slips/SlipWindowRegistry.h"

class LedgerJobs;
class SlipWindow;

// The application as a test's windows reach it, without the application object: no
// start-up road, no main window. It holds new table objects (as a company's start-up
// makes them; the defaults record is the test's to make), a slip-window registry of its
// own, the window slots and the editor count, and is App() while it exists. No slip kind
// has a window until the test registers one (registerSlipWindows() for the program's
// windows, or a stand-in). Runs on the user-interface thread.
class TestAppContext : public AppContext, public TableObjects {
public:
    TestAppContext();
    ~TestAppContext() override;

    TableObjects& tables() override { return *this; }
    void WINdenpyoOpen(int kind, int slipCode) override;
    void WINdenpyoClose(int kind, int registryIndex) override;
    bool WINdenpyoCheckOpened(int kind, int slipCode) override;
    void registerSlipWindow(int kind, std::function<SlipWindow*()> factory) override;
    LedgerJobs* ledgerJobs() const override { return ledgerJobs_; }
    void setLedgerJobs(LedgerJobs* jobs) { ledgerJobs_ = jobs; }
    // There is no main window whose button would work again.
    void windowClosed(AppButton) override {}

    // The program's slip windows, every kind, as the application registers them.
    void registerSlipWindows();

    // Registry contents by kind (see SlipWindowRegistry).
    int WINdenpyoCount(int kind) const { return registry_.count(kind); }
    SlipWindow* WINdenpyo(int kind, int index) const { return registry_.window(kind, index); }
    int WINdenpyoU_CODE(int kind, int index) const { return registry_.code(kind, index); }

private:
    SlipWindowRegistry registry_;
    LedgerJobs* ledgerJobs_ = nullptr;
};
