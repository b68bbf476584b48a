#pragma once

#include "lib/QUBRAprintLayout.h"
#include "register/RegisterReceipt.h"

// The register receipt "LISTRECEIPT" on a narrow roll: logo, top message, date and
// time, two lines per basket row, total, tenders, change and bottom message, one step
// of 10 points apart. The basket rows are the layout's rows, the block after them one
// more row, each counted in places of one step. A receipt longer than its page goes on
// over further pages, rows whole and the block from the total down kept together, so
// that nothing of it is lost; a page too short for that is told, nothing printed.
class ReceiptLayout : public QUBRAprintLayout {
public:
    static inline const QString kSetupKey = QStringLiteral("LISTRECEIPT");

    explicit ReceiptLayout(const RegisterReceipt& receipt) : r_(receipt), l_(receipt.leftOffset) {}

    PageSetup paper() const override;
    QString title() const override { return QStringLiteral("レシート"); }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return int(r_.rows.size()) + 1; }
    int placesOf(int row) const override;
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;

private:
    // The logo's drawn size on a page `width` wide.
    QSizeF logoSize(double width) const;
    // Where the first basket row's baseline stands on page 1 of that width.
    double firstRowTop(double width) const;
    // The places of the block from the closing rule to the end mark.
    int tailPlaces() const;
    void drawTail();
    // Fitted from 8 down until at most W − 10 − L wide, not below the readable size, then
    // centred between L and W.
    void centredLines(const QString& lines);
    // How wide a basket row's name may be on a page `width` wide.
    int nameRoom(double width) const;
    // A basket row's name as it is printed: folded to half-width, with its price and count
    // where it was bought more than once.
    QString nameOf(int row) const;
    // The steps a basket row's name takes on a page `width` wide: up to two more where it needs
    // further lines at the readable size.
    int nameSteps(int row, double width) const;
    // Ends at the right edge, on the line of its caption where it has one (drawn at L).
    void amount(const QString& s, const QString& caption = {});

    const RegisterReceipt& r_;
    double l_;  // the left offset, where the rules and left-aligned texts begin
    double w_ = 0;
    double y_ = 0;
    mutable double countedWidth_ = 0;  // the page width the rows' places were last counted for
};
