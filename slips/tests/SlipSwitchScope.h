#pragma once

#include "slips/SlipSwitches.h"

// Sets the slip switches for the life of a scope, then puts back what the build set.
class SlipSwitchScope {
public:
    explicit SlipSwitchScope(const SlipSwitches& on) : old_(slipSwitches()) { slipSwitches() = on; }
    ~SlipSwitchScope() { slipSwitches() = old_; }
    SlipSwitchScope(const SlipSwitchScope&) = delete;
    SlipSwitchScope& operator=(const SlipSwitchScope&) = delete;

private:
    SlipSwitches old_;
};
