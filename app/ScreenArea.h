#pragma once

#include <QList>
#include <QRect>

#include <optional>

// One screen as the customer display sees it: its whole area and the part left
// for windows. The main screen (the one with the menu bar) comes first, then the
// other screens in the system's order.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

QList<ScreenArea> screenAreas();
// Lets a test stand in screens the machine does not have; nullopt gives the real ones back.
void setScreenAreasForTests(std::optional<QList<ScreenArea>> screens);
