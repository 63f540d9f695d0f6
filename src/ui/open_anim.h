#pragma once
// A panel that pops in when shown.

#include "platform/scene/component.h"

namespace tumbrix {

/// Grows its panel from nothing to a little past its resting scale, then settles.
class OpenAnim : public engine::Component {
  public:
    float scalex = 1;
    float scaley = 1;
    float scalez = 1;
    float speed = 0.3f;

    static constexpr float kOvershoot = 0.1f;

    void onEnable() override;
};

}  // namespace tumbrix
