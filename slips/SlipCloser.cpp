#include "slips/SlipCloser.h"

#include "app/TALVEX.h"
#include "data/MSThead.h"
#include "lib/QUBRAdb.h"

QUBRAresult SlipCloser::close(int kind, int slipCode) {
    if (App().WINdenpyoCheckOpened(kind, slipCode)) return {};
    return App().MSThead->updateDataP(QStringLiteral("FLGtimeOut=true"), QStringLiteral("U_CODE=?"),
                                      {slipCode});
}
