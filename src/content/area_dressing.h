#pragma once
// Hazards and breakables for an enemy area, one layout per area.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix::content {

/// On an area template: when the placed area starts, one of the layout templates is put in
/// it, chosen by the area's running number, so consecutive areas differ.
class AreaDressing : public engine::Component {
  public:
    /// Layouts for every level (an empty one leaves the area bare).
    std::vector<engine::ObjRef> layouts;
    /// Layouts added to the choice from `fromLevel` on (guns that fire, sharper spikes).
    std::vector<engine::ObjRef> laterLayouts;
    /// First level of the later layouts.
    int fromLevel = 5;
    /// The layout put in this area; none for an empty one.
    engine::ObjRef placed;

    /// Picks and places the layout (the area has its name by now).
    void start() override;

    /// The layout for area number `number` on `level`; none for an empty one.
    engine::ObjRef choose(int number, int level) const;
};

}  // namespace tumbrix::content
