#pragma once

#include <QString>
#include <QStringList>

#include <cmath>

#include "lib/QUBRArecorderGraphics.h"

// Where drawn texts on one line of a page run together, as a reader would misread them:
// two texts that overlap by a point or more, or a figure that ends less than a point before
// another begins ("298,00372,500,000", "111,277,000,000-111,277,605,593"). A text placed
// after a caption as wide as it is measured in whole points overlaps it by less than a
// point, and a unit written close after its quantity ("5本") reads as it should.
// Each fault reads "page 2: 「1,234」 「本」 overlap".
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
    QStringList faults;
    for (int page = 1; page <= g.pageCount(); ++page) {
        QVector<Item> texts;
        for (const Item& t : g.texts(page))
            if (!t.text.trimmed().isEmpty()) texts.append(t);
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = 0; j < texts.size(); ++j) {
                const Item& a = texts[i];
                const Item& b = texts[j];
                if (i == j || std::abs(a.y - b.y) > 0.5 || b.x < a.x || (b.x == a.x && j < i)) continue;
                const double gap = b.x - (a.x + a.w);
                const QString pair = QStringLiteral("page %1: 「%2」 「%3」 ").arg(page).arg(a.text, b.text);
                if (gap <= -1)
                    faults << pair + QStringLiteral("overlap");
                else if (gap < 1 && figureEnd(a.text) && figureStart(b.text))
                    faults << pair + QStringLiteral("touch");
            }
    }
    return faults;
}
