#pragma once

#include "slips/SlipSheetLayout.h"

// The order sheet (受注票): one heading on every page (the title box, the order date,
// the slip number with the page, the customer line and the order's total) and a line
// table with the lines' tax and a memo row in 【】.
class JyuchuPrintLayout : public SlipSheetLayout {
public:
    // The name its title box prints.
    QString title() const override;
    static constexpr int kTableTop = 135;

    explicit JyuchuPrintLayout(const SlipPrintData& slip) : SlipSheetLayout(slip) {}

    // The customer line: postal code, address and name run together, without honorific.
    QString customerText() const;

protected:
    Pages pagesFor(QSizeF page) const override { return sheetPages(page, kTableTop, kTableTop); }
    void pageHead(int page) override;
    int lineRow(int line, int row, int y) override;
    void memoRow(const QString& memo, int y) override;

private:
};
