#pragma once

#include "statements/StatementPrintLayout.h"

// The billing statement on plain A4, the customer's or the firm's copy: on page 1 the
// addressee, the firm's address and bank texts, the greeting, the six balance boxes of
// the month and the seal box; on every later page the customer's name; on every page the
// title box, the page label, the closing caption and the column headings.
class BillingStatementLayout : public StatementPrintLayout {
public:
    static constexpr int kFirstTop = 215;

    // `firmAddress` and `bank`: the settings row's texts, lines apart by CR.
    BillingStatementLayout(const StatementPrintData& data, bool original, QString firmAddress, QString bank)
        : StatementPrintLayout(data),
          original_(original),
          firmAddress_(std::move(firmAddress)),
          bank_(std::move(bank)) {}

    QString title() const override;

protected:
    int firstTop() const override { return kFirstTop; }
    void drawHead(int page) override;

private:
    bool original_;
    QString firmAddress_;
    QString bank_;
};
