#include "lib/QUBRAime.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEvent>
#include <QWidget>

namespace {

constexpr Qt::InputMethodHints kRomanHints = Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                             Qt::ImhNoPredictiveText | Qt::ImhPreferLatin | Qt::ImhLatinOnly;

}  // namespace

void QUBRAimeOff(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Set while the widget has the focus, the hints reach the input method at once.
    widget->setInputMethodHints(widget->inputMethodHints() | kRomanHints);
}

bool QUBRAimeIsOff(const QWidget* widget) {
    return widget && !widget->testAttribute(Qt::WA_InputMethodEnabled) &&
           (widget->inputMethodHints() & kRomanHints) == kRomanHints;
}

namespace {

// Puts the field back into Roman input whenever it gets the focus.
class RomanAtFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) QUBRAimeRoman();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void QUBRAimeRomanAtFocus(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, true);
    widget->setInputMethodHints((widget->inputMethodHints() & ~kRomanHints) | Qt::ImhNoPredictiveText);
    widget->installEventFilter(new RomanAtFocus(widget));
}

void QUBRAimeRoman() {
    static const QString service = QStringLiteral("org.fcitx.Fcitx5");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service)) return;
    // The input method's own switch, on the input context with the focus: what it shows and
    // what the person switches on again with its key.
    bus.asyncCall(QDBusMessage::createMethodCall(service, QStringLiteral("/controller"),
                                                 QStringLiteral("org.fcitx.Fcitx.Controller1"),
                                                 QStringLiteral("Deactivate")));
}
