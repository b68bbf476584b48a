/*
 * Records each drawing call as an item instead of painting it, so that the output can be searched
 * by page afterwards. An item takes the page, font and colour in force when it is drawn, and the
 * searches go through the items in drawing order.
 */
#include "lib/QUBRArecorderGraphics.h"

QUBRArecorderGraphics::Item QUBRArecorderGraphics::make(Item::Kind kind, double x, double y, double w,
                                                        double h) const {
    return Item{kind, page(), QString(), x, y, w, h, TextFont(), TextSize(), Bold(), ForeColor()};
}

void QUBRArecorderGraphics::drawText(const QString& line, double x, double y) {
    Item item = make(Item::Text, x, y, StringWidth(line), 0);
    item.text = line;
    items_.append(item);
}

void QUBRArecorderGraphics::drawShape(Shape shape, double x1, double y1, double x2, double y2) {
    // Indexed by the shape's value, so the order here must follow that enumeration. For shapes the
    // item's w and h hold the second point, not a size.
    static const Item::Kind kinds[] = {Item::Line, Item::Rect, Item::FillRect, Item::Oval, Item::FillOval};
    items_.append(make(kinds[int(shape)], x1, y1, x2, y2));
}

void QUBRArecorderGraphics::drawPicture(const QImage&, double x, double y, double w, double h) {
    items_.append(make(Item::Picture, x, y, w, h));
}

QVector<QUBRArecorderGraphics::Item> QUBRArecorderGraphics::texts(int page) const {
    QVector<Item> out;
    for (const Item& i : items_)
        if (i.page == page && i.kind == Item::Text) out.append(i);
    return out;
}

// The pointer leads into the item list: a later drawing call may move the items and leave it
// dangling. Null means no match.
const QUBRArecorderGraphics::Item* QUBRArecorderGraphics::findText(int page, const QString& part) const {
    for (const Item& i : items_)
        if (i.page == page && i.kind == Item::Text && i.text.contains(part)) return &i;
    return nullptr;
}
