#pragma once

#include <QString>

#include "data/DMSTmeisai.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// One money line, as the money line editor of receipts and payments and the register's
// tender make it: a money category of TBLcatMoney, an amount in whole yen and a memo.
// The line keeps the category's code in prodU_CODE and its name in prodName, the amount
// in prodTanka and prodPrice.
class MoneyLine {
public:
    // The amount as a line keeps it: whole yen, halves away from zero.
    static QUBRAcurrency wholeAmount(QUBRAcurrency typed);
    // An amount of 0 yen is no line, nor one past what a slip holds: a refusal that says so,
    // for the user.
    static QUBRAresult checkAmount(QUBRAcurrency amount);
    // Writes the category, the amount in whole yen and the trimmed memo over `line`; a
    // refusal (`line` not to be used) for a category the master lacks or an amount of 0 yen.
    static QUBRAresult fill(DMSTmeisai& line, qint32 category, QUBRAcurrency amount, const QString& memo);
};
