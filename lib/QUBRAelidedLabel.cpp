/*
 * Paints a label whose text may be cut and answers its tip. Painting and tip both start from
 * shownText(), which is worked out anew from the current font and width, so the two agree without
 * any stored state.
 */
#include "lib/QUBRAelidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

int QUBRAelidedLabel::room() const {
    return contentsRect().width() - 2 * margin();
}

QString QUBRAelidedLabel::shownText() const {
    // room() turns negative when the margins take more than the width, hence the floor of 0.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room()));
}

QString QUBRAelidedLabel::shownTip() const {
    if (shownText() == text()) return toolTip();
    return toolTip().isEmpty() ? text() : text() + QStringLiteral("\n\n") + toolTip();
}

bool QUBRAelidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = shownTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // The event ends here; passed on, QLabel would handle the tip itself with toolTip() alone.
        return true;
    }
    return QLabel::event(event);
}

void QUBRAelidedLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    const QRect box = contentsRect().adjusted(m, m, -m, -m);
    style()->drawItemText(&p, box, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

QSize QUBRAelidedLabel::minimumSizeHint() const {
    // Any width will do: what does not fit is elided.
    return {0, QLabel::minimumSizeHint().height()};
}
