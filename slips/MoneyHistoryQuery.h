#pragma once

#include "data/SlipCodes.h"
#include "lib/QUBRAquery.h"

// The earlier money lines of one counterpart: its receipt lines (kind 5) or its payment
// lines (kind 7), newest slip date first, then by slip number from the highest, each
// slip's lines in their order, at most 500. Lines of a slip not saved yet carry no
// counterpart and never show; the slip being edited shows as stored.
class MoneyHistoryQuery {
public:
    static const QUBRAquery& query();
    static QUBRAstatement statement(qint32 custU_CODE, SlipKind kind);
    static QUBRAresultTable run(qint32 custU_CODE, SlipKind kind) {
        return query().run(statement(custU_CODE, kind));
    }
};
