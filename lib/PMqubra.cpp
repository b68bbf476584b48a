/*
 * Steps the popup's text size from 5 up to 50 and back down after a beep, repainting at once so
 * each size shows, then restores the font.
 */
#include "lib/PMqubra.h"

#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"

PMqubra::PMqubra(QWidget* parent) : QComboBox(parent) {}

void PMqubra::LIBerrorOccured() {
    QUBRAseam::beep();
    const QFont remembered = font();
    auto showSize = [&](int points) {
        QUBRAsetScreenFont(this, points);
        repaint();
    };
    for (int points = 5; points <= 50; points += 5) showSize(points);
    for (int points = 50; points >= 5; points -= 5) showSize(points);
    setFont(remembered);
    repaint();
}
