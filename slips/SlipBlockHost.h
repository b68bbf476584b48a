#pragma once

#include <functional>

class SlipControlPlacer;

// What a header block of a slip window works with, whatever window holds it: the placer
// its controls go through and what it calls whenever the user changes the slip. The
// header row itself is handed to the block's show and take.
struct SlipBlockHost {
    SlipControlPlacer& places;
    std::function<void()> changed;
};
