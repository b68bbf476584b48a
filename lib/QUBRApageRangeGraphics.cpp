/*
 * Turns each drawing call into a closure and passes it through draw, which drops it, runs it on
 * the graphics underneath or stores it under its page. A single copy in page order goes straight
 * through; otherwise no drawing reaches the output until flush replays the stored pages.
 */
#include "lib/QUBRApageRangeGraphics.h"

#include <algorithm>
#include <numeric>
#include <utility>

QUBRApageRangeGraphics::QUBRApageRangeGraphics(QUBRAgraphics& out, QUBRApageChoice choice)
    : QUBRAgraphics(out.Width(), out.Height()), out_(out), choice_(std::move(choice)) {
    setPaperOrigin(out.paperOrigin());
}

void QUBRApageRangeGraphics::draw(Drawing d) {
    if (!choice_.contains(page())) return;
    // The first drawing on a chosen page opens its sheet, so a chosen page left blank takes no
    // sheet and is not counted in sent_.
    if (!begun_) {
        begun_ = true;
        ++sent_;
        if (keeps())
            kept_.emplace_back();
        else if (sent_ > 1)
            out_.NextPage();  // the graphics underneath stands on its first sheet already
    }
    // The settings are copied now because the layout may have changed them by the time flush
    // replays; each drawing carries its own, so pages can be repeated in any order.
    Drawing drawn = [font = TextFont(), size = TextSize(), bold = Bold(), italic = Italic(),
                     underline = Underline(), color = ForeColor(), pen = PenWidth(),
                     d = std::move(d)](QUBRAgraphics& g) {
        g.setTextFont(font);
        g.setTextSize(size);
        g.setBold(bold);
        g.setItalic(italic);
        g.setUnderline(underline);
        g.setForeColor(color);
        g.setPenWidth(pen);
        d(g);
    };
    if (keeps())
        kept_.back().push_back(std::move(drawn));
    else
        drawn(out_);
}

void QUBRApageRangeGraphics::flush() {
    std::vector<int> order(kept_.size());
    std::iota(order.begin(), order.end(), 0);
    if (choice_.lastFirst) std::reverse(order.begin(), order.end());
    const int copies = std::max(1, choice_.copies);
    // Indexes into kept_, one for each sheet. Three pages in two copies, last first, give
    // 2,1,0,2,1,0 when collated and 2,2,1,1,0,0 otherwise.
    std::vector<int> sheets;
    if (choice_.collate) {
        for (int c = 0; c < copies; ++c) sheets.insert(sheets.end(), order.begin(), order.end());
    } else {
        for (const int p : order) sheets.insert(sheets.end(), copies, p);
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) out_.NextPage();
        for (const Drawing& d : kept_[sheets[i]]) d(out_);
    }
    kept_.clear();
}

void QUBRApageRangeGraphics::drawText(const QString& line, double x, double y) {
    draw([line, x, y](QUBRAgraphics& g) { g.DrawString(line, x, y); });
}

void QUBRApageRangeGraphics::drawShape(Shape shape, double x1, double y1, double x2, double y2) {
    draw([shape, x1, y1, x2, y2](QUBRAgraphics& g) {
        switch (shape) {
            case Shape::Line:
                g.DrawLine(x1, y1, x2, y2);
                break;
            case Shape::Rect:
                g.DrawRect(x1, y1, x2, y2);
                break;
            case Shape::FillRect:
                g.FillRect(x1, y1, x2, y2);
                break;
            case Shape::Oval:
                g.DrawOval(x1, y1, x2, y2);
                break;
            case Shape::FillOval:
                g.FillOval(x1, y1, x2, y2);
                break;
        }
    });
}

void QUBRApageRangeGraphics::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    draw([picture, x, y, w, h](QUBRAgraphics& g) { g.DrawPicture(picture, x, y, w, h); });
}

bool QUBRApageRangeGraphics::newPage() {
    // Only closes the current page here; draw or flush turns the sheet underneath, so pages left
    // out leave no empty sheet behind.
    begun_ = false;
    return true;
}
