#pragma once

// The build switches of the slip lists and slip prints, set by the edition code at
// start-up (all off in the general build); the code behind them is compiled in every
// build.
struct SlipSwitches {
    bool salesListCreation = false;  // the sales slip list dates each slip by its entry, to the minute
    bool receiptPieceUnits = false;  // the A4 three-part receipt member prints each line's unit
    bool threePartTotalBox = false;  // the A4 three-part pieces repeat the slip total in a box
};

SlipSwitches& slipSwitches();
