#pragma once

#include "lib/EFbase.h"

// The date field. It takes only digits, "-", "/" and control keys (judged after folding, so
// a full-width "１" or "／" counts), passes digits and control keys to keyDown first, shows
// a pale pink background while its text is no date, and keeps FLGvalid. It switches the
// keyboard to Roman input when it gets the focus.
class EFdate : public EFbase {
    Q_OBJECT

public:
    explicit EFdate(QWidget* parent = nullptr);

    bool FLGvalid = false;  // the last text change left a date that is not blank

signals:
    void textChange();

protected:
    void Event_GotFocus() override;
    void Event_TextChange() override;
    bool Event_KeyDown(const QString& key) override;
};
