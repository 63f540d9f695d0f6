/*
 * Stacks a UI object's active children downwards and repeats the work only when its inputs change.
 * refresh compares a hash of those inputs with the one kept from the last layout;
 * markLayoutForRebuild fits the height, places the children and stores a new hash. Measuring,
 * hashing and placing all pick children through laidOut, so they agree on which ones count.
 */
#include "platform/widgets/vertical_layout_group.h"

#include <cstring>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/widgets/rect_transform.h"

namespace engine {

namespace {
std::vector<RectTransform*> laidOut(const GameObject& g) {
    std::vector<RectTransform*> out;
    for (GameObject* c : g.children())
        if (c->activeSelf())
            if (auto* rt = c->getComponent<RectTransform>()) out.push_back(rt);
    return out;
}

void mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void mixFloat(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(h, bits);
}
}  // namespace

float VerticalLayoutGroup::preferredHeight() const {
    std::vector<RectTransform*> kids = laidOut(gameObject());
    float h = paddingTop + paddingBottom;
    for (RectTransform* rt : kids) h += rt->size().y;
    // Gaps lie only between children: three of height 50 with spacing 10 and no padding make 170.
    // The test also keeps the unsigned size() - 1 from wrapping when there are none.
    if (kids.size() > 1) h += spacing * float(kids.size() - 1);
    return h;
}

uint64_t VerticalLayoutGroup::signature() const {
    uint64_t h = 1469598103934665603ull;
    auto* self = gameObject().getComponent<RectTransform>();
    if (self) {
        Vec2 s = self->size();
        mixFloat(h, s.x);
        mixFloat(h, s.y);
    }
    for (float f : {spacing, paddingLeft, paddingRight, paddingTop, paddingBottom}) mixFloat(h, f);
    mix(h, uint64_t(controlChildWidth) | uint64_t(fitHeight) << 1 | uint64_t(childAlignment) << 2);
    for (RectTransform* rt : laidOut(gameObject())) {
        // The address is hashed too, so swapping in another child of equal size is noticed.
        mix(h, reinterpret_cast<uintptr_t>(rt));
        Vec2 s = rt->size();
        mixFloat(h, s.x);
        mixFloat(h, s.y);
    }
    return h;
}

void VerticalLayoutGroup::refresh() {
    if (signature() != lastSignature_) markLayoutForRebuild();
}

void VerticalLayoutGroup::markLayoutForRebuild() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) return;
    if (fitHeight) self->setHeight(preferredHeight());
    float innerW = self->size().x - paddingLeft - paddingRight;
    float y = paddingTop;
    for (RectTransform* rt : laidOut(gameObject())) {
        Vec2 s = rt->size();
        float w = controlChildWidth ? innerW : s.x;
        // Anchored at the top-left corner: the layout's own height may change under it.
        rt->setAnchors({0, 1}, {0, 1});
        rt->setSizeDelta({w, s.y});
        Vec2 pv = rt->pivot();
        float x = paddingLeft + pv.x * w;
        if (!controlChildWidth) {
            if (childAlignment == Align::Center) x += (innerW - w) / 2;
            if (childAlignment == Align::Right) x += innerW - w;
        }
        // y is negative below the top anchor, and the pivot sets how far down: y = 10, height 40
        // and pivot 0.5 give -30.
        rt->setAnchoredPosition({x, -(y + (1 - pv.y) * s.y)});
        y += s.y + spacing;
    }
    // Hashed after placing, since the layout changes sizes that are part of the hash.
    lastSignature_ = signature();
}

}  // namespace engine
