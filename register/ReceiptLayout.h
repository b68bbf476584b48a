#pragma once

#include "lib/QUBRAprintLayout.h"
#include "register/RegisterReceipt.h"

// The register receipt "LISTRECEIPT" on a narrow roll: logo, top message, date and
// time, two lines per basket row, total, tenders, change and bottom message, one step
// of 10 points apart, everything on page 1 however long the basket is. The basket rows
// are the layout's rows; the block after them is one more row.
class ReceiptLayout : public QUBRAprintLayout {
public:
    static inline const QString kSetupKey = QStringLiteral("LISTRECEIPT");

    explicit ReceiptLayout(const RegisterReceipt& receipt) : r_(receipt) {}

    PageSetup paper() const override;
    QString title() const override { return QStringLiteral("レシート"); }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return int(r_.rows.size()) + 1; }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;

private:
    void drawTail();
    // Fitted from 8 down until narrower than W − 10 − L, then centred between L and W.
    void centredLines(const QString& lines);
    void fitted(const QString& s);
    // Ends at the right edge, on the line of its caption where it has one (drawn at L).
    void amount(const QString& s, const QString& caption = {});

    const RegisterReceipt& r_;
    double w_ = 0;
    double l_ = 0;
    double y_ = 0;
};
