#include "lib/QUBRAtablePrinter.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

QUBRAtablePrinter::QUBRAtablePrinter(const QUBRAresultTable& table, Area area)
    : QUBRAtablePrinter(table, area, Style()) {}

QUBRAtablePrinter::QUBRAtablePrinter(const QUBRAresultTable& table, Area area, Style style)
    : table_(table), area_(area), style_(std::move(style)) {
    QStringList widths;
    QVector<int> listed;
    for (int c = 0; c < table.columns().size(); ++c) {
        const QUBRAcolumn& column = table.columns()[c];
        if (!column.listed) continue;
        listed << c;
        widths << column.width;
        counts_ = counts_ || column.total;
    }
    const QVector<int> w = QUBRAcolumnWidths(widths.join(u','), int(listed.size()), int(area.width));
    double x = area.left;
    for (int i = 0; i < listed.size(); ++i) {
        if (w[i] <= 0) continue;
        columns_.append({listed[i], x, double(w[i])});
        x += w[i];
    }
}

int QUBRAtablePrinter::rowsPerPage() const {
    const double room = area_.bottom - area_.top - style_.lineHeight * (counts_ ? 2 : 1);
    return std::max(0, int(std::floor(room / style_.lineHeight + 1e-9)));
}

double QUBRAtablePrinter::fittedSize(QUBRAgraphics& g, const QString& text, double room, const Style& style) {
    const double kept = g.TextSize();
    double size = style.textSize;
    g.setTextSize(size);
    const double full = g.StringWidth(text);
    if (full > room && full > 0) {
        // From the proportional size down in quarter points, since glyphs do not scale exactly.
        size = std::max(style.smallestSize, std::floor(style.textSize * room / full * 4) / 4);
        for (g.setTextSize(size); g.StringWidth(text) > room && size > style.smallestSize;) {
            size = std::max(style.smallestSize, size - 0.25);
            g.setTextSize(size);
        }
    }
    g.setTextSize(kept);
    return size;
}

void QUBRAtablePrinter::drawLine(QUBRAgraphics& g, double top, const QVector<QString>& texts,
                                 bool heading) const {
    g.setBold(heading);
    for (int i = 0; i < columns_.size(); ++i) {
        const QString& text = texts[i];
        if (text.isEmpty()) continue;
        const Column& c = columns_[i];
        const double room = c.width - 2 * style_.padding;
        g.setTextSize(fittedSize(g, text, room, style_));
        const double w = g.StringWidth(text);
        const int align = heading ? 2 : table_.columns()[c.index].align;
        double x = c.x + style_.padding;
        if (align == 3) x = c.x + c.width - style_.padding - w;
        if (align == 2) x = c.x + (c.width - w) / 2;
        // The text's middle on the middle of the line.
        g.DrawString(text, x,
                     top + (style_.lineHeight + g.TextAscent() - (g.TextHeight() - g.TextAscent())) / 2);
    }
    g.setTextSize(style_.textSize);
    g.setBold(false);
}

int QUBRAtablePrinter::drawPage(QUBRAgraphics& g, int firstRow) const {
    g.setTextSize(style_.textSize);
    QVector<QString> texts(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) texts[i] = table_.columns()[columns_[i].index].heading;
    double y = area_.top;
    drawLine(g, y, texts, true);
    y += style_.lineHeight;
    g.DrawLine(area_.left, y, area_.left + area_.width, y);

    const int last = std::min(table_.rowCount(), firstRow + rowsPerPage());
    for (int r = firstRow; r < last; ++r, y += style_.lineHeight) {
        for (int i = 0; i < columns_.size(); ++i) texts[i] = table_.text(r, columns_[i].index);
        drawLine(g, y, texts, false);
    }
    if (last == table_.rowCount() && counts_) {
        g.DrawLine(area_.left, y, area_.left + area_.width, y);
        for (int i = 0; i < columns_.size(); ++i)
            texts[i] =
                table_.columns()[columns_[i].index].total ? table_.totalText(columns_[i].index) : QString();
        if (!columns_.isEmpty() && texts[0].isEmpty()) texts[0] = style_.totalsCaption;
        drawLine(g, y, texts, false);
    }
    return last;
}

bool QUBRAtablePrinter::drawAll(QUBRAgraphics& g) const {
    if (rowsPerPage() < 1) return false;
    int next = drawPage(g, 0);
    while (next < table_.rowCount()) {
        g.NextPage();
        next = drawPage(g, next);
    }
    return true;
}
