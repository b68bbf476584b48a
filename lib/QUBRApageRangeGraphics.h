#pragma once

#include <QPageRanges>

#include "lib/QUBRAgraphics.h"

// The pages of a print that a printer dialog's range chose: a layout draws every page as
// it would (its page numbers and page totals stay the real ones), and only the pages in
// the range reach the graphics underneath, each on a sheet of its own in order. A page
// comes out once something is drawn on it.
class QUBRApageRangeGraphics : public QUBRAgraphics {
public:
    QUBRApageRangeGraphics(QUBRAgraphics& out, QPageRanges pages);

    // The pages of a print of `total` pages that `pages` chooses; all of them when empty.
    static int chosen(const QPageRanges& pages, int total);

    // The pages that reached the graphics underneath so far.
    int sent() const { return sent_; }

    bool isActive() const override { return out_.isActive(); }
    QString outputFile() const override { return out_.outputFile(); }

protected:
    void drawText(const QString& line, double x, double y) override;
    void drawShape(Shape shape, double x1, double y1, double x2, double y2) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    bool newPage() override;

private:
    // The graphics underneath on this page with this one's pen and font, or nullptr when the
    // page is left out.
    QUBRAgraphics* current();

    QUBRAgraphics& out_;
    QPageRanges pages_;
    int sent_ = 0;
    bool begun_ = false;  // this page has reached the graphics underneath
};
