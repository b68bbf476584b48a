#pragma once

#include "lib/EFbase.h"

// The date field. It takes only digits, "-", "/" and control keys (judged after folding, so
// a full-width "１" or "／" counts) and beeps at any other key; it passes digits and control
// keys to keyDown first, shows a pale pink background while its text is no date, and keeps
// FLGvalid. A day the calendar lacks ("2026-02-30", "2026-13-01") is refused where it is
// typed: Return, Enter and Tab beep and leave the focus in the field, leaving it any other
// way beeps, and the text stays as typed for the user to put right. It switches the
// keyboard to Roman input when it gets the focus.
class EFdate : public EFbase {
    Q_OBJECT

public:
    explicit EFdate(QWidget* parent = nullptr);

    bool FLGvalid = false;  // the last text change left a date that is not blank

    // The text is neither blank nor a day of the calendar.
    bool impossible() const;

signals:
    void textChange();

protected:
    void Event_GotFocus() override;
    void Event_TextChange() override;
    bool Event_KeyDown(const QString& key) override;
};
