#pragma once
// The skin-earn offer: shows the skin that a video would unlock.

#include "platform/scene/component.h"

namespace engine {
class Image;
}  // namespace engine

namespace tumbrix {

/// On the skin-earn panel: when shown, picks the skin just passed and shows its picture.
class SkinEarnAction : public engine::Component {
  public:
    /// The picture of the offered skin.
    engine::Ref<engine::Image> earnedSkinImg;

    void onEnable() override;
};

}  // namespace tumbrix
