#include "editions/EditionSet.h"

// Compiled once per build configuration, with that configuration's switches.
EditionSet builtEditions() {
    EditionSet on;
    on.sry = TALVEX_SRY;
    on.kthm = TALVEX_KTHM;
    on.hdmr = TALVEX_HDMR;
    on.tovrik = TALVEX_TOVRIK;
    on.shirasuna = TALVEX_SHIRASUNA;
    // The registers' own switches.
    on.registerReport = TALVEX_SWITCH_REGISTER_REPORT;
    on.previousSale = TALVEX_SWITCH_PREVIOUS_SALE;
    on.printOnRegistration = TALVEX_SWITCH_PRINT_ON_REGISTRATION;
    on.receiptEndMark = TALVEX_SWITCH_RECEIPT_END_MARK;
    // The slip lists' and slip prints' own.
    on.salesListCreation = TALVEX_SWITCH_SALES_LIST_CREATION;
    on.receiptPieceUnits = TALVEX_SWITCH_RECEIPT_PIECE_UNITS;
    on.threePartTotalBox = TALVEX_SWITCH_THREE_PART_TOTAL_BOX;
    return on;
}
