#pragma once

// Registers how the window of every slip kind is made with the application of this run
// (App().registerSlipWindow), as the program starts; a test registers them the same way.
void registerSlipWindowKinds();
