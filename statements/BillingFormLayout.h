#pragma once

#include <array>

#include "lib/QUBRAprintLayout.h"
#include "statements/StatementPrintData.h"

// The billing statement on the pre-printed form, whose frame and captions are printed
// in advance: only the variable texts, placed in millimetres from the paper's edges, 30
// rows to a sheet. Every sheet repeats the whole head (copy mark, page, closing date,
// addressee, issuer, bank text, balance box); a month without lines prints its head and
// "【繰越のみ】" in the first row.
class BillingFormLayout : public QUBRAprintLayout {
public:
    static constexpr int kRowsPerSheet = 30;
    static constexpr double kFormWidthMm = 210;

    BillingFormLayout(const StatementPrintData& data, bool original, QString firmAddress, QString bank)
        : data_(data), original_(original), firmAddress_(std::move(firmAddress)), bank_(std::move(bank)) {}

    // The baseline of row `slot` (from 1) of a sheet, in millimetres from the paper's top.
    static double rowMm(int slot) { return 99 + 6.3 * (slot - 1); }

    QString title() const override {
        return original_ ? QStringLiteral("請求書") : QStringLiteral("請求書(控)");
    }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return qMax(1, int(data_.rows.size())); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    // A line whose name needs more lines than one row holds at the readable size takes two.
    int placesOf(int row) const override;

private:
    const StatementPrintData& data_;
    bool original_;
    QString firmAddress_;
    QString bank_;
    std::array<int, 9> edges_{};
    StatementRepeats repeats_;
};
