#pragma once

#include <functional>
#include <vector>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRApageChoice.h"

// The pages of a print that a printer dialog chose (QUBRApageChoice): a layout draws every
// page as it would (its page numbers and page totals stay the real ones), and only the
// pages chosen reach the graphics underneath, each on a sheet of its own. A page comes out
// once something is drawn on it. Pages in another order or in several copies are kept
// until flush draws them, as many times and in the order chosen.
class QUBRApageRangeGraphics : public QUBRAgraphics {
public:
    QUBRApageRangeGraphics(QUBRAgraphics& out, QUBRApageChoice choice);

    // The pages chosen that were drawn so far (each once, whatever the copies).
    int sent() const { return sent_; }
    // Draws the pages kept onto the graphics underneath, before it ends.
    void flush();

    bool isActive() const override { return out_.isActive(); }
    QString outputFile() const override { return out_.outputFile(); }

protected:
    void drawText(const QString& line, double x, double y) override;
    void drawShape(Shape shape, double x1, double y1, double x2, double y2) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    bool newPage() override;

private:
    using Drawing = std::function<void(QUBRAgraphics&)>;
    // Draws `d` with this one's pen and font on the page underneath, or keeps it for flush;
    // nothing where the page is left out.
    void draw(Drawing d);
    bool keeps() const { return choice_.copies > 1 || choice_.lastFirst; }

    QUBRAgraphics& out_;
    QUBRApageChoice choice_;
    int sent_ = 0;
    bool begun_ = false;  // this page has been chosen and begun
    std::vector<std::vector<Drawing>> kept_;
};
