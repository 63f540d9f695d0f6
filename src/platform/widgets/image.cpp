/*
 * Stores the fill fraction, turning NaN into 0 before the clamp.
 */
#include "platform/widgets/image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : clamp01(f);
}

}  // namespace engine
