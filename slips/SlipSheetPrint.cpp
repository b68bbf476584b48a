#include "slips/SlipSheetPrint.h"

#include <QTabWidget>

#include "slips/HachuPrintLayout.h"
#include "slips/JyuchuPrintLayout.h"
#include "slips/SlipWindowBase.h"

QString SlipSheetPrint::setupKey(SlipSheet sheet) {
    // The order and purchase-order sheets share their setup with the sales slip's A4 sheets.
    return sheet == SlipSheet::Estimate ? QStringLiteral("LIST-MJH") : QStringLiteral("NOU-A4");
}

bool SlipSheetPrint::print(SlipSheet sheet, int headU_CODE, const EstimatePrintLayout::Options& estimate,
                           const std::function<QUBRAresult()>& count) {
    SlipPrintData slip;
    SlipPrintData::Reading reading;
    if (sheet == SlipSheet::PurchaseOrder) reading.partner = SlipPrintData::Reading::Partner::Supplier;
    const auto run = [&](QUBRAprintLayout& layout) {
        return slip.print(layout, headU_CODE, setupKey(sheet), reading, count);
    };
    switch (sheet) {
        case SlipSheet::Estimate: {
            EstimatePrintLayout layout(slip, estimate);
            return run(layout);
        }
        case SlipSheet::Order: {
            JyuchuPrintLayout layout(slip);
            return run(layout);
        }
        case SlipSheet::PurchaseOrder: {
            HachuPrintLayout layout(slip);
            return run(layout);
        }
        case SlipSheet::None:
            break;
    }
    return false;
}

void SlipSheetPrint::press(SlipWindowBase& window, const Options& options) {
    if (options.printTab >= 0 && window.TPmain()->currentIndex() != options.printTab) {
        window.TPmain()->setCurrentIndex(options.printTab);
        return;
    }
    // Every print works on the slip as stored, freshly loaded.
    if (!window.saveAndReopen()) return;
    // Counting moves the slip's stamp: the window follows it, so its next save is not
    // taken for a change made elsewhere.
    print(SlipKindTraits::of(window.kind()).sheet, window.editU_CODE, options.estimate,
          [&window] { return window.countPrintRun(); });
}
