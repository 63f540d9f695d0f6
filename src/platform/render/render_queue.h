#pragma once
// The world's render components in drawing order, with their world poses.

#include <vector>

#include "platform/base/math.h"
#include "platform/render/render_component.h"

namespace engine {

class Scene;
class GameObject;

/// World pose of a drawn object, composed through its parents.
struct RenderPose {
    Vec2 position;
    float z = 0;
    /// Degrees about z.
    float rotation = 0;
    Vec3 scale{1, 1, 1};
};

/// Gathers every enabled render component on an active object, far to near: larger world z
/// first, then lower sorting order, then tree order (parents before children, siblings in
/// order). Rebuilt each frame; the vectors keep their capacity.
class RenderQueue {
  public:
    struct Item {
        RenderComponent* component;
        RenderPose pose;
    };

    /// Walks the live tree of `scene`.
    void collect(const Scene& scene);
    const std::vector<Item>& items() const { return items_; }

  private:
    void walk(const GameObject* g, const RenderPose& parent);
    std::vector<Item> items_;
};

}  // namespace engine
