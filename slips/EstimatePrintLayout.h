#pragma once

#include "slips/SlipSheetLayout.h"

// The estimate sheet (見積書): on page 1 the own company block, the addressee, the
// estimate's terms, its direct-delivery address when the slip prints it, and the total
// with the tax notice; on later pages the addressee's name. The line table has a grey
// rule under every fifth row and a memo row in full-width parentheses.
class EstimatePrintLayout : public SlipSheetLayout {
public:
    // The name its title box prints.
    QString title() const override;
    // What the estimate window offers for one print and does not keep with the slip.
    struct Options {
        bool noDate = false;         // the date line as a blank form
        bool longTaxNotice = false;  // "消費税及び地方消費税" in the tax notice
    };

    static constexpr int kFirstTableTop = 215;
    static constexpr int kLaterTableTop = 70;

    EstimatePrintLayout(const SlipPrintData& slip, const Options& options)
        : SlipSheetLayout(slip), options_(options) {}

protected:
    Pages pagesFor(QSizeF page) const override { return sheetPages(page, kFirstTableTop, kLaterTableTop); }
    void pageHead(int page) override;
    int lineRow(int line, int row, int y) override;
    void memoRow(const QString& memo, int y) override;
    void afterRow(int row, int y) override;

private:
    void firstPageHeader();

    Options options_;
};
