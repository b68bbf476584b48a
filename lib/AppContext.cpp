/*
 * Registers the single application object in a file-local pointer for as long as it lives, so
 * App() can hand it out.
 */
#include "lib/AppContext.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace {

AppContext* current = nullptr;

}  // namespace

std::function<Qt::KeyboardModifiers()> AppContext::liveModifiers = [] {
    // Asks the window system directly, so a key pressed since the last event counts.
    return QGuiApplication::queryKeyboardModifiers();
};
std::function<Qt::KeyboardModifiers()> AppContext::eventModifiers = [] {
    return QGuiApplication::keyboardModifiers();
};

AppContext::AppContext() {
    if (current) qFatal("a second application object");
    current = this;
}

AppContext::~AppContext() {
    // Runs after the derived destructor's body, which can therefore still call App().
    if (current == this) current = nullptr;
}

bool AppExists() {
    return current != nullptr;
}

AppContext& App() {
    if (!current) qFatal("the application object does not exist");
    return *current;
}
