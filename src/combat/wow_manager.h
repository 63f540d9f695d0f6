#pragma once
// Floating exclamations where bullets fly close by.

#include <array>
#include <string_view>

#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Pops an exclamation at a near miss, at most once every two seconds.
class WowManager : public engine::Component {
  public:
    /// What the exclamation may say; "危险!" three times in five.
    static constexpr std::array<std::string_view, 5> kWords = {"哇!", "危险!", "哎哟!", "危险!",
                                                               "危险!"};
    /// The floating text template (its child 0's child 0 carries the label).
    engine::ObjRef wowAnim;
    /// Real time of the last exclamation.
    engine::WallTime lastWow{};

    /// Starts the exclamation clock.
    void awake() override;
    /// Pops an exclamation at the hit point unless one showed lately.
    void applyWow(engine::ObjRef hitPoint);
};

}  // namespace tumbrix
