/*
 * Turns monthly sales and profit into a bar chart in two steps. describe() works from numbers
 * alone and appends rectangles, lines and texts to a list; draw() replays that list on a graphics
 * object and measures the texts there. List order is paint order, so shading precedes the bars it
 * lies under and value lines follow them. A text may also take its size from the text before it,
 * so items cannot be reordered freely.
 */
#include "stats/TrendGraph.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAmonthColumns.h"

namespace {

using Item = TrendGraph::Item;

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGrey(0xAA, 0xAA, 0xAA);
const QColor kShade(0xFF, 0xCC, 0xCC);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kMagenta(0xFF, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kValueLine(0xDD, 0xDD, 0xDD);
const QColor kGreen(0x00, 0xFF, 0x00);

QString figure(qint64 v) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
}

Item fill(double x, double y, double w, double h, const QColor& c) {
    Item i;
    i.kind = Item::Fill;
    i.color = c;
    i.x = x;
    i.y = y;
    i.w = w;
    i.h = h;
    return i;
}

// The line's other end travels in w and h, where draw() expects it.
Item line(double x1, double y1, double x2, double y2, const QColor& c) {
    Item i = fill(x1, y1, x2, y2, c);
    i.kind = Item::Line;
    return i;
}

Item text(const QString& s, double right, double baseline, const QColor& c, double size, double room = 0) {
    Item i;
    i.kind = Item::Text;
    i.color = c;
    i.text = s;
    i.x = right;
    i.y = baseline;
    i.size = size;
    i.room = room;
    return i;
}

int yearOf(int ym) {
    return ym / 100;
}

int monthOf(int ym) {
    return ym % 100;
}

}  // namespace

// Months are counted as year × 12 + month − 1, so that spans cross year ends by plain subtraction.
// For endYM 202403 and span 1, 24290 − 12 + 1 = 24279, which turns back into 202304, the first of
// twelve columns.
QUBRAmonthColumns TrendGraph::months(int endYM, int span, int oldestYM) {
    const auto index = [](int ym) { return yearOf(ym) * 12 + monthOf(ym) - 1; };
    if (span >= 1) {
        const int first = index(endYM) - 12 * span + 1;
        return QUBRAmonthColumns(first / 12 * 100 + first % 12 + 1, 12 * span);
    }
    // With span 0, oldest month 202311 and end month 202402 give four columns from 202311; an
    // oldest month after the end month swaps the two.
    const int from = oldestYM > 0 ? qMin(oldestYM, endYM) : endYM;
    const int to = oldestYM > 0 ? qMax(oldestYM, endYM) : endYM;
    return QUBRAmonthColumns(from, index(to) - index(from) + 1);
}

// The month part of each ym must be 1 to 12, since it indexes the best-month arrays. An empty list
// yields the white ground alone.
TrendGraph::Drawing TrendGraph::describe(const QVector<Month>& months, int endMonth, int w, int h) {
    Drawing d;
    const int n = int(months.size());
    d.columns = n;
    d.items.append(fill(0, 0, w, h, kWhite));
    if (n == 0) return d;
    // Whole pixels: w 800 and 12 months give 720 / 12 = 60, and a remainder stays unused at the
    // right.
    const int colW = (w - 20 - TrendGraph::kLabelMargin) / n;
    d.colW = colW;
    // The bars stand on the totals' strip, so that no total is drawn over a bar.
    const int B = h - 70 - TrendGraph::kTotalsBand;
    // B − plotH is 10, the y where the column lines begin, so the tallest possible bar ends level
    // with them.
    const int plotH = h - 80 - TrendGraph::kTotalsBand;

    qint64 maxV = 0;
    for (const Month& m : months) maxV = qMax(maxV, qMax(m.sales, m.profit));
    const qint64 top = (maxV + 99999) / 100000 * 100000;
    d.axisTop = top;
    // No positive figure: no bar, no value line; the scale is never divided by.
    const double scale = top > 0 ? double(plotH) / (double(top) / 1000.0) : 0;
    const auto barHeight = [&](qint64 v) { return int(double(v) / 1000.0 * scale); };

    // Indexed by calendar month, 1 to 12, with 0 unused. Starting from zero means that a month
    // without a positive figure gets no mark.
    qint64 bestSales[13] = {}, bestProfit[13] = {};
    int bestSalesAt[13] = {}, bestProfitAt[13] = {};
    qint64 blockSales = 0, blockProfit = 0;
    int block = 1;
    bool blockEnded = false;
    // One pass more than there are columns: it draws the closing line and the total of a block
    // that ends in the last column.
    for (int i = 0; i <= n; ++i) {
        d.items.append(line(i * colW + 10, 10, i * colW + 10, h - 10, kGrey));
        if (blockEnded) {
            // The shade goes in before the coming block's columns, which therefore paint over it.
            // block starts at 1 and grows at each end month, so the even ones are shaded.
            if (block % 2 == 0 && i < n)
                d.items.append(fill(i * colW + 11, 10, 12 * colW - 1, h - 20, kShade));
            if (blockSales != 0 || blockProfit != 0) {
                // Two lines in the strip under the bars, each on its own yellow ground.
                Item s = text(figure(blockSales), i * colW + 5, B + 3, kBlack, 20, 12 * colW);
                s.bold = s.haloed = true;
                s.ascents = 1;
                s.tallest = (TrendGraph::kTotalsBand - 8) / 2;
                // Room −1 gives this line the size just fitted for the sales total, so it has to
                // follow that item directly; heights 1 puts it one text height lower.
                Item p = text(u'(' + figure(blockProfit) + u')', i * colW + 5, B + 5, kBlack, 20, -1);
                p.bold = p.haloed = true;
                p.ascents = p.heights = 1;
                d.items << s << p;
            }
            blockSales = blockProfit = 0;
        }
        if (i == n) break;
        const Month& col = months[i];
        const int m = monthOf(col.ym);
        const int R = (i + 1) * colW + 8;
        blockEnded = false;
        if (m == endMonth || i == 0) {
            const bool ends = m == endMonth;
            Item year = text(QString::number(yearOf(col.ym)) + u'年', R, h - 25, ends ? kRed : kBlack, 10);
            // Fitted like every month label, so that it never runs into the one before it.
            Item month = text(QString::number(m) + u'月', R, h - 10, ends ? kRed : kBlack, 10, colW - 4);
            year.bold = month.bold = ends;
            d.items << year << month;
            if (ends) {
                blockEnded = true;
                ++block;
            }
        } else {
            d.items << text(QString::number(m) + u'月', R, h - 10, kBlack, 10, colW - 4);
        }
        d.items << text(figure(col.sales), R, h - 55, kBlue, 10, colW - 4);
        d.items << text(figure(col.profit), R, h - 40, kMagenta, 10, colW - 4);
        // Strictly greater: of equal months the earliest keeps the mark.
        if (bestSales[m] < col.sales) {
            bestSales[m] = col.sales;
            bestSalesAt[m] = i;
        }
        if (bestProfit[m] < col.profit) {
            bestProfit[m] = col.profit;
            bestProfitAt[m] = i;
        }
        blockSales += col.sales;
        blockProfit += col.profit;
        if (col.sales > 0) {
            const int bh = barHeight(col.sales);
            d.items << fill(i * colW + 12, B - bh, colW - 3, bh, kBlue);
        }
        if (col.profit > 0) {
            const int ph = barHeight(col.profit);
            // Inset by 2 pixels at the sides and foot, so that the blue bar shows around it; a bar
            // too narrow or too low for that is skipped.
            if (colW - 8 >= 1 && ph - 4 >= 1)
                d.items << fill(i * colW + 14, B - ph + 2, colW - 7, ph - 4, kMagenta);
        }
    }

    if (top > 0) {
        // Value lines stand roughly an eleventh of the plot apart or more. With plotH 400 and top
        // 1,300,000 the scale is 0.3077 pixels per 1,000 yen, a is 36, b is 117 and step is
        // rounded up to 200, that is 200,000 yen: six lines, the first labelled 20万.
        const int a = plotH / 11;
        const qint64 b = qint64(a / scale);
        const qint64 step = (b + 99) / 100 * 100;
        const int stepH = int(double(step) * scale);
        // A plot 1 to 10 pixels high makes a and step 0, and the loop below divides by step.
        if (step > 0) {
            for (qint64 k = 1; k <= top / 1000 / step; ++k) {
                const double y = B - double(k) * stepH - 4;
                d.items << line(10, y, n * colW + 10, y, kValueLine);
                // In the margin right of the last column; the top line's label stays whole
                // inside the picture.
                Item label = text(figure(step * k / 10) + u'万', n * colW + 10 + TrendGraph::kLabelMargin,
                                  std::max(y + 4, 13.0), kBlack, 13, TrendGraph::kLabelMargin - 4);
                label.haloed = true;
                d.items << label;
            }
        }
    }

    if (n > 12) {
        for (int m = 1; m <= 12; ++m) {
            // The profit mark sits one text height and 5 pixels below the sales mark, so a column
            // that is best in both shows two.
            for (const auto& [best, at, below] : {std::tuple{bestSales[m], bestSalesAt[m], 10.0},
                                                  std::tuple{bestProfit[m], bestProfitAt[m], 15.0}}) {
                if (best <= 0) continue;
                Item mark = text(QStringLiteral("●"), at * colW + 10, below, kGreen, 30, colW - 2);
                mark.centred = true;
                mark.w = colW;
                mark.heights = below == 10.0 ? 1 : 2;
                d.items << mark;
            }
        }
    }
    return d;
}

// Steps down by whole sizes, 10, 9, 8 and so on, and leaves g at the last size tried, so the
// caller sets the size it wants afterwards. Bold must be set before the call, because the width is
// measured with it.
double TrendGraph::fittedSize(QUBRAgraphics& g, const QString& s, double start, double room, double smallest,
                              double tallest) {
    for (double size = std::floor(start); size >= smallest; --size) {
        g.setTextSize(size);
        if (g.StringWidth(s) - 1 < room && (tallest <= 0 || g.TextHeight() <= tallest)) return size;
    }
    return 0;
}

void TrendGraph::draw(QUBRAgraphics& g, const Drawing& d, double smallest) {
    double previous = 10;
    for (const Item& i : d.items) {
        switch (i.kind) {
            case Item::Fill:
                g.setForeColor(i.color);
                g.FillRect(i.x, i.y, i.w, i.h);
                break;
            case Item::Line:
                g.setForeColor(i.color);
                g.DrawLine(i.x, i.y, i.w, i.h);
                break;
            case Item::Text: {
                g.setBold(i.bold);
                const double size = i.room > 0   ? fittedSize(g, i.text, i.size, i.room, smallest, i.tallest)
                                    : i.room < 0 ? previous
                                                 : i.size;
                // Kept even when it is 0, so that a text tied to one that did not fit is dropped
                // along with it.
                previous = size;
                if (size <= 0) {
                    g.setBold(false);
                    break;
                }
                g.setTextSize(size);
                const double width = g.StringWidth(i.text);
                const int x = i.centred ? int(i.x + (i.w - width) / 2) : int(i.x - width);
                // The metrics are read after the size is set, so both offsets follow the fitted
                // size.
                const double y = i.y + i.heights * g.TextHeight() + i.ascents * g.TextAscent();
                if (i.haloed) {
                    // One yellow ground under the text keeps it readable over the bars and
                    // lines; the text itself is drawn once.
                    const double ascent = g.TextAscent();
                    g.setForeColor(Qt::yellow);
                    g.FillRect(x - 2, y - ascent - 2, width + 4, g.TextHeight() + 4);
                    g.setForeColor(Qt::black);
                } else {
                    g.setForeColor(i.color);
                }
                g.DrawString(i.text, x, y);
                g.setBold(false);
                break;
            }
        }
    }
}
