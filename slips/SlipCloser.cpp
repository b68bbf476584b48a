#include "slips/SlipCloser.h"

#include "app/TALVEX.h"
#include "data/MSThead.h"

QUBRAresult SlipCloser::close(int kind, int slipCode) {
    if (App().WINdenpyoCheckOpened(kind, slipCode)) return {};
    DMSThead closed;
    closed.U_CODE = slipCode;
    closed.FLGtimeOut = true;
    return App().MSThead->updateRecord(closed, {&DMSThead::FLGtimeOut});
}
