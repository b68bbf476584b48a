#pragma once

#include <functional>

#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAresult.h"
#include "slips/EstimatePrintLayout.h"

class SlipWindowBase;

// The print of a slip as its kind's sheet (the kind's traits name it): the estimate
// sheet, the order sheet, the purchase-order sheet. One call prints a stored slip; the
// print button of a slip window presses it.
class SlipSheetPrint {
public:
    struct Options {
        // The tab a first press brings forward instead of printing (the estimate's print
        // options); -1: every press prints.
        int printTab = -1;
        EstimatePrintLayout::Options estimate{};
    };

    // The page setup key of a sheet on this workstation.
    static QString setupKey(SlipSheet sheet);

    // Prints stored slip `headU_CODE` as `sheet`: loaded before any dialog (a missing
    // header or partner is told, a slip without lines ends silently), the page setup
    // kept under the sheet's key, the printer; `count` runs once it printed. True when
    // it printed.
    static bool print(SlipSheet sheet, int headU_CODE, const EstimatePrintLayout::Options& estimate = {},
                      const std::function<QUBRAresult()>& count = {});

    // The window's print button: a changed slip is saved and the stored slip opened
    // again on the tab shown, then printed as its kind's sheet and the print counted.
    static void press(SlipWindowBase& window, const Options& options);
    static void press(SlipWindowBase& window) { press(window, Options()); }
};
