#pragma once

#include "lib/EFbase.h"

// The integer field. It right-aligns its text when first shown, switches the keyboard to
// Roman input when it gets the focus, and passes every key, folded to ASCII, to keyDown:
// the window's handler decides which keys it takes. What it lets through must leave a
// whole number (QUBRAnumberValidator): anything else is refused with a beep. A count
// keeps 9 digits; an amount field (WholeAmount) takes whole yen of any size money keeps.
class EFnumINT : public EFbase {
    Q_OBJECT

public:
    explicit EFnumINT(QWidget* parent = nullptr,
                      QUBRAnumberValidator::Kind kind = QUBRAnumberValidator::Kind::Integer);

protected:
    void Event_GotFocus() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;
};
