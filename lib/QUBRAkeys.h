#pragma once

#include <QString>

class QKeyEvent;

// A key as the program's key handlers receive it: a one-character text, control
// keys by their codes (3 Enter, 8 Backspace, 9 Tab, 13 Return, 27 Escape,
// 28-31 left/right/up/down, 127 forward Delete); empty for keys with no text.
QString QUBRAkeyText(const QKeyEvent& event);
// Return (13) or Enter (3), the keys that end an entry.
bool QUBRAisReturnKey(const QString& key);
