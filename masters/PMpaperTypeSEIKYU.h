#pragma once

#include "controls/PMfixedChoice.h"

// The billing paper popup: blank paper (0) or the pre-printed form (1); the row's
// position is the stored billing paper code.
class PMpaperTypeSEIKYU : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMpaperTypeSEIKYU(QWidget* parent = nullptr);
};
