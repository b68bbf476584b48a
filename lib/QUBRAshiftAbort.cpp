/*
 * Polls Shift as it is held now, asks the user, and on a confirmed stop draws the stamp onto the
 * page passed in; ending the print is left to the caller.
 */
#include "lib/QUBRAshiftAbort.h"

#include <QColor>

#include "lib/AppContext.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAseam.h"

bool QUBRAshiftAbort::checkAbortPRINT(QUBRAgraphics& g) {
    if (!AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) return false;
    // Reversed captions: the default button, which Return presses, goes on.
    const int answer = QUBRAdialog::shared().mainLoop(
        QStringLiteral("印刷中止の確認"), QStringLiteral("[SHIFT]キーが押されました。印刷を中止しますか？"),
        QStringLiteral("いいえ"), QStringLiteral("は　い"), QString());
    if (answer <= 1) return false;
    QUBRAmsgBox(QStringLiteral("印刷を中止しました"));
    g.setTextSize(48);
    const QString stamp = QStringLiteral("印刷中止");
    const int w = int(g.StringWidth(stamp));
    g.setForeColor(QColor(0xFF, 0x55, 0x55));
    // The text starts 20 inside the box's left edge, hence w + 40.
    g.FillRect(50, 150, w + 40, 60);
    g.setForeColor(Qt::black);
    g.DrawString(stamp, 70, 200);
    return true;
}
