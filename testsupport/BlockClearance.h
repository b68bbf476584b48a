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

// The texts that are part of one of `lines` (the own company's lines, the bank text), two
// characters at least and one not a figure among them: not a row's lone figure.
inline std::function<bool(const QUBRArecorderGraphics::Item&)> partOf(const QStringList& lines) {
    return [lines](const QUBRArecorderGraphics::Item& t) {
        const QString s = t.text.trimmed();
        return s.size() >= 2 && std::any_of(s.begin(), s.end(), [](QChar c) { return !c.isDigit() && !c.isPunct(); }) &&
               std::any_of(lines.begin(), lines.end(), [&s](const QString& l) { return l.contains(s); });
    };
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

// The texts of a block that are not made of whole words: each drawn line, its spaces left out,
// must be `words` one after another (a line that goes on in a further line breaks between
// two of them). Each fault reads "「…」 at 60,42: not whole words".
inline QStringList wordsBroken(const QUBRArecorderGraphics& g, int page,
                               const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofBlock,
                               const QStringList& words) {
    QStringList faults;
    for (const QUBRArecorderGraphics::Item& t : g.texts(page)) {
        if (t.text.trimmed().isEmpty() || !ofBlock(t)) continue;
        QString line = t.text;
        line.remove(u' ').remove(u'\u3000');
        // Whether the line up to each length is whole words.
        QVector<bool> whole(line.size() + 1, false);
        whole[0] = true;
        for (qsizetype end = 1; end <= line.size(); ++end)
            for (const QString& w : words)
                if (!w.isEmpty() && w.size() <= end && whole[end - w.size()] &&
                    QStringView(line).mid(end - w.size(), w.size()) == w) {
                    whole[end] = true;
                    break;
                }
        if (!whole[line.size()])
            faults << QStringLiteral("「%1」 at %2,%3: not whole words").arg(t.text).arg(t.x).arg(t.y);
    }
    return faults;
}

// The lines of a block whose letters start further left than those of the line above them
// drawn from the same x (a line gone on in a further line starts where its words do, not at
// an indent's left): the block's first line only may start further left (a postal line
// before indented ones); a line far below the one above it starts a block of its own. Each fault reads "「…」 at 60,42: starts left of the line above".
inline QStringList linesStartLeft(const QUBRArecorderGraphics& g, int page,
                                  const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofBlock) {
    using Item = QUBRArecorderGraphics::Item;
    QVector<Item> block;
    for (const Item& t : g.texts(page))
        if (!t.text.trimmed().isEmpty() && ofBlock(t)) block << t;
    std::stable_sort(block.begin(), block.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    QUBRArecorderGraphics measure(1, 1);
    const auto letters = [&measure](const Item& t) {
        qsizetype n = 0;
        while (n < t.text.size() && (t.text[n] == u' ' || t.text[n] == u'\u3000')) ++n;
        measure.setTextFont(t.font);
        measure.setTextSize(t.size);
        return t.x + measure.StringWidth(t.text.left(n));
    };
    QStringList faults;
    for (qsizetype i = 0; i < block.size(); ++i) {
        // The line above drawn from the same x, the first of its column left alone.
        qsizetype above = -1;
        for (qsizetype j = i - 1; j >= 0 && above < 0; --j)
            if (std::abs(block[j].x - block[i].x) <= 0.5) above = j;
        if (above < 0) continue;
        // The line above is the first of its block where none stands on the few lines over it
        // (the same block again in the next piece of a sheet starts far below).
        const auto near = [&block](qsizetype lower, qsizetype upper) {
            return block[lower].y - block[upper].y <= 4 * std::max(block[lower].size, block[upper].size);
        };
        if (!near(i, above)) continue;
        bool first = true;
        for (qsizetype j = above - 1; j >= 0 && first; --j)
            if (std::abs(block[j].x - block[i].x) <= 0.5 && near(above, j)) first = false;
        if (first) continue;
        if (letters(block[i]) < letters(block[above]) - 0.5)
            faults << QStringLiteral("「%1」 at %2,%3: starts left of the line above")
                          .arg(block[i].text)
                          .arg(block[i].x)
                          .arg(block[i].y);
    }
    return faults;
}

// The texts of a block that pass every area they may stand in (the labels, each less its inner
// rule): each fault reads "「…」 at 60,42 size 7: outside every area".
inline QStringList notInside(const QUBRArecorderGraphics& g, int page,
                             const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofBlock,
                             const QVector<QRectF>& areas) {
    QStringList faults;
    for (const QUBRArecorderGraphics::Item& t : g.texts(page)) {
        if (t.text.trimmed().isEmpty() || !ofBlock(t)) continue;
        const QRectF ink = inkBox(t);
        const auto in = [&ink](const QRectF& a) { return a.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink); };
        if (std::none_of(areas.begin(), areas.end(), in))
            faults << QStringLiteral("「%1」 at %2,%3 size %4: outside every area").arg(t.text).arg(t.x).arg(t.y).arg(t.size);
    }
    return faults;
}

// A product name of 60 characters, words and figures of both widths among them, and one
// space where a line may break.
inline QString longProductName() {
    return QStringLiteral(
        "ステンレス六角穴付きボルト（全ねじ）Ｍ１２×１５０ 徳用箱入り五十本組 防錆処理済み・屋外設備用 "
        "２０２７年度標準仕様品");
}

// Where the texts of a table cell (those `ofCell` picks: a product name's lines, a memo) come
// within `apart` points of another column's text, on their line or another (a neighbouring
// figure read as part of the name), or within `boxApart` of a rule, a frame, a filled box or
// the page's edge (blockTooClose: a row's letters stand a point from the rule over it on some
// sheets, as every row of them does). Each fault reads as blockTooClose's do.
inline QStringList cellTooClose(const QUBRArecorderGraphics& g, int page,
                                const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofCell,
                                double apart = 2, double boxApart = 1) {
    QStringList faults = blockTooClose(g, page, ofCell, boxApart);
    for (const QUBRArecorderGraphics::Item& t : g.texts(page)) {
        if (t.text.trimmed().isEmpty() || !ofCell(t)) continue;
        const QRectF near = inkBox(t).adjusted(-apart, -apart, apart, apart);
        for (const QUBRArecorderGraphics::Item& o : g.texts(page))
            if (!o.text.trimmed().isEmpty() && !ofCell(o) && near.intersects(inkBox(o)))
                faults << QStringLiteral("「%1」 at %2,%3 size %4: within %5 of 「%6」")
                              .arg(t.text)
                              .arg(t.x)
                              .arg(t.y)
                              .arg(t.size)
                              .arg(apart)
                              .arg(o.text);
    }
    faults.removeDuplicates();
    return faults;
}

// The texts of a table cell on a page, top to bottom and left to right: its lines as drawn.
inline QVector<QUBRArecorderGraphics::Item> cellLines(
    const QUBRArecorderGraphics& g, int page,
    const std::function<bool(const QUBRArecorderGraphics::Item&)>& ofCell) {
    QVector<QUBRArecorderGraphics::Item> lines;
    for (const QUBRArecorderGraphics::Item& t : g.texts(page))
        if (!t.text.trimmed().isEmpty() && ofCell(t)) lines << t;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return lines;
}
