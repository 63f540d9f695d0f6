// World render components: trails, bursts, draw order, shape tessellation, materials.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/camera.h"
#include "platform/render/estimated_text_renderer.h"
#include "platform/render/render.h"
#include "platform/render/render_queue.h"
#include "platform/render/shape_mesh_cache.h"
#include "platform/scene/scene.h"

using namespace engine;

namespace {

// Step for the scene ticks below, so seconds turn into tick counts: 0.25 s is 15 ticks, 1 s is 60.
constexpr double kFrame = 1.0 / 60.0;

TEST(TrailRenderer, KeepsOnlyPointsYoungerThanItsTime) {
    Scene scene;
    ObjRef ball = scene.createObject("ball");
    auto* trail = ball->addComponent<TrailRenderer>();
    trail->time = 0.25f;
    // 120 ticks run for 2 s, eight times the trail's 0.25 s, so most of the path has to be dropped
    // by the end.
    for (int i = 0; i < 120; ++i) {
        ball->setPosition(Vec2{0.2f * float(i), 0});
        scene.tick(kFrame);
    }
    const auto& pts = trail->points();
    double now = scene.time().time();
    // The lower bound proves that points really accumulate. It asserts rather than expects because
    // front() and back() below need a non-empty list.
    ASSERT_GE(pts.size(), 10u);
    EXPECT_LE(pts.size(), 17u);  // 0.25 s of 60 Hz frames, plus the head
    // The oldest point sits at the front. The 1e-9 absorbs rounding from summing 1/60 steps.
    EXPECT_LE(now - pts.front().time, 0.25 + 1e-9);
    // The expected x repeats the loop's float expression for its last i, 119, so an exact
    // comparison holds.
    EXPECT_EQ(pts.back().position, (Vec2{0.2f * 119, 0}));

    // Stopped emitting: what is left ages out.
    trail->emitting = false;
    // 20 ticks are about 0.33 s, longer than the 0.25 s a point may live.
    for (int i = 0; i < 20; ++i) scene.tick(kFrame);
    EXPECT_TRUE(trail->points().empty());
}

TEST(TrailRenderer, SmallMovesDragTheHeadInsteadOfAddingPoints) {
    Scene scene;
    ObjRef ball = scene.createObject("ball");
    auto* trail = ball->addComponent<TrailRenderer>();
    // The run lasts only 0.5 s, so with 10 s of life no point can age out and the spacing rule
    // alone keeps the count low.
    trail->time = 10;
    trail->minVertexDistance = 0.5f;
    // The whole path is 0.29 long, short of the 0.5 spacing, so no move earns a new fixed point.
    for (int i = 0; i < 30; ++i) {
        ball->setPosition(Vec2{0.01f * float(i), 0});
        scene.tick(kFrame);
    }
    // At most one fixed point plus the head that follows the object.
    EXPECT_LE(trail->points().size(), 2u);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 0.29f);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST(ParticleBurst, PlaysOnEnableAndDiesAfterItsLifetime) {
    Scene scene;
    ObjRef fx = scene.createObject("fx");
    fx->setPosition(Vec2{3, 4});
    auto* burst = fx->addComponent<ParticleBurst>();
    burst->count = 30;  // set after addComponent: still the count emitted
    // The burst has to count as alive even before the first tick has run.
    EXPECT_TRUE(burst->isAlive());
    scene.tick(kFrame);
    ASSERT_EQ(burst->particles().size(), 30u);
    // After one tick a particle can be at most speedMax * kFrame from where it was born, so this
    // also shows that emission starts at the object's position and not at the origin.
    for (const auto& p : burst->particles())
        EXPECT_LT(Vec2::distance(p.position, {3, 4}), burst->speedMax * kFrame + 1e-4);

    float longest = burst->lifetime * (1 + burst->lifetimeJitter);
    // Jitter can lengthen a life, so the wait covers the longest one, rounded up, plus two spare
    // ticks. For example, a lifetime of 0.5 with jitter 0.25 gives 0.625 s, or 37.5 ticks, hence
    // 38 + 2 = 40.
    int frames = int(std::ceil(longest / kFrame)) + 2;
    EXPECT_TRUE(burst->isAlive());
    for (int i = 0; i < frames; ++i) scene.tick(kFrame);
    EXPECT_FALSE(burst->isAlive());

    // A finished burst can be started again.
    burst->play();
    EXPECT_TRUE(burst->isAlive());
}

TEST(ParticleBurst, GravityPullsDownAndDoneBurstCanDestroyItsObject) {
    Scene scene;
    ObjRef fx = scene.createObject("fx");
    auto* burst = fx->addComponent<ParticleBurst>();
    burst->gravity = 20;
    // Equal limits fix the launch speed at 1. Over 12 ticks (0.2 s) a gravity of 20 changes the
    // vertical speed by about 4, so even a particle launched straight up is falling by then.
    burst->speedMin = burst->speedMax = 1;
    burst->destroyWhenDone = true;
    burst->play();
    for (int i = 0; i < 12; ++i) scene.tick(kFrame);
    for (const auto& p : burst->particles()) EXPECT_LT(p.velocity.y, 0);
    // The reference turns null once the object is destroyed, which ends the loop early. The 60
    // ticks only bound the wait.
    for (int i = 0; i < 60 && fx.get(); ++i) scene.tick(kFrame);
    EXPECT_EQ(fx.get(), nullptr);
}

TEST(ParticleBurst, SizeAndColourRunFromStartToEnd) {
    ParticleBurst b;
    b.startSize = 1;
    b.endSize = 0;
    b.startColor = Color::white();
    b.endColor = Color::black();
    // A quarter of the particle's life has passed (0.25 of 1), so both values are a quarter of the
    // way from 1 to 0, which gives 0.75. No scene is needed, since the results come from the
    // burst's fields and the particle.
    ParticleBurst::Particle p{{}, {}, 0.25f, 1, 0, 0};
    EXPECT_FLOAT_EQ(b.sizeOf(p), 0.75f);
    EXPECT_FLOAT_EQ(b.colorOf(p).r, 0.75f);
}

// Names of the drawn objects in drawing order.
std::vector<std::string> drawOrder(Scene& scene) {
    RenderQueue q;
    q.collect(scene);
    std::vector<std::string> out;
    // collect() leaves the items sorted, so the names are read off in sequence.
    for (const auto& it : q.items()) out.push_back(it.component->gameObject().name());
    return out;
}

TEST(RenderQueue, FarBeforeNearThenSortingOrderThenTreeOrder) {
    struct Case {
        const char* name;
        float z;
        int order;
    };
    // Larger z is farther and drawn first; ties fall to sortingOrder, then tree order.
    const Case cases[] = {
        {"near", -1, 0}, {"far", 5, 0},   {"mid-top", 0, 3},
        {"mid-a", 0, 0}, {"mid-b", 0, 0}, {"mid-under", 0, -2},
    };
    Scene scene;
    // Objects are created in table order, and that is the tree order which puts mid-a before mid-b
    // when z and sortingOrder are both equal.
    for (const Case& c : cases) {
        ObjRef o = scene.createObject(c.name);
        o->setLocalPosition({0, 0, c.z});
        o->addComponent<SpriteRenderer>()->sortingOrder = c.order;
    }
    EXPECT_EQ(drawOrder(scene),
              (std::vector<std::string>{"far", "mid-under", "mid-a", "mid-b", "mid-top", "near"}));
}

TEST(RenderQueue, SkipsHiddenObjectsAndDisabledComponentsAndComposesZ) {
    Scene scene;
    ObjRef parent = scene.createObject("parent");
    parent->setLocalPosition({0, 0, 2});
    parent->addComponent<SpriteRenderer>();
    ObjRef child = scene.createObject("child", parent);
    child->setLocalPosition({0, 0, -3});  // world z -1: nearer than a root at 0
    child->addComponent<TrailRenderer>();
    ObjRef root = scene.createObject("root");
    root->addComponent<WorldText>();
    ObjRef hidden = scene.createObject("hidden");
    hidden->addComponent<SpriteRenderer>();
    hidden->setActive(false);
    ObjRef off = scene.createObject("off");
    off->addComponent<SpriteRenderer>()->setEnabled(false);
    // Sprite, trail and text components share one queue. The world z values are 2, 0 and -1; an
    // inactive object and a disabled component both stay out.
    EXPECT_EQ(drawOrder(scene), (std::vector<std::string>{"parent", "root", "child"}));

    RenderQueue q;
    q.collect(scene);
    // The order above would be the same if the child's local z of -3 were used, so the composed
    // value 2 - 3 = -1 is checked directly.
    EXPECT_FLOAT_EQ(q.items().back().pose.z, -1);
}

TEST(RenderQueue, PoseMatchesTheObjectsWorldTransform) {
    Scene scene;
    ObjRef a = scene.createObject("a");
    a->setLocalPosition({1, 2, 0});
    a->setLocalRotation(90);
    // The uneven scale together with the quarter turn makes the order of composition matter:
    // scaling after rotating would put the child somewhere else.
    a->setLocalScale({2, 3, 1});
    ObjRef b = scene.createObject("b", a);
    b->setLocalPosition({1, 1, 0});
    b->setLocalRotation(15);
    b->addComponent<SpriteRenderer>();
    RenderQueue q;
    q.collect(scene);
    ASSERT_EQ(q.items().size(), 1u);
    const RenderPose& p = q.items()[0].pose;
    // Expected values come from the object's own accessors, so the queue's pose and the scene's
    // transforms must keep agreeing.
    Vec3 w = b->position();
    EXPECT_NEAR(p.position.x, w.x, 1e-5);
    EXPECT_NEAR(p.position.y, w.y, 1e-5);
    EXPECT_NEAR(p.rotation, b->rotation(), 1e-5);
    EXPECT_NEAR(p.scale.x, b->lossyScale().x, 1e-5);
    EXPECT_NEAR(p.scale.y, b->lossyScale().y, 1e-5);
}

// Sums half the absolute cross product of each index triple; (0,0), (2,0), (0,3) gives |2 * 3| / 2
// = 3. Taking absolute values makes winding irrelevant and lets overlapping triangles add up
// instead of cancelling.
float meshArea(const ShapeMesh& m) {
    float a = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty mesh.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[size_t(m.indices[i])], q = m.vertices[size_t(m.indices[i + 1])],
             r = m.vertices[size_t(m.indices[i + 2])];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    }
    return a;
}

TEST(ShapeMesh, TrianglesCoverEachShapesArea) {
    // Overlapping or missing triangles show up as a wrong total area.
    struct Case {
        const char* name;
        ShapeKey key;
        float area;
        // Curved shapes need more slack, as straight segments cut inside the curve: a unit circle
        // in 128 segments has area of about 3.1403, not 3.1416.
        float tolerance;
    };
    auto key = [](Shape s, Vec2 size) {
        ShapeKey k;
        k.shape = s;
        k.size = size;
        k.segments = 128;
        return k;
    };
    ShapeKey rounded = key(Shape::RoundedRect, {4, 2});
    rounded.cornerRadius = 0.5f;
    ShapeKey hex = key(Shape::Polygon, {2, 2});
    hex.sides = 6;
    ShapeKey star = key(Shape::Star, {2, 2});
    star.points = 5;
    star.innerRatio = 0.5f;
    ShapeKey spikes = key(Shape::Spikes, {4, 1});
    spikes.spikes = 4;
    ShapeKey ring = key(Shape::Ring, {2, 2});
    ring.thickness = 0.25f;
    // Star of 5 points with radii 1 and 0.5: 10 triangles of area ½·1·0.5·sin 36°.
    float starArea = 10 * 0.5f * 0.5f * std::sin(36 * kDeg2Rad);
    // Expected areas follow from the sizes. The circle in a 2 by 4 box takes the shorter side as
    // its diameter, giving pi. The rounded rectangle loses (4 - pi) * 0.25 at its corners, the
    // ring runs from radius 0.75 to 1, and the capsule is a 2 by 2 middle plus two half discs of
    // radius 1.
    const Case cases[] = {
        {"rect", key(Shape::Rect, {3, 2}), 6, 1e-4f},
        {"rounded", rounded, 8 - (4 - kPi) * 0.25f, 0.01f},
        {"circle", key(Shape::Circle, {2, 4}), kPi, 0.01f},
        {"ellipse", key(Shape::Ellipse, {4, 2}), 2 * kPi, 0.02f},
        {"triangle", key(Shape::Triangle, {2, 3}), 3, 1e-4f},
        {"hexagon", hex, 1.5f * std::sqrt(3.0f), 1e-3f},
        {"star", star, starArea, 1e-3f},
        {"spikes", spikes, 2, 1e-4f},
        {"ring", ring, kPi * (1 - 0.75f * 0.75f), 0.01f},
        {"capsule", key(Shape::Capsule, {4, 2}), 4 + kPi, 0.02f},
        {"diamond", key(Shape::Diamond, {2, 4}), 4, 1e-4f},
    };
    for (const Case& c : cases) {
        ShapeMesh m = ShapeMesh::build(c.key);
        EXPECT_NEAR(meshArea(m), c.area, c.tolerance) << c.name;
        EXPECT_FALSE(m.outlines.empty()) << c.name;
    }
}

TEST(ShapeMesh, ConcaveShapesAreEarClippedWithoutOverlap) {
    // An L of area 3 and the heart: the triangulated area equals the polygon's own area.
    std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    ShapeKey k;
    k.shape = Shape::Custom;
    ShapeMesh m = ShapeMesh::build(k, &ell);
    EXPECT_NEAR(meshArea(m), 3, 1e-4);
    // The same loop in clockwise order must give the same area, so callers may pass either
    // winding.
    std::vector<Vec2> cw(ell.rbegin(), ell.rend());
    EXPECT_NEAR(meshArea(ShapeMesh::build(k, &cw)), 3, 1e-4);

    ShapeKey heart;
    heart.shape = Shape::Heart;
    heart.size = {2, 2};
    heart.segments = 64;
    ShapeMesh h = ShapeMesh::build(heart);
    const auto& loop = h.outlines.front();
    float polyArea = 0;
    // Shoelace sum over the outline; the modulo joins the last vertex back to the first. The sign
    // is kept so that the result also tells the winding.
    for (size_t i = 0; i < loop.size(); ++i) {
        Vec2 u = loop[i], v = loop[(i + 1) % loop.size()];
        polyArea += (u.x * v.y - v.x * u.y) / 2;
    }
    EXPECT_GT(polyArea, 0);  // counter-clockwise
    EXPECT_NEAR(meshArea(h), polyArea, 1e-3);
}

TEST(ShapeMesh, CirclesGetMoreSegmentsWhenLarger) {
    // Small sizes stop at a floor of 8 segments, and huge ones at a ceiling of 128.
    EXPECT_EQ(ShapeMesh::segmentsFor(1), 8);
    EXPECT_LT(ShapeMesh::segmentsFor(10), ShapeMesh::segmentsFor(200));
    // A multiple of four gives each quarter of the circle a whole number of segments.
    EXPECT_EQ(ShapeMesh::segmentsFor(200) % 4, 0);
    EXPECT_LE(ShapeMesh::segmentsFor(100000), 128);
}

TEST(ShapeMeshCache, SizesShareAMeshWhereTheShapeScales) {
    ShapeMeshCache cache;
    SpriteRenderer s;
    s.shape = Shape::Circle;
    for (float size : {0.5f, 1.0f, 3.0f}) {
        s.size = {size, size};
        // The argument stays at 32 throughout, so only the shape and its size can change the key.
        cache.get(s.shapeKey(32));
    }
    EXPECT_EQ(cache.builds(), 1u);
    s.shape = Shape::RoundedRect;  // corner radius is absolute: one mesh per size
    for (float size : {0.5f, 1.0f, 1.0f}) {
        s.size = {size, size};
        cache.get(s.shapeKey(32));
    }
    // One circle mesh, then one each for sizes 0.5 and 1.0; the repeated 1.0 is served from the
    // cache.
    EXPECT_EQ(cache.builds(), 3u);
}

TEST(SpriteRenderer, MaterialColoursMakeTheGradient) {
    SpriteRenderer s;
    // White with half alpha: the material colours below keep their own red, green and blue but
    // take on the 0.5 alpha.
    s.color = Color(1, 1, 1, 0.5f);
    EXPECT_FALSE(s.hasGradient());
    EXPECT_EQ(s.bottomColor(), s.color);
    s.material.setColor("_Color", Color(1, 0, 0));
    EXPECT_EQ(s.topColor(), Color(1, 0, 0, 0.5f));  // no _Color2: a flat fill
    s.material.setColor("_Color2", Color(0, 0, 1));
    s.material.setColor("_Color", Color(0, 1, 0));
    EXPECT_TRUE(s.material.hasProperty("_Color2"));
    EXPECT_EQ(s.material.getColor("_Color"), Color(0, 1, 0));
    // Once both are set, _Color fills the bottom and _Color2 the top.
    EXPECT_EQ(s.bottomColor(), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(s.topColor(), Color(0, 0, 1, 0.5f));
    EXPECT_FALSE(s.material.hasProperty("_Missing"));
}

TEST(SpriteRenderer, MaterialIsCopiedWithTheObject) {
    Scene scene;
    ObjRef tpl = scene.createTemplate("area");
    tpl->addComponent<SpriteRenderer>()->material.setColor("_Color", Color(1, 0, 0));
    ObjRef a = scene.instantiate(tpl);
    // Recolouring the instance must leave the template red, otherwise one object's change would
    // leak into later copies.
    a->getComponent<SpriteRenderer>()->material.setColor("_Color", Color(0, 1, 0));
    EXPECT_EQ(tpl->getComponent<SpriteRenderer>()->material.getColor("_Color"), Color(1, 0, 0));
}

TEST(EstimatedTextRenderer, WideForCjkAndOneLineHeightPerLine) {
    EstimatedTextRenderer t;
    Vec2 latin = t.measure("ab", 40);
    Vec2 cjk = t.measure("关卡", 40);
    EXPECT_GT(cjk.x, latin.x);
    // Each of the two CJK characters counts as a full 40 wide.
    EXPECT_FLOAT_EQ(cjk.x, 80);
    Vec2 two = t.measure("ab\n关卡", 40);
    // The width of several lines is that of the widest one, while the height adds up per line.
    EXPECT_FLOAT_EQ(two.x, cjk.x);
    EXPECT_FLOAT_EQ(two.y, 2 * t.lineHeight(40));
}

TEST(TextRenderer, DecodesUtf8AndReplacesBrokenBytes) {
    // The bytes e5 85 b3 encode U+5173. The byte ff can never occur in UTF-8, so it becomes
    // U+FFFD, and decoding resumes at the next byte without losing the '!'.
    auto cps = TextRenderer::decodeUtf8("a\xe5\x85\xb3\xff!");
    EXPECT_EQ(cps, (std::vector<char32_t>{'a', 0x5173, 0xFFFD, '!'}));
    std::string back;
    // The round trip covers sequences of three, four and one bytes.
    for (char32_t c : {char32_t(0x5173), char32_t(0x1F600), char32_t('x')})
        TextRenderer::appendUtf8(back, c);
    EXPECT_EQ(TextRenderer::decodeUtf8(back), (std::vector<char32_t>{0x5173, 0x1F600, 'x'}));
}

}  // namespace
