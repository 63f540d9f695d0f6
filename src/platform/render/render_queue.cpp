/*
 * Flattens the scene tree into a draw list: `walk()` carries each object's world pose down to its
 * children, then `collect()` sorts what was found. The items hold plain component pointers, so
 * collect again after components are destroyed.
 */
#include "platform/render/render_queue.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace engine {

void RenderQueue::collect(const Scene& scene) {
    items_.clear();
    RenderPose root;
    for (const GameObject* g : scene.roots()) walk(g, root);
    // Stable: equal keys keep tree order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.pose.z != b.pose.z) return a.pose.z > b.pose.z;
        return a.component->sortingOrder < b.component->sortingOrder;
    });
}

void RenderQueue::walk(const GameObject* g, const RenderPose& parent) {
    // Ends the whole branch, children included.
    if (!g->activeInHierarchy()) return;
    // Same composition as the object's own world transform.
    Vec3 lp = g->localPosition();
    Vec3 ls = g->localScale();
    RenderPose pose;
    // The parent's scale applies before its rotation; the object's own scale does not affect its
    // own position.
    pose.position =
        parent.position + rotate({lp.x * parent.scale.x, lp.y * parent.scale.y}, parent.rotation);
    pose.z = parent.z + lp.z * parent.scale.z;
    pose.rotation = parent.rotation + g->localRotation();
    pose.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y, parent.scale.z * ls.z};
    for (int i = 0, n = g->componentCount(); i < n; ++i) {
        Component* c = g->componentAt(i);
        // Skips only this component; the object's children are still walked.
        if (!c || c->dead() || !c->enabled()) continue;
        if (auto* r = dynamic_cast<RenderComponent*>(c)) items_.push_back({r, pose});
    }
    for (const GameObject* k : g->children()) walk(k, pose);
}

}  // namespace engine
