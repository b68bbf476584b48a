#pragma once

#include <QDate>
#include <QString>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRAresultTable.h"

// The printed accounts ledger month list, on the A4 list sheet: the lines the list of
// the month shows (MotoKlistQuery), in its order and with its figures, so that a
// counterpart carried from an earlier month prints as it is listed; the title names the
// mode; the page count counts the pages of rows; the totals once after the last line.
// No marks are printed.
class MotoKlistPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;

    // Told when the side has no counterpart to print.
    static const QString kNothing;

    // `ok`, where given: false when the rows could not be read.
    static QUBRAresultTable rows(MotoKgroup group, int targetYM, bool* ok = nullptr);
    // "売上台帳一覧" and its sisters.
    static QString title(MotoKgroup group);

    MotoKlistPrintLayout(const QUBRAresultTable& rows, MotoKgroup group, int targetYM, QDate printDate);

    // Prints the month with the page-setup and printer dialogs; told (kNothing), with no
    // print dialog, when there is no line to print. True when it printed.
    static bool exec(MotoKgroup group, int targetYM);

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;
};
