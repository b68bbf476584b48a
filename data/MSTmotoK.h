#pragma once

#include <QString>

#include "data/DMSTmotoK.h"
#include "data/MSTtable.h"

// The accounts ledger table TBLmotoK: per partner (custU_CODE) and month
// (targetYM) at most one row. A month without a row has no movements and carries
// the final balance of the partner's latest earlier row, or the opening balance of
// TBLcust when there is none.
class MSTmotoK : public MSTtable<DMSTmotoK> {
public:
    MSTmotoK();
    static const MSTschema& tableSchema();

    // Creates the table and its index when missing; never adds rows.
    void checkTable();

    // The partner's balance line of one month as amounts: carried over (the hand
    // correction when it applies), received or paid, balance after that, sold or
    // bought, tax, total of the month, final balance. Without the month's own row it
    // is the latest earlier row's final balance, or the opening balance of TBLcust,
    // with no movements; `present` is false only when neither exists.
    struct BalanceLine {
        bool present = false;
        QUBRAcurrency before, received, carried, sold, tax, total, finalBalance;
    };
    static BalanceLine balanceLine(qint32 custU_CODE, qint32 targetYM, bool salesSide, bool closingDayBasis);

    // The partner's balance line of one month for the statement prints: eight
    // fields, each followed by a TAB: presence ("1", or "0" when there is no ledger
    // row and the opening balance is 0), carried over, received or paid, balance
    // after that, sold or bought, tax, total of the month, final balance. Amounts
    // are whole yen with grouping commas ("-1,234"); a month without movements has
    // "0" in its four movement fields. The side (sales or purchase) and the basis
    // (closing day or calendar month) choose the group. Reads only; dat is kept.
    QString LIBgetData(qint32 custU_CODE, qint32 targetYM, bool salesSide, bool closingDayBasis);
};
