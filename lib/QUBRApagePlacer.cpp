/*
 * Turns window coordinates into parent coordinates for placed controls and keeps each control's
 * rectangle as a property on the control itself. Placing a control also puts its parent under
 * watch, so that the event filter can move the marked children again from those rectangles when
 * the parent's offset in the window may have changed.
 */
#include "lib/QUBRApagePlacer.h"

#include <QEvent>
#include <QWidget>

namespace {
const char kLaidOut[] = "qubraLaidOut";
}

QUBRApagePlacer::QUBRApagePlacer(QWidget* window) : QObject(window), window_(window) {}

void QUBRApagePlacer::place(QWidget* control, QWidget* parent, const QRect& r) {
    // Changing its parent hides a widget in Qt, so a control moved here has to be shown again
    // afterwards.
    control->setParent(parent);
    control->setProperty(kLaidOut, r);
    if (parent != window_ && !parent->property("qubraPlacerWatched").toBool()) {
        parent->setProperty("qubraPlacerWatched", true);
        parent->installEventFilter(this);
    }
    // With the parent at (10, 30) in the window, an r at (50, 100) becomes (40, 70).
    control->setGeometry(r.translated(parent == window_ ? QPoint() : -parent->mapTo(window_, QPoint())));
}

QRect QUBRApagePlacer::placeOf(const QWidget* control) const {
    const QWidget* parent = control->parentWidget();
    const QPoint origin = parent == window_ ? QPoint() : parent->mapTo(window_, QPoint());
    return control->geometry().translated(origin);
}

QRect QUBRApagePlacer::laidOut(const QWidget* control) {
    return control->property(kLaidOut).toRect();
}

void QUBRApagePlacer::placeChildren(QWidget* parent) {
    const QPoint origin = parent->mapTo(window_, QPoint());
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->property(kLaidOut).isValid()) continue;
        // A size the window has set since stays; only the place follows the parent.
        w->move(w->property(kLaidOut).toRect().topLeft() - origin);
    }
}

bool QUBRApagePlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Show)
        if (auto* w = qobject_cast<QWidget*>(watched)) placeChildren(w);
    return QObject::eventFilter(watched, event);
}
