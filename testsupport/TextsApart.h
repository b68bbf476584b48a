#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "lib/QUBRArecorderGraphics.h"

// The texts of a page that print something, in drawing order.
inline QVector<QUBRArecorderGraphics::Item> printedTexts(const QUBRArecorderGraphics& g, int page) {
    QVector<QUBRArecorderGraphics::Item> texts;
    for (const auto& t : g.texts(page))
        if (!t.text.trimmed().isEmpty()) texts.append(t);
    return texts;
}

// How far apart the texts of two columns stand on a sheet, by their measured boxes.
constexpr double kColumnsApart = 2;

// Where drawn texts on one line of a page stand closer than kColumnsApart, as a reader would
// misread them: two texts that overlap by
// a point or more, or whose boxes are less than that apart ("本1,234,567,890,123.45",
// "298,00372,500,000"). What belongs to one field is not two columns: a caption and its value
// ("金額：" "￥3,000-"), a note in brackets after its text ("（商品代金：…）"), and a unit
// written close after its quantity ("9,999,999.99" "本", "9,999,999.99" "　個"), as the slips
// whose unit is part of the quantity's field print it. Each fault reads
// "page 2: 「本」 「1,234」 1.0 apart".
inline QStringList textsRunTogether(const QUBRArecorderGraphics& g) {
    using Item = QUBRArecorderGraphics::Item;
    static const QString signs = QStringLiteral("-−￥¥");
    const auto figureEnd = [](const QString& s) {
        const QString t = s.trimmed();
        return !t.isEmpty() &&
               (t.back().isDigit() || (t.back() == u'-' && t.size() > 1 && t[t.size() - 2].isDigit()));
    };
    const auto figureStart = [](const QString& s) {
        const QString t = s.trimmed();
        return !t.isEmpty() && (t.front().isDigit() || signs.contains(t.front()));
    };
    const auto oneField = [&](const QString& a, const QString& b, double gap) {
        const QString before = a.trimmed();
        const QString after = b.trimmed();
        if (before.endsWith(u'：') || before.endsWith(u':')) return true;
        if (after.startsWith(u'（') || after.startsWith(u'【')) return true;
        return gap < 1 && figureEnd(a) && !figureStart(b);
    };
    QStringList faults;
    for (int page = 1; page <= g.pageCount(); ++page) {
        const QVector<QUBRArecorderGraphics::Item> texts = printedTexts(g, page);
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = 0; j < texts.size(); ++j) {
                const Item& a = texts[i];
                const Item& b = texts[j];
                if (i == j || std::abs(a.y - b.y) > 0.5 || b.x < a.x || (b.x == a.x && j < i)) continue;
                const double gap = b.x - (a.x + a.w);
                const QString pair = QStringLiteral("page %1: 「%2」 「%3」 ").arg(page).arg(a.text, b.text);
                if (gap <= -1)
                    faults << pair + QStringLiteral("overlap");
                else if (gap < kColumnsApart && !oneField(a.text, b.text, gap))
                    faults << pair + QStringLiteral("%1 apart").arg(gap, 0, 'f', 1);
            }
    }
    return faults;
}

// Where a drawn text lies over one of another line, as a reader would see it: the em boxes
// of two texts on different baselines (from 0.88 of the size above the baseline to 0.12
// below, the box the font draws its letters in) overlapping by half a point or more each
// way. Lines of one block a line height apart do not meet. Each fault reads
// "page 1: 「振込先」 over 「いつもご愛顧…」".
inline QStringList textsOverOthers(const QUBRArecorderGraphics& g) {
    using Item = QUBRArecorderGraphics::Item;
    QStringList faults;
    for (int page = 1; page <= g.pageCount(); ++page) {
        const QVector<QUBRArecorderGraphics::Item> texts = printedTexts(g, page);
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const Item& a = texts[i];
                const Item& b = texts[j];
                if (std::abs(a.y - b.y) <= 0.5) continue;
                const double across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const double down = std::min(a.y + 0.12 * a.size, b.y + 0.12 * b.size) -
                                    std::max(a.y - 0.88 * a.size, b.y - 0.88 * b.size);
                if (across >= 0.5 && down >= 0.5)
                    faults << QStringLiteral("page %1: 「%2」 over 「%3」").arg(page).arg(a.text, b.text);
            }
    }
    return faults;
}
