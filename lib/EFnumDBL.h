#pragma once

#include "lib/EFbase.h"

// The decimal field. It right-aligns its text when first shown, switches the keyboard to
// Roman input when it gets the focus, and passes every key, folded to ASCII, to keyDown:
// the window's handler decides which keys it takes. What it lets through must leave a
// decimal number (QUBRAnumberValidator): anything else is refused with a beep.
class EFnumDBL : public EFbase {
    Q_OBJECT

public:
    explicit EFnumDBL(QWidget* parent = nullptr);

protected:
    void Event_GotFocus() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;
};
