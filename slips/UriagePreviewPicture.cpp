/*
 * Draws a schematic thumbnail: draw looks the name up in a fixed table, centres a sheet on white
 * and splits it into equal strips, and drawPart fills each strip using fractions of its size, so
 * one routine serves every proportion.
 */
#include "slips/UriagePreviewPicture.h"

#include <QPainter>
#include <QRectF>

namespace {

// One slip part: a title box at the top right, an address block at the left and ruled rows.
void drawPart(QPainter& p, const QRectF& r, int rows) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r);
    const double w = r.width();
    const double h = r.height();
    p.fillRect(QRectF(r.left() + w * 0.55, r.top() + h * 0.05, w * 0.3, h * 0.08), Qt::black);
    p.setPen(QPen(Qt::darkGray, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(r.left() + w * 0.08, r.top() + h * (0.12 + i * 0.06)),
                   QPointF(r.left() + w * 0.45, r.top() + h * (0.12 + i * 0.06)));
    const double top = r.top() + h * 0.36;
    // The rows share the height from 36% below the top to 6% above the foot; qMax keeps a count of
    // 0 from dividing by zero.
    const double pitch = (r.bottom() - h * 0.06 - top) / qMax(1, rows);
    // The bound is inclusive for the closing rule: 8 rows take 9 lines.
    for (int i = 0; i <= rows; ++i)
        p.drawLine(QPointF(r.left() + w * 0.05, top + i * pitch),
                   QPointF(r.right() - w * 0.05, top + i * pitch));
}

}  // namespace

QPixmap UriagePreviewPicture::draw(const QString& file) {
    struct Layout {
        const char* file;
        int width, height;
        double sheetW, sheetH;  // the sheet's proportions inside the picture
        int parts;
    };
    static const Layout layouts[] = {
        {"納品書A5.jpg", 230, 270, 0.9, 0.62, 1},    {"納品書A4.jpg", 230, 270, 0.66, 0.94, 1},
        {"納品書A4TP.jpg", 230, 270, 0.66, 0.94, 3}, {"納品書A4TP2.jpg", 230, 270, 0.66, 0.94, 3},
        {"納品書B5横.jpg", 230, 270, 0.94, 0.66, 1}, {"納品書A4TWOP.jpg", 230, 270, 0.66, 0.94, 2},
        {"納品書GB480.jpg", 180, 85, 0.9, 0.9, 1},
    };
    for (const Layout& l : layouts) {
        if (file != QString::fromUtf8(l.file)) continue;
        QPixmap picture(l.width, l.height);
        picture.fill(Qt::white);
        QPainter p(&picture);
        // The free space is halved on each side: a 230 wide picture at 0.9 holds a 207 wide sheet
        // starting at 11.5.
        const QRectF sheet((l.width - l.width * l.sheetW) / 2, (l.height - l.height * l.sheetH) / 2,
                           l.width * l.sheetW, l.height * l.sheetH);
        // Three parts on a 253.8 high sheet get 84.6 each and are drawn 82.6 high, which leaves a
        // gap between their frames.
        const double partH = sheet.height() / l.parts;
        for (int i = 0; i < l.parts; ++i)
            drawPart(p, QRectF(sheet.left(), sheet.top() + i * partH, sheet.width(), partH - 2),
                     l.parts == 1 ? 8 : 3);
        return picture;
    }
    return QPixmap();
}
