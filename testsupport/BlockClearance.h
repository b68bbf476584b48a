#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

#include "lib/QUBRArecorderGraphics.h"

// The box a drawn text's letters take, as the eye sees it: from 0.88 of its size above the
// baseline to 0.12 below, as wide as it was measured.
inline QRectF inkBox(const QUBRArecorderGraphics::Item& t) {
    return QRectF(t.x, t.y - 0.88 * t.size, t.w, t.size);
}

// Where the texts of one block (those `ofBlock` picks) come within `apart` points of what
// else the page draws, as a reader would see them run into it, or are cut: a filled box
// (a white one, which covers what it is drawn over, only where it meets the text), the edges
// of a frame, a rule, a text of another block (one on the same baseline only where the two
// overlap, so a caption may stand right before its value), or the page's edge. Each fault
// reads "「…」 at 60,42 size 7: the filled box 350,10 80 x 25".
inline QStringList blockTooClose(const QUBRArecorderGraphics& g, int page,
                                 const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofBlock,
                                 double apart = 2) {
    using Item = QUBRArecorderGraphics::Item;
    const auto box = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // A line of width 0 still meets what comes near it.
    const auto line = [](double x1, double y1, double x2, double y2) {
        return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                      QPointF(std::max(x1, x2), std::max(y1, y2)))
            .adjusted(-0.01, -0.01, 0.01, 0.01);
    };
    QStringList faults;
    const QVector<Item> texts = g.texts(page);
    for (const Item& t : texts) {
        if (t.text.trimmed().isEmpty() || !ofBlock(t)) continue;
        const QRectF ink = inkBox(t);
        const QRectF near = ink.adjusted(-apart, -apart, apart, apart);
        const QString at =
            QStringLiteral("「%1」 at %2,%3 size %4: ").arg(t.text).arg(t.x).arg(t.y).arg(t.size);
        if (ink.left() < 0 || ink.top() < 0 || ink.right() > g.Width() + 0.5 || ink.bottom() > g.Height())
            faults << at + QStringLiteral("past the page's edge");
        for (const Item& i : g.items()) {
            if (i.page != page) continue;
            const QRectF r(i.x, i.y, i.w, i.h);
            switch (i.kind) {
                case Item::FillRect:
                    if (i.color == QColor(Qt::white) ? ink.intersects(r) : near.intersects(r))
                        faults << at + QStringLiteral("the filled box ") + box(r);
                    break;
                case Item::Rect:
                    for (const QRectF& edge : {line(r.left(), r.top(), r.right(), r.top()),
                                               line(r.left(), r.bottom(), r.right(), r.bottom()),
                                               line(r.left(), r.top(), r.left(), r.bottom()),
                                               line(r.right(), r.top(), r.right(), r.bottom())})
                        if (near.intersects(edge)) {
                            faults << at + QStringLiteral("the frame ") + box(r);
                            break;
                        }
                    break;
                case Item::Line:
                    if (near.intersects(line(i.x, i.y, i.w, i.h)))
                        faults << at + QStringLiteral("the rule ") + box(line(i.x, i.y, i.w, i.h));
                    break;
                case Item::Text: {
                    if (i.text.trimmed().isEmpty() || ofBlock(i)) break;
                    const QRectF other = inkBox(i);
                    const bool meets =
                        std::abs(i.y - t.y) <= 0.5
                            ? std::min(ink.right(), other.right()) - std::max(ink.left(), other.left()) >= 1
                            : near.intersects(other);
                    if (meets) faults << at + QStringLiteral("the text 「") + i.text + u'」';
                    break;
                }
                default:
                    break;
            }
        }
    }
    return faults;
}
