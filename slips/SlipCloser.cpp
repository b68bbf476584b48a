/*
 * Marks one source slip as timed out, unless a window has it open.
 */
#include "slips/SlipCloser.h"

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSThead.h"

QUBRAresult SlipCloser::close(int kind, int slipCode) {
    if (App().WINdenpyoCheckOpened(kind, slipCode)) return {};
    DMSThead closed;
    closed.U_CODE = slipCode;
    closed.FLGtimeOut = true;
    // The row is otherwise default, so just this column is named.
    return Tables().MSThead->updateRecord(closed, {&DMSThead::FLGtimeOut});
}
