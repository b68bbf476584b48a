#include "lib/QUBRAfitLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QFont QUBRAfitLabel::shownFont() const {
    constexpr int kSmallest = 6;
    const QStringList lines = text().split(u'\n');
    const QRect room = contentsRect();
    const auto fits = [&](const QFont& f) {
        const QFontMetrics m(f);
        int widest = 0;
        for (const QString& l : lines) widest = std::max(widest, m.horizontalAdvance(l));
        return widest <= room.width() && m.height() * int(lines.size()) <= room.height();
    };
    QFont f = font();
    const bool pixels = f.pixelSize() > 0;
    for (int size = pixels ? f.pixelSize() : f.pointSize(); size > kSmallest && !fits(f);) {
        --size;
        if (pixels)
            f.setPixelSize(size);
        else
            f.setPointSize(size);
    }
    return f;
}

void QUBRAfitLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(shownFont());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()), text());
}
