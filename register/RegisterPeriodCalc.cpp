/*
 * Turns the sales and receipts of a period into a totals table and a detail list. For each sale,
 * calculate() first books and lists its lines, then finds its receipt through receiptFor() and
 * books the money lines, because spreading money walks back over the detail rows just appended.
 * Cash is worked out per row once the sales are through, and the rows are then summed into the
 * last one. Receipts must come in order of creation, and the order of the sales decides which of
 * them gets first pick of a receipt that names none.
 */
#include "register/RegisterPeriodCalc.h"

#include "lib/QUBRAformat.h"

#include <algorithm>
#include <utility>

namespace RegisterPeriodCalc {

namespace {

const QUBRAnumberFormat& wholeFormat() {
    static const QUBRAnumberFormat f(QUBRAformat::kWhole);
    return f;
}
QString amountText(QUBRAcurrency v) {
    return wholeFormat().apply(v);
}
QString amountText(qint64 v) {
    return wholeFormat().apply(v);
}

// Whole yen added as the currency adds them: a figure past its range (the first whole one
// past it) stays past it, so that no share or difference of one passes for a figure.
qint64 plus(qint64 a, qint64 b) {
    return (QUBRAcurrency::fromWhole(a) + QUBRAcurrency::fromWhole(b)).wholePart();
}

// The first report row of a category, -1 when none has it.
int rowOf(const Settings& s, qint32 category) {
    for (int r = 0; r < s.reportCategories.size(); ++r)
        if (s.reportCategories[r] == category) return r;
    return -1;
}

// Trimming serves only to tell a blank text from a filled one; what is shown keeps its own spaces.
// Name A with memo B gives A（B）, and when either is blank the other stands alone without brackets.
QString moneyText(const MoneyLine& m) {
    const QString memo = m.memo.trimmed();
    if (memo.isEmpty()) return m.name;
    if (m.name.trimmed().isEmpty()) return m.memo;
    return m.name + QStringLiteral("（") + m.memo + QStringLiteral("）");
}

}  // namespace

// Column 0 holds no amount, so it gives an empty text like a cell outside the table. The cash
// check hangs on one cell only, the cash column of the total row.
QString Result::cell(int row, int column) const {
    if (row < 0 || row >= totals.size() || column < 1 || column >= kColumns) return {};
    QString text = amountText(totals[row][column]);
    if (row == totals.size() - 1 && column == kColumns - 1) text += cashCheck;
    return text;
}

int receiptFor(const Sale& sale, const QVector<Receipt>& receipts, const QVector<bool>& taken) {
    const QDateTime from = sale.created.addSecs(-3), to = sale.created.addSecs(3);
    // The receipts come in order of creation: only those from `from` on are looked at.
    const auto first = std::lower_bound(receipts.begin(), receipts.end(), from,
                                        [](const Receipt& r, const QDateTime& t) { return r.created < t; });
    // The first receipt naming no sale is only remembered, since one naming this sale may still
    // follow: for a sale at 12:00:00, an unlinked receipt of 11:59:58 loses to a linked one of
    // 12:00:02. A receipt naming another sale is passed over.
    int unlinked = -1;
    for (int i = int(first - receipts.begin()); i < receipts.size() && receipts[i].created <= to; ++i) {
        const Receipt& r = receipts[i];
        // QVector::value() gives false past the end, so a shorter or empty `taken` counts the
        // remaining receipts as free.
        if (taken.value(i)) continue;
        if (r.saleU_CODE == sale.U_CODE) return i;
        if (r.saleU_CODE < 1 && unlinked < 0) unlinked = i;
    }
    return unlinked;
}

Result calculate(const Rows& rows, const Settings& s) {
    Result out;
    const int categoryRows = int(s.reportCategories.size());
    out.totals.resize(categoryRows + 1);
    for (auto& r : out.totals) r.fill(0);
    // Row 0 is the first category row, or the total row when there is none (whose
    // figures are then worked out afresh below).
    auto add = [&out](int row, int column, qint64 amount) {
        out.totals[row][column] = plus(out.totals[row][column], amount);
    };

    QVector<bool> taken(rows.receipts.size(), false);
    // A detail row per line of every sale and receipt, and a separator after each sale.
    qsizetype detailRows = rows.sales.size();
    for (const Sale& sale : rows.sales) detailRows += sale.lines.size();
    for (const Receipt& receipt : rows.receipts) detailRows += receipt.lines.size();
    out.details.reserve(detailRows);
    for (const Sale& sale : rows.sales) {
        const int first = int(out.details.size());
        // The category a discount line belongs to is that of the line just before it. It is
        // cleared once used: after a line of category 7, a first discount goes to the row of 7, a
        // second straight after it to row 0, as does a discount that opens the sale.
        qint32 lastCategory = 0;
        for (int i = 0; i < sale.lines.size(); ++i) {
            const SaleLine& l = sale.lines[i];
            Detail d;
            d.kind = Detail::SaleRow;
            const bool discount = l.prodU_CODE == s.discountProduct;
            if (discount) {
                if (lastCategory < 1) {
                    d.row = 0;
                    d.column = 2;
                } else if (const int r = rowOf(s, lastCategory); r >= 0) {
                    d.row = r;
                    d.column = 2;
                }
                lastCategory = 0;
            } else {
                if (const int r = rowOf(s, l.categoryU_CODE); r >= 0) {
                    d.row = r;
                    d.column = 1;
                }
                lastCategory = l.categoryU_CODE;
            }
            d.amount = l.price.roundedWhole();
            if (d.column > 0) add(d.row, d.column, d.amount);
            d.slipKind = 4;
            d.slipU_CODE = sale.U_CODE;
            d.prodU_CODE = l.prodU_CODE;
            d.categoryU_CODE = l.categoryU_CODE;
            if (i == 0) d.text[0] = QUBRAformat::dateTime(sale.created, u"yyyy-MM-dd HH:mm");
            d.text[1] = l.categoryName;
            // A line still at column 0 here has a category, its own or the one it discounts,
            // without a report row. It is in no total, so the list marks it.
            d.text[2] = (d.column < 1 ? QStringLiteral("◆◆◆××× ") : QString()) + l.prodName;
            d.text[3] = amountText(l.tanka);
            d.text[4] = amountText(l.count);
            d.text[5] = amountText(l.price);
            // Read before the append, when the size is still the index this line is about to get.
            if (d.column < 1 && out.firstUnbooked < 0) out.firstUnbooked = int(out.details.size());
            out.details.append(std::move(d));
        }
        const int paid = receiptFor(sale, rows.receipts, taken);
        if (paid >= 0) {
            taken[paid] = true;
            const Receipt& receipt = rows.receipts[paid];
            for (const MoneyLine& m : receipt.lines) {
                Detail d;
                d.kind = Detail::MoneyRow;
                d.slipKind = 5;
                d.slipU_CODE = receipt.U_CODE;
                d.text[2] = moneyText(m);
                d.text[5] = amountText(m.price);
                int column = 0;
                // Settings 1, 2 and 3 lead to columns 3, 4 and 5. Setting 0 has no column here:
                // money under it is listed but not added, as column 6 is derived below.
                for (int n = 1; n < 4 && column == 0; ++n)
                    if (m.prodU_CODE == s.moneyCat[n]) column = 2 + n;
                if (column > 0) {
                    qint64 remaining = m.price.roundedWhole();
                    bool spread = false;
                    for (int n = 0; n < 4; ++n)
                        if (s.moneyCat[n] == m.prodU_CODE) {
                            spread = s.spread[n];
                            break;
                        }
                    if (!spread) {
                        add(0, column, remaining);
                    } else {
                        d.text[1] = QStringLiteral("◆");
                        // The sale's own lines from the last up; the first line takes the rest.
                        for (int at = int(out.details.size()) - 1; at >= first && remaining != 0; --at) {
                            const Detail& line = out.details[at];
                            // Money rows of this same receipt already stand after the sale's
                            // lines, so the walk has to skip them as well as the discounts.
                            if (line.kind != Detail::SaleRow || line.prodU_CODE == s.discountProduct)
                                continue;
                            qint64 share = line.amount;
                            // With lines of 300 and 500 and 600 paid, the last line takes 500 and
                            // the first the remaining 100. With 400 paid, the last still takes 500
                            // and the first takes -100, so the shares add up to what was paid.
                            if (at == first) share = remaining;
                            remaining = plus(remaining, -share);
                            const int r = rowOf(s, line.categoryU_CODE);
                            // A line without a report row still passes on its share, to row 0, so
                            // that the column keeps the full payment.
                            add(r >= 0 ? r : 0, column, share);
                        }
                        // Something is left when no line could take the rest: the sale has no
                        // lines, or its first one is a discount.
                        if (remaining != 0) add(0, column, remaining);
                    }
                }
                out.details.append(std::move(d));
            }
        }
        out.details.append(Detail{});
    }

    std::array<qint64, kColumns>& total = out.totals[categoryRows];
    total.fill(0);
    for (int r = 0; r < categoryRows; ++r) {
        auto& row = out.totals[r];
        // Discounts are added with the sign they carry: sales 1000, discounts -100 and other money
        // 300 leave 600 in cash.
        row[6] = plus(plus(row[1], row[2]), -plus(plus(row[3], row[4]), row[5]));
        for (int c = 1; c < kColumns; ++c) total[c] = plus(total[c], row[c]);
    }
    const qint64 cash = rows.cashTaken.roundedWhole();
    if (cash != total[6]) out.cashCheck = QStringLiteral("【") + amountText(cash) + QStringLiteral("】");
    return out;
}

}  // namespace RegisterPeriodCalc
