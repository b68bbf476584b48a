/*
 * Describes the screens as plain rectangles and picks one for a point or a window. Both look-ups
 * take a new list from screenAreas() on each call and fall back on its first entry, or on an empty
 * ScreenArea when the list is empty.
 */
#include "lib/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
// An empty list here still counts as set and means no screens.
std::optional<QList<ScreenArea>> standIn;
}

QList<ScreenArea> screenAreas() {
    if (standIn) return *standIn;
    QList<ScreenArea> result;
    QScreen* main = QGuiApplication::primaryScreen();
    if (main) result.append({main->geometry(), main->availableGeometry()});
    // screens() includes the primary screen, which is already listed.
    for (QScreen* s : QGuiApplication::screens())
        if (s != main) result.append({s->geometry(), s->availableGeometry()});
    return result;
}

void setScreenAreasForTests(std::optional<QList<ScreenArea>> screens) {
    standIn = std::move(screens);
}

ScreenArea screenAreaAt(QPoint point) {
    const QList<ScreenArea> screens = screenAreas();
    for (const ScreenArea& s : screens)
        if (s.geometry.contains(point)) return s;
    return screens.value(0);
}

ScreenArea screenAreaOf(const QRect& rect) {
    const QList<ScreenArea> screens = screenAreas();
    ScreenArea most = screens.value(0);
    // Starting at 0 with a strict comparison keeps the main screen when nothing overlaps, and the
    // earlier screen on a tie.
    qint64 largest = 0;
    for (const ScreenArea& s : screens) {
        const QRect common = s.geometry.intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > largest) {
            largest = area;
            most = s;
        }
    }
    return most;
}

QPoint placeInside(QPoint wanted, QSize size, const QRect& area) {
    // The lower bound is applied last, so it wins for an oversized window: with first 0 and room
    // 1000, a length of 300 wanted at 900 lands at 700, a length of 1200 at 0.
    const auto along = [](int at, int length, int first, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    return {along(wanted.x(), size.width(), area.left(), area.width()),
            along(wanted.y(), size.height(), area.top(), area.height())};
}
