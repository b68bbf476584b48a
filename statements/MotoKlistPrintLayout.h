#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAtablePrinter.h"

// The printed accounts ledger month list ("LISTA4"): one line per ledger row of
// exactly the month whose counterpart is of the side and which holds some amount,
// ordered by closing day, reading and code; 58 lines a page under a head that names
// the mode, the month, the page and the print date; the totals once after the last
// line. The carried-over balance printed is the corrected one where a correction is
// set; no marks are printed.
class MotoKlistPrintLayout : public QUBRAprintLayout {
public:
    static const QString kSetupKey;
    static constexpr int kRowsPerPage = 58;

    enum Column { Closing, Name, Before, Received, Balance, Sold, Tax, Final };
    static const QUBRAquery& query(MotoKgroup group);
    static QUBRAstatement statement(MotoKgroup group, int targetYM);
    static QUBRAresultTable rows(MotoKgroup group, int targetYM);
    // "売上台帳一覧" and its sisters.
    static QString title(MotoKgroup group);

    MotoKlistPrintLayout(const QUBRAresultTable& rows, MotoKgroup group, int targetYM, QDate printDate);

    // Prints the month with the page-setup and printer dialogs; nothing, and no
    // dialog, when the month has no line to print. True when it printed.
    static bool exec(MotoKgroup group, int targetYM);

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return table_.rowCount() + 1; }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    void pageFoot(int page) override;

private:
    const QUBRAresultTable& table_;
    MotoKgroup group_;
    int targetYM_;
    QDate printDate_;
    int x_[10] = {};
    std::optional<QUBRAtablePrinter> printer_;
};
