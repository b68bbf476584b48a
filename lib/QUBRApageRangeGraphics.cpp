#include "lib/QUBRApageRangeGraphics.h"

#include <algorithm>

QUBRApageRangeGraphics::QUBRApageRangeGraphics(QUBRAgraphics& out, QPageRanges pages)
    : QUBRAgraphics(out.Width(), out.Height()), out_(out), pages_(std::move(pages)) {
    setPaperOrigin(out.paperOrigin());
}

int QUBRApageRangeGraphics::chosen(const QPageRanges& pages, int total) {
    if (pages.isEmpty()) return total;
    int n = 0;
    for (const QPageRanges::Range& r : pages.toRangeList())
        n += std::max(0, std::min(r.to, total) - std::max(r.from, 1) + 1);
    return n;
}

QUBRAgraphics* QUBRApageRangeGraphics::current() {
    if (!pages_.isEmpty() && !pages_.contains(page())) return nullptr;
    if (!begun_) {
        // The graphics underneath stands on its first sheet already.
        if (sent_ > 0) out_.NextPage();
        ++sent_;
        begun_ = true;
    }
    out_.setTextFont(TextFont());
    out_.setTextSize(TextSize());
    out_.setBold(Bold());
    out_.setItalic(Italic());
    out_.setUnderline(Underline());
    out_.setForeColor(ForeColor());
    out_.setPenWidth(PenWidth());
    return &out_;
}

void QUBRApageRangeGraphics::drawText(const QString& line, double x, double y) {
    if (QUBRAgraphics* g = current()) g->DrawString(line, x, y);
}

void QUBRApageRangeGraphics::drawShape(Shape shape, double x1, double y1, double x2, double y2) {
    QUBRAgraphics* g = current();
    if (!g) return;
    switch (shape) {
        case Shape::Line:
            g->DrawLine(x1, y1, x2, y2);
            break;
        case Shape::Rect:
            g->DrawRect(x1, y1, x2, y2);
            break;
        case Shape::FillRect:
            g->FillRect(x1, y1, x2, y2);
            break;
        case Shape::Oval:
            g->DrawOval(x1, y1, x2, y2);
            break;
        case Shape::FillOval:
            g->FillOval(x1, y1, x2, y2);
            break;
    }
}

void QUBRApageRangeGraphics::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    if (QUBRAgraphics* g = current()) g->DrawPicture(picture, x, y, w, h);
}

bool QUBRApageRangeGraphics::newPage() {
    begun_ = false;
    return true;
}
