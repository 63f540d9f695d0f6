// Turned UI: rects, hits and colliders follow the object's rotation about the pivot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/headless/headless_runner.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/shape_piece.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/ui.h"

using namespace engine;

namespace {

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-2) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2) << what;
}

struct TurnedUi : ::testing::Test {
    Scene scene;
    HeadlessRunner run{scene};
    ObjRef canvas;
    std::vector<std::string> clicks;

    void SetUp() override {
        canvas = scene.createObject("canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }

    // Fixed-size rect anchored at the parent's bottom-left corner, pivot at its centre.
    ObjRef box(std::string name, ObjRef parent, Vec2 at, Vec2 size) {
        ObjRef o = scene.createObject(std::move(name), parent);
        o->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, at, size);
        return o;
    }

    ObjRef button(std::string name, ObjRef parent, Vec2 at, Vec2 size) {
        ObjRef o = box(name, parent, at, size);
        o->addComponent<Image>();
        o->addComponent<Button>()->onClick.add([this, name] { clicks.push_back(name); });
        return o;
    }

    // The quad the drawer's walk hands out for `o`.
    RectQuad walkedQuad(ObjRef o) {
        RectQuad found;
        scene.ui().forEachNode([&](const UiNode& n) {
            if (n.object == o.get()) found = n.quad;
        });
        return found;
    }
};

// A 400 × 200 panel centred on (540, 960) with a 60 × 40 child whose centre sits 150 right
// and 50 up of the panel's pivot: unturned, the child spans x 660..720 and y 990..1030.
TEST_F(TurnedUi, ChildCornersTurnAboutTheTurnedParentsPivot) {
    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});
    ObjRef child = box("child", panel, {350, 150}, {60, 40});
    struct Case {
        const char* label;
        float panelDeg, childDeg;
        std::array<Vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left of the rect
    };
    const Case cases[] = {
        {"not turned", 0, 0, {{{660, 990}, {720, 990}, {720, 1030}, {660, 1030}}}},
        {"quarter turn", 90, 0, {{{510, 1080}, {510, 1140}, {470, 1140}, {470, 1080}}}},
        {"eighth turn",
         45,
         0,
         {{{603.640f, 1066.066f},
           {646.066f, 1108.492f},
           {617.782f, 1136.777f},
           {575.355f, 1094.350f}}}},
        {"half turn", 180, 0, {{{420, 930}, {360, 930}, {360, 890}, {420, 890}}}},
        // The child turned back: its own rect is upright again, at the turned place.
        {"child turned back", 90, -90, {{{460, 1090}, {520, 1090}, {520, 1130}, {460, 1130}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        panel->setLocalRotation(c.panelDeg);
        child->setLocalRotation(c.childDeg);
        auto* rt = child->getComponent<RectTransform>();
        RectQuad q = rt->worldQuad();
        EXPECT_FLOAT_EQ(q.rotation(), c.panelDeg + c.childDeg);
        std::array<Vec2, 4> got = q.corners();
        std::array<Vec2, 4> walked = walkedQuad(child).corners();
        Vec2 lo = c.corners[0], hi = c.corners[0];
        for (int i = 0; i < 4; ++i) {
            expectNear(got[size_t(i)], c.corners[size_t(i)], "worldQuad");
            expectNear(walked[size_t(i)], c.corners[size_t(i)], "forEachNode");
            lo = {std::min(lo.x, c.corners[size_t(i)].x), std::min(lo.y, c.corners[size_t(i)].y)};
            hi = {std::max(hi.x, c.corners[size_t(i)].x), std::max(hi.y, c.corners[size_t(i)].y)};
        }
        // worldRect is the upright box around the turned rect.
        Rect r = rt->worldRect();
        EXPECT_NEAR(r.x, lo.x, 1e-2);
        EXPECT_NEAR(r.y, lo.y, 1e-2);
        EXPECT_NEAR(r.w, hi.x - lo.x, 1e-2);
        EXPECT_NEAR(r.h, hi.y - lo.y, 1e-2);
        // The child's local frame turns with it: its centre is its pivot.
        expectNear(rt->screenToLocal(q.center()), {0, 0}, "centre in local units");
        expectNear(rt->screenToLocal(c.corners[2]), {30, 20}, "top-right in local units");
    }
}

TEST_F(TurnedUi, ScaleAndTurnTogetherKeepThePivotFixed) {
    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});
    // The pivot keeps its place: the rect now starts at (540, 960).
    panel->getComponent<RectTransform>()->setPivot({0, 0});
    panel->setLocalScale({2, 2, 1});
    panel->setLocalRotation(90);
    RectQuad q = panel->getComponent<RectTransform>()->worldQuad();
    expectNear(q.pivot(), {540, 960}, "pivot");
    std::array<Vec2, 4> c = q.corners();
    expectNear(c[0], {540, 960}, "bottom-left stays at the pivot");
    expectNear(c[1], {540, 1760}, "800 wide, turned upwards");
    expectNear(c[2], {140, 1760}, "400 high, turned leftwards");
}

// A button on the right edge of a panel that is turned a quarter: it is drawn at the top.
TEST_F(TurnedUi, PressesHitButtonsWhereTheTurnPutsThem) {
    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});  // no graphic: takes nothing
    button("edge", panel, {360, 100}, {80, 80});  // unturned x 660..740, y 920..1000
    panel->setLocalRotation(90);                  // now x 500..580, y 1080..1160
    run.tap({700, 960});                          // where it was
    EXPECT_TRUE(clicks.empty());
    run.tap({540, 1155});  // near its far edge where it is now
    run.tap({505, 1085});
    EXPECT_EQ(clicks, (std::vector<std::string>{"edge", "edge"}));
    EXPECT_FALSE(scene.ui().hitTest({590, 1120}));  // just past its side
}

TEST_F(TurnedUi, ATurnedButtonIsHitInsideItsQuadOnly) {
    ObjRef diamond = button("diamond", canvas, {540, 500}, {200, 200});
    diamond->setLocalRotation(45);  // corners 141 px out along the axes
    run.tap({630, 590});            // inside the upright box around it, outside the diamond
    EXPECT_TRUE(clicks.empty());
    run.tap({670, 500});  // towards a corner of the diamond
    run.tap({540, 370});
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(diamond->getComponent<RectTransform>()->containsScreenPoint({540, 635}));
    EXPECT_FALSE(diamond->getComponent<RectTransform>()->containsScreenPoint({630, 590}));
}

// A spin wheel: eight segment rects around the hub, each with a box collider the size of its
// rect; a fixed needle above the wheel. The collider under the needle must be the segment
// drawn under it, however far the wheel has turned.
TEST_F(TurnedUi, SegmentCollidersFollowTheDrawnSegmentsOfATurningWheel) {
    ObjRef wheel = box("wheel", canvas, {540, 960}, {700, 700});
    std::vector<ObjRef> segments;
    for (int i = 0; i < 8; ++i) {
        Vec2 dir = rotate({0, 1}, -45.0f * float(i));  // clockwise from the top
        ObjRef s =
            box("segment" + std::to_string(i), wheel, Vec2{350, 350} + dir * 250, {120, 160});
        s->setLocalRotation(-45.0f * float(i));  // long side along the radius
        s->addComponent<Image>();
        s->addComponent<BoxCollider2D>()->size = {120, 160};
        segments.push_back(s);
    }
    const Vec2 needle{540, 1200};
    for (float deg : {0.0f, 30.0f, 45.0f, 100.0f, 200.0f, 315.0f, 725.0f}) {
        SCOPED_TRACE(deg);
        wheel->setLocalRotation(deg);
        int drawn = -1, collided = -1;
        for (int i = 0; i < 8; ++i) {
            auto* rt = segments[size_t(i)]->getComponent<RectTransform>();
            auto* col = segments[size_t(i)]->getComponent<BoxCollider2D>();
            RectQuad q = rt->worldQuad();
            if (q.contains(needle)) drawn = i;
            if (col->overlapPoint(needle)) collided = i;
            // Same four corners, same upright bounds.
            std::vector<ShapePiece> pieces;
            col->worldPieces(pieces);
            ASSERT_EQ(pieces.size(), 1u);
            std::array<Vec2, 4> corners = q.corners();
            for (int j = 0; j < 4; ++j) expectNear(pieces[0].v[j], corners[size_t(j)], "corner");
            Bounds b = col->bounds();
            Rect r = q.bounds();
            expectNear(b.min(), {r.x, r.y}, "bounds min");
            expectNear(b.max(), {r.x + r.w, r.y + r.h}, "bounds max");
        }
        EXPECT_EQ(collided, drawn);
    }
    // 45° turns bring segment 1 (first clockwise from the top) under the needle.
    wheel->setLocalRotation(45);
    EXPECT_TRUE(segments[1]->getComponent<BoxCollider2D>()->overlapPoint(needle));
    EXPECT_EQ(scene.ui().hitTest(needle), segments[1]->getComponent<Image>());
}

}  // namespace
