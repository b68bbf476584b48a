#pragma once

#include <QDate>
#include <QString>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRAquery.h"

// The printed accounts ledger month list, on the A4 list sheet: one line per ledger
// row of exactly the month whose counterpart is of the side and which holds some
// amount, ordered by closing day, reading and code; the title names the mode; the
// page count counts the pages of rows; the totals once after the last line. The
// carried-over balance printed is the corrected one where a correction is set; no
// marks are printed.
class MotoKlistPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;

    enum Column { Closing, Name, Before, Received, Balance, Sold, Tax, Final };
    static const QUBRAquery& query(MotoKgroup group);
    static QUBRAstatement statement(MotoKgroup group, int targetYM);
    static QUBRAresultTable rows(MotoKgroup group, int targetYM);
    // "売上台帳一覧" and its sisters.
    static QString title(MotoKgroup group);

    MotoKlistPrintLayout(const QUBRAresultTable& rows, MotoKgroup group, int targetYM, QDate printDate);
    // The same of rows of its own.
    MotoKlistPrintLayout(QUBRAresultTable&& rows, MotoKgroup group, int targetYM, QDate printDate);

    // Prints the month with the page-setup and printer dialogs; nothing, and no
    // dialog, when the month has no line to print. True when it printed.
    static bool exec(MotoKgroup group, int targetYM);

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;
};
