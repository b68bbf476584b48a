/*
 * Picks at each paint the font size at which the whole text fits, and draws with it. paintEvent()
 * asks shownFont(), which shrinks a copy and leaves the label's own font() as it was. Both work in
 * textRoom(), so the text is drawn in the same space it was measured for.
 */
#include "lib/QUBRAfitLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "lib/QUBRAscreenFont.h"

QUBRAfitLabel* QUBRAfitLabel::place(QWidget* parent, const QString& text, const QRect& place,
                                    Qt::Alignment alignment, int points) {
    auto* l = new QUBRAfitLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(alignment | Qt::AlignVCenter);
    QUBRAsetScreenFont(l, points);
    return l;
}

QRect QUBRAfitLabel::textRoom() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QFont QUBRAfitLabel::shownFont() const {
    constexpr int kSmallest = 6;
    const QStringList lines = text().split(u'\n');
    const QRect room = textRoom();
    const auto fits = [&](const QFont& f) {
        const QFontMetrics m(f);
        if (wordWrap()) {
            // The height is left practically open, so that only the width makes lines wrap; a
            // single word too long for it shows as a laid width beyond the room.
            const QRect laid = m.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                              int(alignment()) | Qt::TextWordWrap, text());
            return laid.width() <= room.width() && laid.height() <= room.height();
        }
        int widest = 0;
        for (const QString& l : lines) widest = std::max(widest, m.horizontalAdvance(l));
        // The lines as drawn: their spacing and the fallback font's taller glyphs count.
        const QRect laid = m.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), int(alignment()), text());
        return widest <= room.width() && laid.height() <= room.height();
    };
    QFont f = font();
    // A font set in points reports a pixel size of -1, so the size is stepped in the unit the font
    // was given in.
    const bool pixels = f.pixelSize() > 0;
    // Starting at 12 with a text that first fits at 9, this tries 12, 11, 10 and 9. At 6 it stops
    // without testing, so the text may still be too large there.
    for (int size = pixels ? f.pixelSize() : f.pointSize(); size > kSmallest && !fits(f);) {
        --size;
        if (pixels)
            f.setPixelSize(size);
        else
            f.setPointSize(size);
    }
    return f;
}

void QUBRAfitLabel::paintEvent(QPaintEvent* event) {
    const QFont shown = shownFont();
    // What fits at the label's own size is the label's own to draw.
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(shown);
    const int wrap = wordWrap() ? int(Qt::TextWordWrap) : 0;
    style()->drawItemText(&p, textRoom(), int(QStyle::visualAlignment(layoutDirection(), alignment())) | wrap,
                          palette(), isEnabled(), text(), foregroundRole());
}
