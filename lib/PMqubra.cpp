#include "lib/PMqubra.h"

#include "lib/QUBRAseam.h"

PMqubra::PMqubra(QWidget* parent) : QComboBox(parent) {}

void PMqubra::LIBerrorOccured() {
    QUBRAseam::beep();
    const QFont remembered = font();
    QFont blink = remembered;
    auto showSize = [&](int points) {
        blink.setPointSize(points);
        setFont(blink);
        repaint();
    };
    for (int points = 5; points <= 50; points += 5) showSize(points);
    for (int points = 50; points >= 5; points -= 5) showSize(points);
    setFont(remembered);
    repaint();
}
