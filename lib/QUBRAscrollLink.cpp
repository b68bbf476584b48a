#include "lib/QUBRAscrollLink.h"

#include <QScrollBar>

#include "lib/QUBRAlistBox.h"

QUBRAscrollLink::QUBRAscrollLink(Qt::Orientation orientation, QObject* parent)
    : QObject(parent), orientation_(orientation) {}

void QUBRAscrollLink::add(QUBRAlistBox* list) {
    join(orientation_ == Qt::Vertical ? list->verticalScrollBar() : list->horizontalScrollBar(), list);
}

void QUBRAscrollLink::add(QScrollBar* bar) {
    join(bar, nullptr);
}

void QUBRAscrollLink::join(QScrollBar* bar, QUBRAlistBox* list) {
    if (parts_.isEmpty()) value_ = bar->value();
    parts_.append({bar, list});
    const Part part = parts_.last();
    follow(part);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { moved(bar, value); });
    // A bar's range changes with its rows, columns and size: it holds the common place
    // as far as its new range allows, rather than whatever value its end left it at.
    connect(bar, &QScrollBar::rangeChanged, this, [this, part] {
        if (moving_) return;
        moving_ = true;
        if (part.bar) part.bar->setValue(value_);
        moving_ = false;
    });
}

void QUBRAscrollLink::moved(QScrollBar* from, int value) {
    // The others' own moves, and a part held at its end, are echoes of this one.
    if (moving_) return;
    moving_ = true;
    value_ = value;
    for (const Part& p : std::as_const(parts_))
        if (p.bar && p.bar != from) follow(p);
    moving_ = false;
}

void QUBRAscrollLink::follow(const Part& part) {
    // A list lays out rows added since its last layout first, so its range is current.
    if (part.list)
        orientation_ == Qt::Vertical ? part.list->setScrollPosition(value_)
                                     : part.list->setScrollPositionX(value_);
    else if (part.bar)
        part.bar->setValue(value_);
}
