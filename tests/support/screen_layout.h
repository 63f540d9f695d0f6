#pragma once
// Where the UI draws what is on screen now: screen rects and draw order, for layout tests.

#include <map>

#include "platform/base/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/obj_ref.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"

namespace testing_support {

struct Drawn {
    engine::Rect rect;
    /// Place in the draw order: a higher one is drawn over a lower one.
    int order = 0;
};

/// Every object the UI draws now (active in the hierarchy), by object.
inline std::map<const engine::GameObject*, Drawn> drawnNow(engine::Scene& scene) {
    std::map<const engine::GameObject*, Drawn> out;
    int order = 0;
    scene.ui().refreshLayout();
    scene.ui().forEachNode([&](const engine::UiNode& n) {
        out[n.object] = Drawn{n.world, order++};
    });
    return out;
}

/// The two rects share more than an edge.
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// `inner` lies inside `outer` (edges included).
inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace testing_support
