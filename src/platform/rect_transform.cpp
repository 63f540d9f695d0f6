/*
 * Lays out a rectangle against its parent's rectangle, or against the screen when the parent has
 * none, and writes the result to the object's local position. `anchorReference()` turns the
 * anchors and pivot into a point in the parent's space, and `anchored_` is the offset from that
 * point. The local position can also be changed from elsewhere, so `written_` keeps the last value
 * put there and `resolve()` compares the two to see which side moved. `setAnchors()` and
 * `setPivot()` resolve before changing the reference, or such a move would be lost.
 */
#include "platform/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parentPtr();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::parentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    const Screen& s = gameObject().scene().screen();
    return {float(s.width), float(s.height)};
}

Vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    // At the top of a tree the parent rect is the screen with its origin bottom-left; a
    // canvas there covers the whole screen whatever its anchors.
    if (!p && gameObject().getComponent<Canvas>()) {
        const Screen& s = gameObject().scene().screen();
        // With no anchored offset this puts the canvas's bottom-left corner on the screen origin:
        // 800x600 with pivot (0.5, 0.5) gives (400, 300).
        return mul({float(s.width), float(s.height)}, pivot_);
    }
    Vec2 ps = parentSize();
    Vec2 parentPivot = p ? p->pivot() : Vec2{};
    // The pivot picks the point between the two anchors. Parent width 200 and pivot 0.5, anchors 0
    // to 1, own pivot 0.25: (0.25 - 0.5) * 200 = -50.
    Vec2 anchor = anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_);
    return mul(ps, anchor - parentPivot);
}

Vec2 RectTransform::size() {
    if (!parentRect() && gameObject().getComponent<Canvas>()) {
        const Screen& s = gameObject().scene().screen();
        return {float(s.width), float(s.height)};
    }
    // Equal anchors span nothing, so the size is then `sizeDelta_` alone; otherwise it follows the
    // parent's size.
    return mul(parentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::writeLocal(Vec2 p) {
    written_ = p;
    wroteOnce_ = true;
    GameObject& g = gameObject();
    Vec3 lp = g.localPosition();
    if (lp.x != p.x || lp.y != p.y) g.setLocalPosition({p, lp.z});
}

void RectTransform::resolve() {
    GameObject& g = gameObject();
    Vec2 lp = g.localPosition().xy();
    Vec2 ref = anchorReference();
    if (wroteOnce_ && !(lp == written_)) {
        // Moved by its transform: that is the new place.
        anchored_ = lp - ref;
        written_ = lp;
        return;
    }
    Vec2 want = ref + anchored_;
    // Reached when nobody moved the object; the target still shifts if the parent's size or pivot
    // changed.
    if (!wroteOnce_ || !(want == lp)) writeLocal(want);
}

Vec2 RectTransform::anchoredPosition() {
    resolve();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchored_ = p;
    writeLocal(anchorReference() + p);
}

void RectTransform::setAnchorMin(Vec2 a) {
    setAnchors(a, anchorMax_);
}

void RectTransform::setAnchorMax(Vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    resolve();
    anchorMin_ = min;
    anchorMax_ = max;
    writeLocal(anchorReference() + anchored_);
}

void RectTransform::setPivot(Vec2 p) {
    resolve();
    pivot_ = p;
    writeLocal(anchorReference() + anchored_);
}

void RectTransform::setSizeDelta(Vec2 s) {
    sizeDelta_ = s;
}

void RectTransform::setSize(Vec2 s) {
    // Inverse of `size()`, for the parent's present size: 700 wide in a stretched parent of 800
    // stores -100.
    sizeDelta_ = s - mul(parentSize(), anchorMax_ - anchorMin_);
}

void RectTransform::place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    // No `resolve()` beforehand, since the old anchored position is replaced anyway.
    setAnchoredPosition(anchoredPosition);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Converts edge margins into a pivot offset. Left 10, right 30, pivot 0.5: the delta is -40
    // and x is 10 - 20 = -10, which leaves the left edge 10 inside the parent's.
    setAnchoredPosition({left + sizeDelta_.x * pivot_.x, bottom + sizeDelta_.y * pivot_.y});
}

Rect RectTransform::localRect() {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::worldRect() {
    // Parents first: each one's place depends on its parent's size.
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->resolve();
    GameObject& g = gameObject();
    Vec2 at = g.position().xy();
    Vec3 sc = g.lossyScale();
    Vec2 s = size();
    Rect r{at.x - pivot_.x * s.x * sc.x, at.y - pivot_.y * s.y * sc.y, s.x * sc.x, s.y * sc.y};
    // A negative scale gives a negative extent; moving the corner keeps the same area with a
    // positive width.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

Vec2 RectTransform::screenToLocal(Vec2 screen) {
    worldRect();  // resolves the chain
    GameObject& g = gameObject();
    Vec2 at = g.position().xy();
    Vec3 sc = g.lossyScale();
    Vec2 d = screen - at;
    // The result is relative to the pivot, in unscaled units; an axis scaled to almost nothing
    // yields 0 instead of a division by zero.
    return {std::fabs(sc.x) > 1e-9f ? d.x / sc.x : 0, std::fabs(sc.y) > 1e-9f ? d.y / sc.y : 0};
}

}  // namespace engine
