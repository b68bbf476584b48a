#pragma once

#include <functional>

#include <qnamespace.h>

class QUBRAdialog;

// Driving the library dialog for real (while a RealDialogs lives), as a user answers it.

// The dialog that is waiting and holds the keyboard: the newest when dialogs nest.
QUBRAdialog* waitingDialog();

// Runs `act` on the dialog once it waits modally with the keyboard; polls from the
// dialog's own event loop, so the test drives the real modal wait.
void whenWaiting(std::function<void(QUBRAdialog&)> act, QUBRAdialog* notThis = nullptr);

// Keys go where the keyboard focus is, as typed keys do.
void press(QUBRAdialog& d, Qt::Key key);
