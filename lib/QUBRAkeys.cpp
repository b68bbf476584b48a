/*
 * Maps a key event to the one-character text that handlers compare, testing named keys before the
 * typed text.
 */
#include "lib/QUBRAkeys.h"

#include <QKeyEvent>

QString QUBRAkeyText(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Enter:
            return QString(QChar(3));
        case Qt::Key_Backspace:
            return QString(QChar(8));
        case Qt::Key_Tab:
        // Both Tab keys give 9, so a caller that needs the direction must look at the event
        // itself.
        case Qt::Key_Backtab:
            return QString(QChar(9));
        case Qt::Key_Return:
            return QString(QChar(13));
        case Qt::Key_Escape:
            return QString(QChar(27));
        case Qt::Key_Left:
            return QString(QChar(28));
        case Qt::Key_Right:
            return QString(QChar(29));
        case Qt::Key_Up:
            return QString(QChar(30));
        case Qt::Key_Down:
            return QString(QChar(31));
        case Qt::Key_Delete:
            return QString(QChar(127));
        default:
            break;
    }
    const QList<uint> chars = event.text().toUcs4();
    // Other control characters count as no text: a key whose text is 0x01 gives an empty string.
    if (chars.isEmpty() || chars[0] < 0x20 || chars[0] == 0x7F) return {};
    const char32_t c = chars[0];
    return QString::fromUcs4(&c, 1);
}

bool QUBRAisReturnKey(const QString& key) {
    return key == QStringLiteral("\r") || key == QString(QChar(3));
}
