#pragma once

#include <QVector>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAcurrency.h"

// One counterpart's accounts ledger in one column group, month by month, newest
// first (LedgerMonthWalk): a month without a stored row carries the closing balance
// of the month before, with no movements, and cannot be corrected.
class MotoKmonthList {
public:
    struct Stored {
        qint32 U_CODE = 0;
        qint64 targetYM = 0;  // 0 for a missing (NULL) month
        QUBRAcurrency before;
        bool FLGbeforeRepair = false;
        QUBRAcurrency beforeRepair;
        QUBRAcurrency received;  // receipts (sales side) or payments
        QUBRAcurrency balance;   // after the receipts or payments
        QUBRAcurrency sold;      // sales or purchases
        QUBRAcurrency tax;
        QUBRAcurrency finalBalance;
    };
    struct Row : Stored {
        int year = 0;
        int month = 0;
        int key() const { return year * 100 + month; }
        // The carried-over balance the month works with: the correction while it is set.
        QUBRAcurrency effectiveBefore() const { return FLGbeforeRepair ? beforeRepair : before; }
    };

    // The stored rows of a counterpart in month order.
    static QVector<Stored> stored(qint32 custU_CODE, MotoKgroup group);
    // The month rows from stored rows in month order, up to the month before `limitYM`
    // (LedgerMonthWalk); U_CODE 0 marks a month without a stored row.
    static QVector<Row> build(const QVector<Stored>& rows, int limitYM);
    static QVector<Row> load(qint32 custU_CODE, MotoKgroup group);
};
