/*
 * Converts between a scroll position and the content's place by comparing the screen rects of
 * content and viewport. No position is stored: each call measures again, so content resized or
 * moved elsewhere is taken into account. scrollBy() goes through setVerticalNormalizedPosition(),
 * which does the clamping, moving and notifying.
 */
#include "platform/widgets/scroll_view.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/rect_transform.h"

namespace engine {

namespace {
RectTransform* rectOf(ObjRef o) {
    GameObject* g = o.get();
    return g ? g->getComponent<RectTransform>() : nullptr;
}
}  // namespace

float ScrollView::scrollRange() {
    RectTransform* c = rectOf(content);
    RectTransform* v = viewport ? rectOf(viewport) : gameObject().getComponent<RectTransform>();
    if (!c || !v) return 0;
    float range = c->worldRect().h - v->worldRect().h;
    return range > 0 ? range : 0;
}

float ScrollView::verticalNormalizedPosition() {
    RectTransform* c = rectOf(content);
    RectTransform* v = viewport ? rectOf(viewport) : gameObject().getComponent<RectTransform>();
    if (!c || !v) return 1;
    float range = scrollRange();
    if (range < 1e-3f) return 1;
    Rect cr = c->worldRect(), vr = v->worldRect();
    // With content 300 high in a viewport of 100 the range is 200: content whose bottom is 200
    // below the viewport's gives 1, level bottoms give 0.
    return clamp01((vr.y - cr.y) / range);
}

void ScrollView::setVerticalNormalizedPosition(float p) {
    RectTransform* c = rectOf(content);
    RectTransform* v = viewport ? rectOf(viewport) : gameObject().getComponent<RectTransform>();
    if (!c || !v || std::isnan(p)) return;
    float before = verticalNormalizedPosition();
    p = clamp01(p);
    float range = scrollRange();
    Rect cr = c->worldRect(), vr = v->worldRect();
    // Short content rests with its top at the viewport's top.
    float wantY = range < 1e-3f ? vr.y + vr.h - cr.h : vr.y - p * range;
    float dy = wantY - cr.y;
    if (std::fabs(dy) < 1e-4f) return;
    GameObject* parent = c->gameObject().parentPtr();
    // dy is in screen units but the offset is in the parent's units, so under a parent scaled by 2
    // a move of 10 becomes 5.
    float scaleY = parent ? parent->lossyScale().y : 1;
    if (std::fabs(scaleY) < 1e-9f) return;
    Vec2 ap = c->anchoredPosition();
    c->setAnchoredPosition({ap.x, ap.y + dy / scaleY});
    // Reading the position back gives listeners what was reached, and moving short content, which
    // reads 1 before and after, stays silent.
    float after = verticalNormalizedPosition();
    if (after != before) onValueChanged.invoke(after);
}

void ScrollView::scrollBy(float dy) {
    float range = scrollRange();
    if (range < 1e-3f) {
        setVerticalNormalizedPosition(1);
        return;
    }
    // Moving content up lowers the position: with a range of 200, a dy of 50 takes off 0.25.
    setVerticalNormalizedPosition(verticalNormalizedPosition() - dy / range);
}

}  // namespace engine
