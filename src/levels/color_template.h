#pragma once
// One area colour theme.

#include "platform/base/math.h"

namespace tumbrix {

/// Colours of one theme; only red, green and blue are used (alpha is taken as 1).
struct ColorTemplate {
    engine::Color start;
    engine::Color custom1;
    engine::Color custom2;
    engine::Color custom3;
    engine::Color custom4;
    engine::Color custom5;
};

}  // namespace tumbrix
