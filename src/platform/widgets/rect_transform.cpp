/*
 * Works out a rect's size and the localPosition of its pivot from the anchors, pivot, offset and
 * size delta. resolve() measures by climbing the parents through size(), while resolveUnder()
 * reads the parent's stored size_ and so needs parents handled first. Both end in sync(), which
 * compares localPosition with the last value from writeLocal() to decide whether the object was
 * moved from outside or must follow its anchors.
 */
#include "platform/widgets/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/vertical_layout_group.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

// siblings_ is left out because its pointers belong to the source's object. written_ and
// wroteOnce_ come along, so a copy still recognises a move made through its transform.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      anchored_(o.anchored_),
      sizeDelta_(o.sizeDelta_),
      written_(o.written_),
      wroteOnce_(o.wroteOnce_),
      size_(o.size_) {}

const RectTransform::Siblings& RectTransform::siblings() {
    GameObject& g = gameObject();
    // The component count is the cache key. It starts at -1, which forces the first lookup, and an
    // added component changes it and forces another.
    if (siblings_.count == g.componentCount()) return siblings_;
    siblings_ = {};
    siblings_.count = g.componentCount();
    siblings_.graphic = g.getComponent<Graphic>();
    siblings_.mask = g.getComponent<RectMask>();
    siblings_.layout = g.getComponent<VerticalLayoutGroup>();
    siblings_.canvas = g.getComponent<Canvas>();
    siblings_.slider = g.getComponent<Slider>();
    return siblings_;
}

Vec2 RectTransform::screenSize() const {
    const Screen& s = gameObject().scene().screen();
    return {float(s.width), float(s.height)};
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parentPtr();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::parentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    return screenSize();
}

Vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    // At the top of a tree the parent rect is the screen with its origin bottom-left; a
    // canvas there covers the whole screen whatever its anchors.
    if (!p && gameObject().getComponent<Canvas>()) return mul(screenSize(), pivot_);
    Vec2 ps = parentSize();
    Vec2 parentPivot = p ? p->pivot() : Vec2{};
    // The pivot picks a point between the anchors. With anchors 0.2 and 0.6 and pivot 0.5 that is
    // 0.4; in a parent 200 wide whose pivot is 0.5, the reference is 200 * (0.4 - 0.5) = -20.
    Vec2 anchor = anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_);
    return mul(ps, anchor - parentPivot);
}

Vec2 RectTransform::size() {
    if (!parentRect() && gameObject().getComponent<Canvas>()) return screenSize();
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
    size_ = size();
    sync(anchorReference());
}

// Gives the same result as resolve() without climbing the tree again, but a parent whose size_ is
// stale would pass its old size on to this rect.
Vec2 RectTransform::resolveUnder(RectTransform* parent) {
    Vec2 ref;
    if (!parent && canvas()) {
        size_ = screenSize();
        ref = mul(size_, pivot_);
    } else {
        Vec2 ps = parent ? parent->size_ : screenSize();
        Vec2 pp = parent ? parent->pivot_ : Vec2{};
        size_ = mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
        ref = mul(ps, anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_) - pp);
    }
    sync(ref);
    return size_;
}

void RectTransform::sync(Vec2 ref) {
    GameObject& g = gameObject();
    Vec2 lp = g.localPosition().xy();
    // Until the first write localPosition means nothing to the layout, so the anchors win.
    // Afterwards an exact comparison is enough, because written_ holds the very value that was
    // set.
    if (wroteOnce_ && !(lp == written_)) {
        // Moved by its transform: that is the new place.
        anchored_ = lp - ref;
        // Recording the adopted place makes the next sync() see a settled object, which can follow
        // its anchors again.
        written_ = lp;
        return;
    }
    Vec2 want = ref + anchored_;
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
    // Resolving under the old anchors first takes a pending transform move into anchored_;
    // otherwise the write below would overwrite it.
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
    // The anchor reference doesn't depend on sizeDelta_, so no position is written; resolvedSize()
    // keeps the old size until the next resolve.
    sizeDelta_ = s;
}

void RectTransform::setSize(Vec2 s) {
    sizeDelta_ = s - mul(parentSize(), anchorMax_ - anchorMin_);
}

void RectTransform::place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    setAnchoredPosition(anchoredPosition);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Insets of 10 left and 30 right with pivot 0.5 give a delta of -40 and an offset of 10 - 20 =
    // -10. In a parent 200 wide the rect is 160 wide with its pivot at 90, so its left edge is at
    // 10.
    setAnchoredPosition({left + sizeDelta_.x * pivot_.x, bottom + sizeDelta_.y * pivot_.y});
}

Rect RectTransform::localRect() {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

RectQuad RectTransform::worldQuad() {
    // Parents first: each one's place depends on its parent's size.
    std::vector<RectTransform*> chain;
    // The chain runs from this rect up to the top, so the loop below goes backwards and finds the
    // parent of entry i at i + 1.
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (size_t i = chain.size(); i-- > 0;)
        chain[i]->resolveUnder(i + 1 < chain.size() ? chain[i + 1] : nullptr);
    GameObject& g = gameObject();
    Vec2 at = g.position().xy();
    Vec3 sc = g.lossyScale();
    Vec2 s = size_;
    Rect r{at.x - pivot_.x * s.x * sc.x, at.y - pivot_.y * s.y * sc.y, s.x * sc.x, s.y * sc.y};
    // A negative scale mirrors the rect about its pivot. With width 100, pivot 0.25 and scale -1
    // at x = 0, x is 25 and the width -100, which becomes x = -75 and width 100.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return {r, at, g.rotation()};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) {
    RectQuad q = worldQuad();
    Vec3 sc = gameObject().lossyScale();
    Vec2 d = (q.turned() ? q.unturn(screen) : screen) - q.pivot();
    // An axis scaled to nothing has no inverse, so it answers 0 instead of dividing.
    return {std::fabs(sc.x) > 1e-9f ? d.x / sc.x : 0, std::fabs(sc.y) > 1e-9f ? d.y / sc.y : 0};
}

}  // namespace engine
