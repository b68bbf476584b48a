#pragma once

#include <QStringList>

#include "ledger/MotoKgroup.h"

// The seven figures of a counterpart's statement of a month, as the statement window
// shows them: carried over (corrected where a correction is set), received or paid,
// the balance after that, sold or bought, tax, the month's total and the final balance,
// from the ledger's balance line of the mode's group (its own month's row, else the
// latest earlier row's final balance, else the opening balance, with no movements).
class StatementFigures {
public:
    static constexpr int kCount = 7;

    // The seven texts; empty when the counterpart has no figures (none chosen, or no
    // ledger row and no opening balance).
    static QStringList texts(qint32 custU_CODE, int targetYM, MotoKgroup mode);
};
