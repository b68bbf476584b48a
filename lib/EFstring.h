#pragma once

#include "lib/EFbase.h"

// The free-text field: names, addresses, telephone numbers, memos, search words.
// It behaves exactly as EFbase.
class EFstring : public EFbase {
    Q_OBJECT

public:
    explicit EFstring(QWidget* parent = nullptr);
};
