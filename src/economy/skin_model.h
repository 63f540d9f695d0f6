#pragma once
// One ball skin: its buttons, unlock level, price and look.

#include <string>

#include "platform/scene/obj_ref.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace tumbrix {

/// A skin of the ball; its id is its index in the skin list.
struct SkinModel {
    /// Skin name and stored key (1 = unlocked); "default" is always unlocked.
    std::string key;
    /// Button of the first menu layout (child "lockpack" is the lock overlay).
    engine::Ref<engine::Button> button;
    /// Button of the second menu layout (children "selected", "lockblack", "Icon_Lock").
    engine::Ref<engine::Button> buttonNew;
    /// Button of the skin panel (children "selected", "price", "Image").
    engine::Ref<engine::Button> buttonNew2;
    /// Its child 0 shows `unlockLevel`.
    engine::ObjRef sliderStart;
    /// Progress from this skin's unlock level to the next skin's.
    engine::Ref<engine::Slider> slider;
    /// Gold price in the skin panel.
    int price = 0;
    /// 1 once unlocked.
    int unlocked = 0;
    /// Saved level from which the skin is available.
    int unlockLevel = 0;
    /// The look: sprite, colour, trail and an optional decoration child.
    engine::ObjRef prefab;
    int id = 0;
};

}  // namespace tumbrix
