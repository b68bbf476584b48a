#pragma once

// The build switches of the register with a tender window of its own, set by the edition
// code at start-up (all off in the general build); the code behind them is compiled in
// every build.
struct RegisterSwitches {
    bool previousSale = false;         // the customer display keeps a registered sale until the next command
    bool printOnRegistration = false;  // registering prints the receipt with the new slip number
    bool receiptEndMark = false;       // the receipt ends in a white "終わり"
};

RegisterSwitches& registerSwitches();
