#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// One screen as the program's windows see it: its whole area and the part left for
// windows. The main screen (the one with the menu bar) comes first, then the other
// screens in the system's order.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

QList<ScreenArea> screenAreas();
// Lets a test stand in screens the machine does not have; nullopt gives the real ones back.
void setScreenAreasForTests(std::optional<QList<ScreenArea>> screens);

// The screen whose whole area holds `point`; the main one when none does.
ScreenArea screenAreaAt(QPoint point);
// The screen that holds the most of `rect`; the main one when none holds any of it.
ScreenArea screenAreaOf(const QRect& rect);
// The top-left corner at which a window of `size` (its frame included) opens in `area`
// when its own place is `wanted`: there where it fits, moved up or left as far as it
// would reach past the area's bottom or right edge, never above or left of the area.
QPoint placeInside(QPoint wanted, QSize size, const QRect& area);
