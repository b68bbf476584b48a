/*
 * Places labels on a sheet by numbering its places from 0 and shifts the first page past the
 * places already used.
 */
#include "lib/QUBRAlabelLayout.h"

#include "lib/QUBRAtablePrinter.h"

// The start is clamped to the sheet: with 12 labels a sheet, a start of 15 skips 11 places.
QUBRAlabelLayout::QUBRAlabelLayout(const Sheet& sheet, int labels, int startAt)
    : sheet_(sheet),
      labels_(std::max(0, labels)),
      skipped_(std::clamp(startAt, 1, std::max(1, sheet.perSheet())) - 1) {}

QRectF QUBRAlabelLayout::box(const QUBRAgraphics& g, int place) const {
    // With 3 columns, place 7 is row 2, column 1, both from 0.
    const int row = place / sheet_.columns;
    const int column = place % sheet_.columns;
    const QPointF corner =
        g.fromPaperMm(sheet_.leftMm + column * sheet_.pitchXMm, sheet_.topMm + row * sheet_.pitchYMm);
    return QRectF(corner, QSizeF(QUBRAgraphics::mmToPoints(sheet_.widthMm),
                                 QUBRAgraphics::mmToPoints(sheet_.heightMm)));
}

QUBRAprintLayout::Pages QUBRAlabelLayout::pagesFor(QSizeF page) const {
    Q_UNUSED(page)
    if (sheet_.perSheet() < 1) return {};
    return paginate(labels_, sheet_.perSheet() - skipped_, sheet_.perSheet());
}

int QUBRAlabelLayout::drawRow(int row, int slot) {
    // Slots count from 1: with 4 places skipped, slot 1 is place 4 on page 1 and place 0 on later
    // pages.
    const int place = slot - 1 + (pageNo() == 1 ? skipped_ : 0);
    drawLabel(row, box(g(), place));
    return 1;
}

void QUBRAlabelLayout::putName(const QString& s, double x, double y, double size, double room) {
    shrink(s, size, [room](int w) { return w <= room; });
    text(QUBRAtablePrinter::cut(g(), s, room), x, y);
}
