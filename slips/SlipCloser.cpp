#include "slips/SlipCloser.h"

#include "app/TALVEX.h"
#include "data/MSThead.h"
#include "lib/QUBRAdb.h"

bool SlipCloser::close(int kind, int slipCode) {
    if (App().WINdenpyoCheckOpened(kind, slipCode)) return false;
    return !App().MSThead->updateData(QStringLiteral("FLGtimeOut=true"),
                                      QStringLiteral("U_CODE=") + QUBRAsq(QString::number(slipCode)));
}
