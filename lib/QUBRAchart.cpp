/*
 * Draws the rows of a result table as bars and lines over a value axis. The constructor turns
 * column names into indexes; draw finds the extremes, lets scaleFor choose the axis, then paints
 * title, legend, axis, bars and lines. Amounts stay exact until yOf turns them into page
 * positions. The table is held by reference and must outlive the chart.
 */
#include "lib/QUBRAchart.h"

#include <algorithm>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAtablePrinter.h"

QUBRAchart::QUBRAchart(const QUBRAresultTable& table, QString labelColumn, QVector<Series> series,
                       QString title)
    : table_(table),
      label_(table.columnIndex(labelColumn)),
      series_(std::move(series)),
      title_(std::move(title)) {
    // columns_ runs parallel to series_. The loop reads the member because the parameter has been
    // moved from.
    for (const Series& s : series_) columns_ << table.columnIndex(s.column);
}

QUBRAchart::Scale QUBRAchart::scaleFor(QUBRAcurrency low, QUBRAcurrency high, int ticks) {
    // Zero is always taken into the range, so that bars have a base line to stand on.
    low = std::min(low, QUBRAcurrency());
    high = std::max(high, QUBRAcurrency());
    const qint64 span = high.units() - low.units();
    // The smallest round step that covers the span in `ticks` steps, in whole units.
    qint64 step = QUBRAcurrency::kScale;
    // For 0 to 1234 in 5 ticks, 200 covers only 1000, so 500 is taken and the axis ends at 1500.
    for (qint64 power = QUBRAcurrency::kScale;; power *= 10) {
        const qint64 candidates[] = {power, 2 * power, 5 * power};
        const qint64* found = std::find_if(std::begin(candidates), std::end(candidates),
                                           [&](qint64 c) { return c * ticks >= span; });
        if (found != std::end(candidates)) {
            step = *found;
            break;
        }
    }
    // Integer division cuts toward zero, so negative values need their own branch: with step 5, -7
    // goes down to -10 and up to -5. Both ends are multiples of the step, which puts zero on a
    // step.
    const auto floorTo = [](qint64 v, qint64 s) { return (v >= 0 ? v / s : -((-v + s - 1) / s)) * s; };
    const auto ceilTo = [](qint64 v, qint64 s) { return (v >= 0 ? (v + s - 1) / s : -(-v / s)) * s; };
    qint64 from = floorTo(low.units(), step), to = ceilTo(high.units(), step);
    // When all amounts are zero both ends meet; one step between them keeps draw from dividing by
    // a zero range.
    if (from == to) to = from + step;
    return {QUBRAcurrency::fromUnits(from), QUBRAcurrency::fromUnits(to), QUBRAcurrency::fromUnits(step)};
}

void QUBRAchart::draw(QUBRAgraphics& g, const QRectF& area) const {
    const int n = table_.rowCount();
    QUBRAcurrency low, high;
    for (int r = 0; r < n; ++r)
        for (int c : columns_) {
            low = std::min(low, table_.amount(table_.row(r), c));
            high = std::max(high, table_.amount(table_.row(r), c));
        }
    const Scale scale = scaleFor(low, high);
    g.setTextSize(textSize);
    g.setBold(false);
    g.setForeColor(Qt::black);
    const double lineHeight = g.TextHeight();

    // Room for the title and legend above, the month labels below, the figures on the left.
    double labelWidth = 0;
    // The axis figures are measured first because the widest one decides where the plot begins.
    for (QUBRAcurrency v = scale.low; v <= scale.high; v = v + scale.step)
        labelWidth = std::max(labelWidth, g.StringWidth(QUBRAformat::number(v, QUBRAformat::kWhole)));
    const QRectF plot(area.left() + labelWidth + 6, area.top() + 2.5 * lineHeight,
                      area.width() - labelWidth - 10, area.height() - 4 * lineHeight);
    const double range = double(scale.high.units() - scale.low.units());
    const auto yOf = [&](QUBRAcurrency v) {
        // Page y grows downward, so the height is taken off the bottom: on an axis from 0 to 1500,
        // 750 lies halfway up.
        return plot.bottom() - plot.height() * double(v.units() - scale.low.units()) / range;
    };

    if (!title_.isEmpty()) {
        g.setBold(true);
        g.setTextSize(textSize * 1.5);
        g.DrawString(title_, area.left() + (area.width() - g.StringWidth(title_)) / 2,
                     area.top() + lineHeight * 1.3);
        g.setBold(false);
        g.setTextSize(textSize);
    }
    // Legend at the top right: a swatch and the series' heading.
    double x = plot.right();
    // Laid out from the right edge leftward, last series first, so the legend reads in series
    // order.
    for (int i = int(series_.size()) - 1; i >= 0; --i) {
        const QString& heading = table_.columns()[columns_[i]].heading;
        x -= g.StringWidth(heading);
        g.DrawString(heading, x, plot.top() - lineHeight * 0.4);
        x -= textSize + 3;
        g.setForeColor(series_[i].color);
        g.FillRect(x, plot.top() - lineHeight * 0.4 - textSize * 0.8, textSize, textSize * 0.8);
        g.setForeColor(Qt::black);
        x -= 8;
    }

    // The value axis with its steps and faint lines across.
    for (QUBRAcurrency v = scale.low; v <= scale.high; v = v + scale.step) {
        const double y = yOf(v);
        const QString t = QUBRAformat::number(v, QUBRAformat::kWhole);
        g.DrawString(t, plot.left() - 4 - g.StringWidth(t), y + g.TextAscent() / 2 - 1);
        g.setForeColor(v == QUBRAcurrency() ? Qt::black : QColor(0xCC, 0xCC, 0xCC));
        g.DrawLine(plot.left(), y, plot.right(), y);
        g.setForeColor(Qt::black);
    }
    g.DrawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    // An empty table still gets its title, legend and axis; what follows divides by the number of
    // rows.
    if (n == 0) return;

    // The categories: labels shrunk to their slot, bars side by side, then the lines over them.
    const double slot = plot.width() / n;
    QUBRAtablePrinter::Style fit;
    fit.textSize = textSize;
    fit.smallestSize = 4;
    int bars = 0;
    for (const Series& s : series_) bars += s.kind == Kind::Bars ? 1 : 0;
    // Bars share 70% of a slot, leaving 15% free on either side: in a slot of 100, two bars are 35
    // wide and start at 15 and 50.
    const double barWidth = bars > 0 ? slot * 0.7 / bars : 0;
    for (int r = 0; r < n; ++r) {
        const double left = plot.left() + slot * r;
        const QString label = table_.text(r, label_);
        // The label may shrink to fit, so it is measured for centring at the new size, and the
        // normal size is set again afterwards.
        g.setTextSize(QUBRAtablePrinter::fittedSize(g, label, slot - 2, fit));
        g.DrawString(label, left + (slot - g.StringWidth(label)) / 2, plot.bottom() + lineHeight);
        g.setTextSize(textSize);
        int bar = 0;
        for (int i = 0; i < series_.size(); ++i) {
            if (series_[i].kind != Kind::Bars) continue;
            const double top = yOf(table_.amount(table_.row(r), columns_[i]));
            const double zero = yOf(QUBRAcurrency());
            g.setForeColor(series_[i].color);
            // Starting at the upper of the two positions lets a negative amount hang below the
            // zero line with a positive height.
            g.FillRect(left + slot * 0.15 + barWidth * bar++, std::min(top, zero), barWidth,
                       std::abs(zero - top));
        }
    }
    // A second pass after the bars of all rows, so that no bar covers a line.
    for (int i = 0; i < series_.size(); ++i) {
        if (series_[i].kind != Kind::Line) continue;
        g.setForeColor(series_[i].color);
        g.setPenWidth(1.5);
        QPointF before;
        for (int r = 0; r < n; ++r) {
            // Points sit in the middle of their slot, in line with the centred label.
            const QPointF p(plot.left() + slot * (r + 0.5), yOf(table_.amount(table_.row(r), columns_[i])));
            if (r > 0) g.DrawLine(before.x(), before.y(), p.x(), p.y());
            g.FillOval(p.x() - 2, p.y() - 2, 4, 4);
            before = p;
        }
        g.setPenWidth(1);
    }
    g.setForeColor(Qt::black);
}
