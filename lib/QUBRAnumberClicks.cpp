#include "lib/QUBRAnumberClicks.h"

#include <QLineEdit>
#include <QMouseEvent>

QUBRAnumberClicks::QUBRAnumberClicks(QLineEdit* field) : QObject(field), field_(field) {}

void QUBRAnumberClicks::install(QLineEdit* field) {
    field->installEventFilter(new QUBRAnumberClicks(field));
}

bool QUBRAnumberClicks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonDblClick: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            // The field's own handling runs first (its triple click follows from it), then
            // the whole number is taken instead of the group under the pointer.
            watched->event(event);
            field_->selectAll();
            holding_ = true;
            return true;
        }
        case QEvent::MouseMove:
            return holding_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton);
        case QEvent::MouseButtonRelease:
        case QEvent::FocusOut:
            holding_ = false;
            return false;
        default:
            return false;
    }
}
