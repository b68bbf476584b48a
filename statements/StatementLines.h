#pragma once

#include <QVector>

#include "statements/StatementPrintData.h"

// The slip lines of a counterpart's statement period as the statement prints read them:
// the side's kinds, the month by closing date (date2) on the closing-day basis or by slip
// date (date1) on the calendar basis, the line's own counterpart, in slip-date order.
class StatementLines {
public:
    static QVector<StatementPrintData::Stored> read(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                                                    bool closingDayBasis);
};
