#pragma once

// Which customer editions a build carries. Only the configuration's own small file
// (BuiltEditions.cpp) reads the build switches; the rest of the program learns of an
// edition through the hooks the edition code fills at start-up.
struct EditionSet {
    bool sry = false;
    bool kthm = false;
    bool hdmr = false;
    bool tovrik = false;
    bool shirasuna = false;

    // The registers' own switches: the period report (their 集計 buttons; which edition
    // carries it is open) and the TOVRIK register's three.
    bool registerReport = false;
    bool previousSale = false;         // the customer display keeps a registered sale
    bool printOnRegistration = false;  // registering prints the receipt
    bool receiptEndMark = false;       // the receipt ends in a white end mark
    // The slip lists' and slip prints' switches.
    bool salesListCreation = false;  // the sales slip list dates each slip by its entry
    bool receiptPieceUnits = false;  // the A4 three-part receipt print shows the units
    bool threePartTotalBox = false;  // the A4 three-part print repeats the slip total in a box

    // The pre-printed continuous form and the like belong to every customer edition.
    bool anyCustomer() const { return sry || kthm || hdmr || tovrik || shirasuna; }
    static EditionSet none() { return {}; }
    static EditionSet all() { return {true, true, true, true, true}; }
};

// The editions this executable was built with.
EditionSet builtEditions();
