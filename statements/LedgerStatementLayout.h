#pragma once

#include "statements/StatementPrintLayout.h"

// The ledger statement of the sales ledger by calendar month and the two purchase
// ledgers: on every page the title box with the ledger's name, the page label, the
// period caption and the counterpart's name; on page 1 the six balance boxes and the
// seal box; on every page the column headings.
class LedgerStatementLayout : public StatementPrintLayout {
public:
    static constexpr int kFirstTop = 140;

    explicit LedgerStatementLayout(const StatementPrintData& data) : StatementPrintLayout(data) {}

    // 売上元帳, 仕入台帳, 仕入元帳 (and 売上台帳 for the closing-day sales side).
    static QString title(bool salesSide, bool closingDayBasis);
    QString title() const override;

protected:
    int firstTop() const override { return kFirstTop; }
    void drawHead(int page) override;
};
