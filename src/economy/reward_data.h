#pragma once
// One reward a retry-panel slot can offer for a video.

#include <string>

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// A retry-panel reward choice: its icon, the reward code its video asks for, its name.
struct RewardData {
    /// Icon template shown in the slot.
    engine::ObjRef prefab;
    /// Reward code passed to the rewarded video.
    int rewardCode = 0;
    std::string name;
    /// Stored with the choice; nothing reads them.
    int extX = 0;
    int extY = 0;
};

}  // namespace tumbrix
