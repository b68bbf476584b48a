#pragma once

#include "slips/SlipSheetLayout.h"

// The purchase-order sheet (発注書): on page 1 the own company block, the supplier
// addressed, the request, the direct-delivery address and the remarks when the slip
// prints them, and the total; on later pages the supplier's name. Product names and
// memo rows are shrunk to their room.
class HachuPrintLayout : public SlipSheetLayout {
public:
    // The name its title box prints.
    QString title() const override;
    static constexpr int kFirstTableTop = 220;
    static constexpr int kLaterTableTop = 70;

    explicit HachuPrintLayout(const SlipPrintData& slip) : SlipSheetLayout(slip) {}

    // The direct-delivery text after its label: postal code, address, name with honorific
    // and telephone.
    QString shipToText() const;

protected:
    Pages pagesFor(QSizeF page) const override { return sheetPages(page, kFirstTableTop, kLaterTableTop); }
    void pageHead(int page) override;
    int lineRow(int line, int row, int y) override;
    void memoRow(const QString& memo, int y) override;

private:
    void firstPageHeader();
};
