#include "app/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<QList<ScreenArea>> standIn;
}

QList<ScreenArea> screenAreas() {
    if (standIn) return *standIn;
    QList<ScreenArea> result;
    QScreen* main = QGuiApplication::primaryScreen();
    if (main) result.append({main->geometry(), main->availableGeometry()});
    // The main screen is in the list already and must not appear twice.
    for (QScreen* s : QGuiApplication::screens())
        if (s != main) result.append({s->geometry(), s->availableGeometry()});
    return result;
}

void setScreenAreasForTests(std::optional<QList<ScreenArea>> screens) {
    standIn = std::move(screens);
}
