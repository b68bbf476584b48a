#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "lib/QUBRArecorderGraphics.h"

// The texts drawn on every baseline from `fromY` down that come closer to the text before
// them than `gap` points (or run into it), page by page: "p3 y210 「¥0」→「¥12,345,678」 0.2".
inline QStringList textsThatMeet(const QUBRArecorderGraphics& g, double fromY, double gap) {
    QStringList met;
    for (int page = 1; page <= g.pageCount(); ++page) {
        QMap<double, QVector<QUBRArecorderGraphics::Item>> lines;
        for (const auto& i : g.texts(page))
            if (i.y >= fromY) lines[i.y] << i;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            QVector<QUBRArecorderGraphics::Item>& line = it.value();
            std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            for (qsizetype k = 1; k < line.size(); ++k) {
                const double room = line[k].x - (line[k - 1].x + line[k - 1].w);
                if (room < gap)
                    met << QStringLiteral("p%1 y%2 「%3」→「%4」 %5")
                               .arg(page)
                               .arg(it.key())
                               .arg(line[k - 1].text, line[k].text)
                               .arg(room, 0, 'f', 2);
            }
        }
    }
    return met;
}
