#pragma once
// The colliders of a wheel's or a bar's segments, in segment order.

#include <vector>

#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"

namespace tumbrix {

inline std::vector<engine::Ref<engine::Collider2D>> collidersOf(
    const std::vector<engine::ObjRef>& segments) {
    std::vector<engine::Ref<engine::Collider2D>> out;
    out.reserve(segments.size());
    for (const engine::ObjRef& s : segments)
        if (s) out.emplace_back(s->getComponent<engine::Collider2D>());
    return out;
}

}  // namespace tumbrix
