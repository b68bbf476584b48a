#include "data/MSTsryPriceMEISAI.h"
#include "editions/EditionHooks.h"
#include "slips/SlipPrintData.h"
#include "slips/SlipWindowBase.h"

namespace {

// The SRY edition's lines: their price decisions and process prices print with them, and
// the process prices entered for a new line follow it once it is added.
void installSrySlipHooks(bool on) {
    SlipPrintData::setProcessRowsOn(on);
    SlipWindowBase::LineAddedHook follow;
    if (on)
        follow = [](int slipU_CODE, int pendingLineU_CODE) {
            // A failure has been told and leaves the prices where they were.
            MSTsryPriceMEISAI::LIBfollowNewestLine(slipU_CODE, pendingLineU_CODE).ignore();
        };
    SlipWindowBase::setLineAddedHook(std::move(follow));
}

}  // namespace

void installSlipEditionHooks(const EditionSet& on) {
    installSrySlipHooks(on.sry);
}
