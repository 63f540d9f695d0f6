/*
 * Builds small scenes, runs them for a set number of frames and compares what the objects were
 * told and where they ended up. The fixture holds a fresh Scene per test with a 1 ms fixed step,
 * and its helpers add colliders, bodies and a ContactLog that gathers the callbacks for checking
 * afterwards. Most tests follow the order build, run, check; those about bounds, overlaps and ray
 * casts also query right after a move, with no step in between. Bodies are made by a frame or by
 * syncTransforms, so tests that count bodies or put one to sleep run one of these first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/widgets/rect_transform.h"

using namespace engine;

namespace {

// Records what reaches an object: names of the other colliders' objects.
struct ContactLog : Component {
    // hits, normals, relativeVelocities, points and otherBodies grow together, so one index means
    // the same contact in all five. triggers is filled by the other callback and has its own
    // indexes.
    std::vector<std::string> hits;
    std::vector<std::string> triggers;
    std::vector<Vec2> normals;
    std::vector<Vec2> relativeVelocities;
    std::vector<Vec2> points;
    std::vector<std::string> otherBodies;
    // Outlives the component (for objects destroyed during the test).
    std::shared_ptr<std::vector<std::string>> mirror;
    void onCollisionEnter(const Collision2D& c) override {
        hits.push_back(c.collider->gameObject().name());
        // The same name goes to the shared list, which a test can still read after this component
        // has been destroyed with its object.
        if (mirror) mirror->push_back(hits.back());
        normals.push_back(c.normal);
        relativeVelocities.push_back(c.relativeVelocity);
        points.push_back(c.point);
        // A collider without a Rigidbody2D has no body to name; the empty entry keeps the lists in
        // step.
        otherBodies.push_back(c.rigidbody ? c.rigidbody->gameObject().name() : "");
        EXPECT_EQ(&c.otherCollider->gameObject().scene(), &scene());
    }
    void onTriggerEnter(Collider2D& other) override {
        triggers.push_back(other.gameObject().name());
    }
};

struct PhysicsTest : ::testing::Test {
    Scene scene;
    // At 1 ms a frame of 1/60 s holds 16 or 17 physics steps, which keeps landing heights and
    // speeds close to the formulas used in the checks.
    PhysicsTest() { scene.time().setFixedDeltaTime(0.001f); }

    void frames(int n) {
        // The frame time is fixed and not taken from the clock, so 60 frames are one simulated
        // second however fast the machine is.
        for (int i = 0; i < n; ++i) scene.tick(1.0 / 60);
    }

    // The position is in world space even under a parent; tests that want an offset from the
    // parent call setLocalPosition afterwards.
    ObjRef object(const std::string& name, Vec2 at, ObjRef parent = {}) {
        ObjRef o = scene.createObject(name, parent);
        o->setPosition(at);
        return o;
    }
    BoxCollider2D* box(ObjRef o, Vec2 size) {
        auto* b = o->addComponent<BoxCollider2D>();
        b->size = size;
        return b;
    }
    CircleCollider2D* circle(ObjRef o, float radius) {
        auto* c = o->addComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    Rigidbody2D* body(ObjRef o, BodyType type = BodyType::Dynamic) {
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    ContactLog* log(ObjRef o) { return o->addComponent<ContactLog>(); }
    // Static floor whose top is at y = 0.
    ObjRef ground() {
        ObjRef g = object("ground", {0, -0.5f});
        box(g, {40, 1});
        return g;
    }
};

TEST_F(PhysicsTest, TwoBodiesGetOneBeginContactEachWhileTheyStayTouching) {
    ObjRef floor = ground();
    ObjRef lower = object("lower", {0, 0.5f});
    box(lower, {1, 1});
    body(lower);
    ObjRef upper = object("upper", {0, 3});
    box(upper, {1, 1});
    body(upper);
    ContactLog* lowerLog = log(lower);
    ContactLog* upperLog = log(upper);
    ContactLog* floorLog = log(floor);

    frames(90);  // upper falls 1.5 m, lands, and both rest in a stack

    EXPECT_EQ(upperLog->hits, (std::vector<std::string>{"lower"}));
    // lower starts resting on the floor, so ground is reported first and upper second; the checks
    // on index 1 below rely on that order.
    EXPECT_EQ(lowerLog->hits, (std::vector<std::string>{"ground", "upper"}));
    EXPECT_EQ(floorLog->hits, (std::vector<std::string>{"lower"}));
    // Seen from upper: the normal points from lower towards it, lower came up at it.
    EXPECT_NEAR(upperLog->normals[0].x, 0, 1e-4f);
    EXPECT_NEAR(upperLog->normals[0].y, 1, 1e-4f);
    EXPECT_GT(upperLog->relativeVelocities[0].y, 5.0f);  // ~5.4 m/s
    EXPECT_NEAR(upperLog->points[0].y, 1.0f, 0.05f);
    EXPECT_EQ(upperLog->otherBodies[0], "lower");
    EXPECT_NEAR(lowerLog->normals[1].y, -1, 1e-4f);
    EXPECT_LT(lowerLog->relativeVelocities[1].y, -5.0f);
    EXPECT_NEAR(upper->position().y, 1.5f, 0.05f);

    // Another second at rest must add nothing: a contact that lasts is not reported again.
    frames(60);
    EXPECT_EQ(upperLog->hits.size(), 1u);
    EXPECT_EQ(lowerLog->hits.size(), 2u);
}

TEST_F(PhysicsTest, TriggerReachesBothSidesAndNeverCollides) {
    ObjRef zone = object("zone", {0, 0});
    box(zone, {4, 1})->isTrigger = true;
    ObjRef ball = object("ball", {0, 2});
    circle(ball, 0.25f);
    body(ball);
    ContactLog* zoneLog = log(zone);
    ContactLog* ballLog = log(ball);

    frames(60);

    // The zone has no body of its own and is told all the same.
    EXPECT_EQ(zoneLog->triggers, (std::vector<std::string>{"ball"}));
    EXPECT_EQ(ballLog->triggers, (std::vector<std::string>{"zone"}));
    EXPECT_TRUE(zoneLog->hits.empty());
    EXPECT_TRUE(ballLog->hits.empty());
    EXPECT_LT(ball->position().y, -1.0f);  // fell through
}

struct ForceCase {
    float mass;
    // Varied along with the mass to show that the size of the shape has no say in how the body
    // reacts.
    float colliderSize;
    ForceMode mode;
    Vec2 force;
};

// Applies a force once in one fixed update and reads the velocity in the next one.
struct Pusher : Component {
    Rigidbody2D* rb = nullptr;
    ForceCase push{};
    int step = 0;
    Vec2 before, after;
    void fixedUpdate() override {
        ++step;
        // By the third fixed update the body exists and has been stepped. The force acts in the
        // physics step after this call, so the velocity read at step 4 contains exactly one step
        // of it.
        if (step == 3) {
            before = rb->velocity();
            rb->addForce(push.force, push.mode);
        } else if (step == 4) {
            after = rb->velocity();
        }
    }
};

// PhysicsTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, VelocityChangesByForceOverMassTimesStep) {
    const ForceCase& fc = GetParam();
    ObjRef o = object("puck", {0, 0});
    box(o, {fc.colliderSize, fc.colliderSize});
    Rigidbody2D* rb = body(o);
    rb->mass = fc.mass;
    // With gravity off, the push is the one thing left that changes the velocity between the two
    // readings.
    rb->gravityScale = 0;
    rb->angularDrag = 0;
    auto* p = o->addComponent<Pusher>();
    p->rb = rb;
    p->push = fc;

    // One frame runs about 16 fixed updates, enough to get past step 4, where the second reading
    // is taken.
    frames(1);

    float dt = scene.time().fixedDeltaTime();
    // A force acts for one step, an impulse all at once: 300 on mass 1 for 0.001 s gives 0.3,
    // while an impulse of 8 on mass 4 gives 2.
    float scale = fc.mode == ForceMode::Force ? dt / fc.mass : 1 / fc.mass;
    Vec2 dv = p->after - p->before;
    // The slack is a small absolute part plus a relative one, so it suits small and large changes
    // alike: for 0.3 it is 0.00004.
    EXPECT_NEAR(dv.x, fc.force.x * scale, 1e-5f + std::fabs(fc.force.x * scale) * 1e-4f);
    EXPECT_NEAR(dv.y, fc.force.y * scale, 1e-5f + std::fabs(fc.force.y * scale) * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(MassIsTheBodysWhateverItsShape, ForceTest,
                         ::testing::Values(ForceCase{1, 1, ForceMode::Force, {300, -400}},
                                           ForceCase{2, 3, ForceMode::Force, {300, -400}},
                                           ForceCase{0.5f, 0.1f, ForceMode::Force, {-10, 20}},
                                           ForceCase{4, 2, ForceMode::Impulse, {8, -2}}));

TEST_F(PhysicsTest, ChildColliderRidesOnTheParentsBody) {
    ground();
    ObjRef parent = object("parent", {0, 3});
    Rigidbody2D* rb = body(parent);
    ObjRef child = object("child", {0, 0}, parent);
    child->setLocalPosition({1, 0, 0});
    BoxCollider2D* shape = box(child, {0.5f, 0.5f});
    ContactLog* childLog = log(child);
    ContactLog* parentLog = log(parent);
    // Makes the bodies now, so that the count taken next already includes them and can be compared
    // after the run.
    scene.physics().syncTransforms();
    int before = scene.physics().bodyCount();

    frames(120);

    EXPECT_EQ(shape->attachedRigidbody(), rb);
    EXPECT_EQ(scene.physics().bodyCount(), before);  // no body of its own
    EXPECT_EQ(childLog->hits, (std::vector<std::string>{"ground"}));
    // The contact belongs to the child's collider, but the object that carries the body is told as
    // well.
    EXPECT_EQ(parentLog->hits, (std::vector<std::string>{"ground"}));
    // The parent hangs where the child's box rests on the floor.
    EXPECT_NEAR(child->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(parent->position().y, 0.25f, 0.03f);
    // The offset of 1 survives in x only if the pair has landed without turning.
    EXPECT_NEAR(child->position().x, parent->position().x + 1, 1e-3f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsObjectMovedByCode) {
    ObjRef holder = object("holder", {0, 0});
    ObjRef shelf = object("shelf", {0, 0}, holder);
    box(shelf, {2, 0.2f});
    ObjRef ball = object("ball", {5, 1});
    circle(ball, 0.25f);
    // Weightless for now, so the ball waits above x = 5 until the shelf has been moved under it.
    body(ball)->gravityScale = 0;
    ContactLog* ballLog = log(ball);

    frames(2);
    EXPECT_EQ(scene.physics().overlapPoint({0, 0}), shelf->getComponent<BoxCollider2D>());
    holder->setPosition(Vec2{5, 0});  // moves the shelf through its parent
    // No frame has run since the move: the query itself has to bring the collider up to date.
    EXPECT_EQ(scene.physics().overlapPoint({5, 0}), shelf->getComponent<BoxCollider2D>());
    EXPECT_EQ(scene.physics().overlapPoint({0, 0}), nullptr);
    ball->getComponent<Rigidbody2D>()->gravityScale = 1;

    frames(60);

    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"shelf"}));
    EXPECT_NEAR(ball->position().y, 0.1f + 0.25f, 0.03f);
    // Cast from below, so it meets the underside of the shelf, half its thickness of 0.2 under the
    // centre.
    RaycastHit2D hit = scene.physics().raycast({5, -3}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "shelf");
    EXPECT_NEAR(hit.point.y, -0.1f, 0.02f);
}

// A tall wall riding up with its parent (as the side walls ride with the camera) reaches a
// body that fell asleep well above its top end: the body must wake and be hit, not be
// swallowed by the wall.
TEST_F(PhysicsTest, WallSlidingAlongItselfWakesWhatItsEndReaches) {
    ObjRef rig = object("rig", {0, 0});
    ObjRef wall = object("wall", {0, 0}, rig);
    box(wall, {1, 4});  // top end at y = 2
    ObjRef ball = object("ball", {0, 4});
    circle(ball, 0.25f);
    Rigidbody2D* rb = body(ball);
    rb->gravityScale = 0;
    ContactLog* ballLog = log(ball);
    // The body has to exist before it can be put to sleep.
    frames(1);
    rb->sleep();

    // The ball's lowest point is at 3.75 and the wall's top at 2, a gap of 1.75 or 35 moves of
    // 0.05. The limit of 50 leaves room and ends the loop if no contact ever comes.
    for (int i = 0; i < 50 && ballLog->hits.empty(); ++i) {
        rig->setPosition(Vec2{0, 0.05f * float(i + 1)});  // 3 units a second, straight up
        frames(1);
    }

    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"wall"}));
    frames(10);
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_GT(ball->position().y, wall->position().y + 2);  // pushed ahead, not inside
}

// The look for a body above a moving static collider is skipped until something could have
// changed the answer: a re-parent under a body must still hand the collider over.
TEST_F(PhysicsTest, MovingStaticColliderReparentedUnderABodyJoinsIt) {
    ObjRef plank = object("plank", {3, 0});
    BoxCollider2D* shape = box(plank, {1, 0.2f});
    ObjRef crate = object("crate", {0, 5});
    box(crate, {1, 1});
    Rigidbody2D* rb = body(crate);
    rb->gravityScale = 0;
    // Several frames of movement with no body above the plank, so that the skipping described
    // above has set in before the re-parent.
    for (int i = 0; i < 5; ++i) {
        plank->setPosition(Vec2{3, 0.1f * float(i)});
        frames(1);
    }
    EXPECT_EQ(shape->attachedRigidbody(), nullptr);

    plank->setParent(crate);
    plank->setLocalPosition({1, 0, 0});
    frames(2);

    EXPECT_EQ(shape->attachedRigidbody(), rb);
    rb->setVelocity({0, -1});
    // Half a second at one unit a second takes the crate from 5 to about 4.5, and the plank must
    // have come along at the same height.
    frames(30);
    EXPECT_NEAR(plank->position().y, crate->position().y, 1e-4f);
    EXPECT_LT(crate->position().y, 4.8f);
}

TEST_F(PhysicsTest, HidingStopsContactsAndShowingRestoresThem) {
    ObjRef floor = ground();
    ObjRef ball = object("ball", {0, 0.5f});
    circle(ball, 0.25f);
    body(ball);
    ContactLog* ballLog = log(ball);
    ContactLog* floorLog = log(floor);
    frames(30);
    ASSERT_EQ(ballLog->hits.size(), 1u);

    floor->setActive(false);
    frames(30);
    // The ball was at rest on the floor and may have been asleep; hiding what it rests on has to
    // set it moving again.
    EXPECT_LT(ball->position().y, -0.5f);  // woken and fell through
    EXPECT_EQ(ballLog->hits.size(), 1u);

    ball->setPosition(Vec2{0, 0.5f});
    // Moving an object keeps its velocity, so the speed gained in the fall has to be cleared for a
    // fresh start.
    ball->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    floor->setActive(true);
    frames(30);
    // Hiding the floor ended the old contact, so touching it again counts as a new one on both
    // sides.
    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"ground", "ground"}));
    EXPECT_EQ(floorLog->hits, (std::vector<std::string>{"ball", "ball"}));
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);

    // A hidden body stays where it was, and takes up again when shown.
    ball->setPosition(Vec2{0, 3});
    ball->setActive(false);
    frames(30);
    // Compared exactly: while the ball is hidden, nothing may write to its position.
    EXPECT_EQ(ball->position().y, 3.0f);
    ball->setActive(true);
    // The drop from 3 to 0.25 takes about 0.75 s, so a second is enough to land and settle.
    frames(60);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
    EXPECT_EQ(ballLog->hits.size(), 3u);
}

struct ConstraintCase {
    uint32_t constraints;
    bool rotationHeld, xHeld, yHeld;
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesHoldUnderAnOffCentreHit) {
    const ConstraintCase& cc = GetParam();
    // Without gravity, the hit is the one thing that can move or turn the target.
    scene.physics().setGravity({0, 0});
    ObjRef target = object("target", {0, 0});
    box(target, {1, 2});
    Rigidbody2D* rb = body(target);
    rb->constraints = cc.constraints;
    // Strikes the upper half of the left face at an angle: pushes, lifts and spins.
    ObjRef ball = object("ball", {-3, 0.2f});
    circle(ball, 0.1f);
    Rigidbody2D* shot = body(ball);
    shot->mass = 5;
    // The ball has 2.4 to cover to the left face at x = -0.5, which takes 0.12 s. It rises 0.48
    // meanwhile and strikes near y = 0.68, well above the target's centre, so the hit also turns
    // it.
    shot->setVelocity({20, 4});

    frames(20);

    ASSERT_LT(shot->velocity().x, 19.0f);  // it did hit
    // A frozen value must stay practically zero, while a free one must exceed its tolerance. The
    // second half matters as much as the first: a target that never moved would otherwise pass as
    // correctly frozen.
    auto held = [](bool h, float v, float tolerance) {
        return h ? std::fabs(v) < 1e-6f : std::fabs(v) > tolerance;
    };
    EXPECT_TRUE(held(cc.rotationHeld, target->rotation(), 1.0f)) << target->rotation();
    EXPECT_TRUE(held(cc.xHeld, target->position().x, 0.05f)) << target->position().x;
    EXPECT_TRUE(held(cc.yHeld, target->position().y, 0.005f)) << target->position().y;
    if (cc.rotationHeld) {
        EXPECT_EQ(rb->angularVelocity(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    ::testing::Values(ConstraintCase{Constraints::None, false, false, false},
                      ConstraintCase{Constraints::FreezeRotation, true, false, false},
                      ConstraintCase{Constraints::FreezePositionX, false, true, false},
                      ConstraintCase{Constraints::FreezePosition, false, true, true},
                      ConstraintCase{Constraints::FreezeAll, true, true, true}));

TEST_F(PhysicsTest, BoundsAndTouchingWorkWithoutSteps) {
    ObjRef panel = object("panel", {2, 3});
    panel->setLocalScale({2, 2, 1});
    panel->setRotation(90);
    BoxCollider2D* plate = box(panel, {1, 0.5f});  // world: 1 wide, 2 tall after the turn
    // No frame has run, so the bounds have to come from the transform. The size 1 by 0.5 doubles
    // to 2 by 1, and the quarter turn swaps the sides, giving half sizes of 0.5 and 1.
    Bounds b = plate->bounds();
    EXPECT_NEAR(b.center.x, 2, 1e-5f);
    EXPECT_NEAR(b.center.y, 3, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);

    ObjRef knob = object("knob", {0, 0});
    knob->setLocalScale({1, 3, 1});
    CircleCollider2D* dot = circle(knob, 0.5f);  // radius scales by the larger axis: 1.5
    dot->offset = {0.5f, 0};
    EXPECT_NEAR(dot->bounds().extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(dot->bounds().center.x, 0.5f, 1e-5f);

    struct Case {
        float knobX;
        bool touching;
    };
    // Plate's left edge is at x = 1.5; the knob's circle reaches knobX + 0.5 + 1.5.
    for (Case c : {Case{-0.6f, false}, Case{-0.49f, true}, Case{-0.5f, true}, Case{3, true},
                   Case{5.6f, false}}) {
        // At -0.6 the circle reaches 1.4 and misses; at -0.49 it reaches 1.51 and touches; at -0.5
        // it just meets the edge at 1.5, which counts as touching. At 5.6 its left side is at 4.6,
        // past the plate's right edge at 2.5.
        knob->setPosition(Vec2{c.knobX, 3});
        EXPECT_EQ(dot->isTouching(*plate), c.touching) << c.knobX;
        EXPECT_EQ(plate->isTouching(*dot), c.touching) << c.knobX;
    }
    // The plate covers x from 1.5 to 2.5 and y from 2 to 4, so the first point lies just inside
    // the corner and the second just outside the right edge.
    EXPECT_TRUE(plate->overlapPoint({2.4f, 3.9f}));
    EXPECT_FALSE(plate->overlapPoint({2.6f, 3}));

    // A concave L: the notch is outside, both arms inside, bounds cover the whole.
    ObjRef ell = object("ell", {10, 0});
    auto* poly = ell->addComponent<PolygonCollider2D>();
    // The points are relative to the object at x = 10, so the notch around local {1.5, 1.5} is
    // tested at {11.5, 1.5}.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_TRUE(poly->overlapPoint({10.5f, 1.5f}));
    EXPECT_TRUE(poly->overlapPoint({11.5f, 0.5f}));
    EXPECT_FALSE(poly->overlapPoint({11.5f, 1.5f}));
    EXPECT_NEAR(poly->bounds().max().x, 12, 1e-5f);
    EXPECT_NEAR(poly->bounds().max().y, 2, 1e-5f);

    plate->setEnabled(false);
    // The circle now lies right over the plate, so the negative answer can come only from the
    // plate being disabled.
    knob->setPosition(Vec2{2, 3});
    EXPECT_FALSE(dot->isTouching(*plate));
}

TEST_F(PhysicsTest, PolygonsSplitIntoConvexPieces) {
    struct Case {
        std::vector<Vec2> points;
        size_t pieces;
    };
    std::vector<Vec2> circle12;
    // Twelve corners in steps of 30 degrees: the outline is convex, but it has more corners than
    // one piece may hold and so comes out as two.
    for (int i = 0; i < 12; ++i) circle12.push_back(rotate({1, 0}, 30.0f * float(i)));
    for (const Case& c :
         {Case{{{0, 0}, {1, 0}, {0, 1}}, 1}, Case{{{0, 0}, {0, 1}, {1, 0}}, 1},  // clockwise
          Case{{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4}, Case{circle12, 2},
          Case{{{0, 0}, {1, 1}, {2, 2}}, 0},  // no area
          Case{{{0, 0}, {1, 0}}, 0}}) {
        std::vector<ShapePiece> out;
        PolygonCollider2D::split(c.points, out);
        // Winding does not change the count: the clockwise triangle gives one piece like the
        // other. The L with its six corners gives four, and outlines without area or with fewer
        // than three points give none.
        EXPECT_EQ(out.size(), c.pieces);
        for (const ShapePiece& p : out) EXPECT_LE(p.count, ShapePiece::kMaxVertices);
    }
}

TEST_F(PhysicsTest, SplitPolygonBeginsOncePerPair) {
    ObjRef valley = object("valley", {0, 0});
    auto* shape = valley->addComponent<PolygonCollider2D>();
    shape->points = {{-2, -1}, {2, -1}, {2, 1}, {0, 0.5f}, {-2, 1}};  // a V-shaped top
    std::vector<ShapePiece> pieces;
    shape->worldPieces(pieces);
    // If the V came out as a single piece, one contact would be no surprise and the test would
    // prove nothing.
    ASSERT_GE(pieces.size(), 2u);
    ObjRef ball = object("ball", {0, 2});
    circle(ball, 0.3f);
    body(ball);
    ContactLog* ballLog = log(ball);
    ContactLog* valleyLog = log(valley);

    frames(60);  // rests in the V, on both slopes: two pieces touch it

    EXPECT_NEAR(ball->position().x, 0, 0.02f);
    // Contacts count per pair of colliders and not per piece, so resting on both slopes is still a
    // single hit.
    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"valley"}));
    EXPECT_EQ(valleyLog->hits, (std::vector<std::string>{"ball"}));

    // Leaving and coming back begins again.
    ball->setPosition(Vec2{0, 2});
    frames(60);
    // The ball was moved away from the valley, which ended the contact; landing again starts a
    // second one.
    EXPECT_EQ(ballLog->hits.size(), 2u);
}

TEST_F(PhysicsTest, DestroyedBodyCollidesUntilTheFrameEnds) {
    ground();
    ObjRef crate = object("crate", {0, 0.5f});
    box(crate, {1, 1});
    body(crate);
    ObjRef ball = object("ball", {0, 3});
    circle(ball, 0.25f);
    Rigidbody2D* rb = body(ball);
    rb->gravityScale = 0;
    auto crateHits = std::make_shared<std::vector<std::string>>();
    // The crate's own ContactLog goes away with the crate, so its hits are also kept in a list
    // that the test owns.
    log(crate)->mirror = crateHits;
    ContactLog* ballLog = log(ball);
    frames(30);  // the crate settles on the floor
    // 4 mm above touching (the box's skin is 1 cm): lands during the second frame.
    ball->setPosition(Vec2{0, crate->position().y + 0.5f + 0.01f + 0.25f + 0.004f});
    rb->gravityScale = 1;
    // In one frame the ball falls about 1.4 mm and in two about 5.4 mm, so the gap of 4 mm closes
    // during the second.
    frames(1);
    ASSERT_TRUE(ballLog->hits.empty());

    // The crate is not removed at once but at the end of the coming frame; until then it still
    // collides and its callbacks still run.
    crate->destroy();
    frames(1);  // still there for this frame: the ball lands on it
    // The reference turns false by itself once the object is gone.
    EXPECT_FALSE(crate);
    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"crate"}));
    EXPECT_EQ(*crateHits, (std::vector<std::string>{"ground", "ball"}));

    frames(60);
    EXPECT_EQ(ballLog->hits, (std::vector<std::string>{"crate", "ground"}));
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
}

// Hides another object when it collides.
struct Hider : Component {
    ObjRef other;
    // Runs while contacts of the same step are still being handed out, so the other object may
    // have one of its own waiting.
    void onCollisionEnter(const Collision2D&) override { other->setActive(false); }
};

TEST_F(PhysicsTest, ObjectHiddenByAnEarlierCallbackGetsNoneOfItsContacts) {
    ObjRef floor = ground();
    ObjRef left = object("left", {-2, 0.3f});
    // Same height, size and distance to the floor as left, so that both touch down in the same
    // step.
    ObjRef right = object("right", {2, 0.3f});
    for (ObjRef o : {left, right}) {
        circle(o, 0.25f);
        body(o);
    }
    // Both land in the same step; whichever is told first hides the other.
    left->addComponent<Hider>()->other = right;
    right->addComponent<Hider>()->other = left;
    ContactLog* leftLog = log(left);
    ContactLog* rightLog = log(right);
    ContactLog* floorLog = log(floor);

    frames(30);

    // Which of the two is told first is left open. The one told hides the other, whose waiting
    // contact must then be dropped, so the two logs hold one hit between them.
    EXPECT_EQ(leftLog->hits.size() + rightLog->hits.size(), 1u);
    // The ball that was told must still be shown, and the one without a hit must be the hidden
    // one.
    EXPECT_EQ(left->activeSelf(), leftLog->hits.size() == 1);
    EXPECT_EQ(right->activeSelf(), rightLog->hits.size() == 1);
    // The floor hears nothing of the contact with the hidden ball either.
    EXPECT_EQ(floorLog->hits.size(), 1u);
}

// Switches its own colliders off at its first contact, as a spent bullet does.
struct SpendOnContact : Component {
    int contacts = 0;
    void onCollisionEnter(const Collision2D&) override {
        ++contacts;
        // The colliders go off while this very contact is still being reported, perhaps before the
        // other side has heard of it.
        for (Collider2D* c : gameObject().getComponents<Collider2D>()) c->setEnabled(false);
    }
};

TEST_F(PhysicsTest, ColliderSwitchedOffInItsCallbackStillReachesTheOtherSideOnce) {
    // A target of two touching parts, met by a fast kinematic shot; made in both orders, so
    // whichever side is told first, the other still hears of the contact.
    struct Pair {
        ContactLog* target;
        SpendOnContact* shot;
    };
    auto makeTarget = [&](float x) {
        ObjRef target = object("target", {x, 2});
        body(target)->gravityScale = 0;
        // The two parts meet at y = 2, the top reaching 2.6 and the bottom 1.4. The shot comes
        // from below, so it meets the bottom first and would go on into the top if its collider
        // stayed on.
        box(object("top", {x, 2.3f}, target), {1, 0.6f});
        box(object("bottom", {x, 1.7f}, target), {1, 0.6f});
        // The log sits on the object with the body, which hears of hits on either part.
        return log(target);
    };
    auto makeShot = [&](float x) {
        ObjRef shot = object("shot", {x, 0});
        box(shot, {0.3f, 0.3f});  // box against box: either side may come first
        Rigidbody2D* rb = body(shot, BodyType::Kinematic);
        rb->collisionDetection = CollisionDetection::Continuous;
        rb->setVelocity({0, 30});
        return shot->addComponent<SpendOnContact>();
    };
    // Made target first and then shot; the pair at x = 5 is made the other way round. The two are
    // 10 apart, so they do not disturb each other.
    Pair targetFirst{makeTarget(-5), nullptr};
    targetFirst.shot = makeShot(-5);
    Pair shotFirst{nullptr, makeShot(5)};
    shotFirst.target = makeTarget(5);

    frames(20);

    for (const Pair& p : {targetFirst, shotFirst}) {
        EXPECT_EQ(p.shot->contacts, 1);
        // A count of 0 would mean that switching off the shot swallowed the target's report, and 2
        // that the spent shot went on to hit the other part.
        EXPECT_EQ(p.target->hits.size(), 1u) << "one shot, one hit on the target";
    }
}

struct TunnelCase {
    BodyType wall;
    CollisionDetection detection;
    bool stopped;
};

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, FastSmallBodyAndThinWall) {
    const TunnelCase& tc = GetParam();
    ObjRef wall = object("wall", {0, 0});
    box(wall, {0.05f, 4});
    Rigidbody2D* wallBody = body(wall, tc.wall);
    wallBody->gravityScale = 0;
    // The great mass and the frozen axes keep even a dynamic wall in place, so that its body type
    // is what differs between the cases and not whether it gives way.
    wallBody->mass = 1000;
    wallBody->constraints = Constraints::FreezeAll;
    ObjRef shot = object("shot", {-1, 0});
    circle(shot, 0.05f);
    Rigidbody2D* rb = body(shot);
    rb->gravityScale = 0;
    rb->collisionDetection = tc.detection;
    // The shot would pass from x = -0.2 to 0.2. It overlaps the wall only within 0.075 of the
    // centre (half the wall plus the radius), so neither position touches it, and stopping it
    // takes a sweep along the path.
    rb->setVelocity({400, 0});  // 0.4 per step: jumps the wall between two steps
    ContactLog* shotLog = log(shot);

    frames(1);

    // Unstopped, the shot is several units past the wall after a frame of 16 steps, so the sign of
    // x is enough to tell which side it ended on.
    EXPECT_EQ(shot->position().x < 0, tc.stopped) << shot->position().x;
    EXPECT_EQ(shotLog->hits.size(), tc.stopped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Continuous, TunnelTest,
    ::testing::Values(TunnelCase{BodyType::Dynamic, CollisionDetection::Continuous, true},
                      TunnelCase{BodyType::Static, CollisionDetection::Continuous, true},
                      TunnelCase{BodyType::Static, CollisionDetection::Discrete, true},
                      // Moving-vs-moving is swept only for continuous bodies.
                      TunnelCase{BodyType::Dynamic, CollisionDetection::Discrete, false}));

TEST_F(PhysicsTest, MovePositionReachesTheTargetInOneStep) {
    ObjRef paddle = object("paddle", {0, 0});
    box(paddle, {1, 0.2f});
    Rigidbody2D* rb = body(paddle, BodyType::Kinematic);
    // The paddle needs a body before it can be given a target.
    frames(1);
    rb->movePosition({0.5f, 0.25f});
    rb->moveRotation(30);
    EXPECT_EQ(paddle->position().x, 0.0f);  // not before the step
    // 16 steps of the first frame leave about 0.67 ms over; with this 1 ms more, exactly one step
    // runs.
    scene.tick(0.001);
    EXPECT_FLOAT_EQ(paddle->position().x, 0.5f);
    EXPECT_FLOAT_EQ(paddle->position().y, 0.25f);
    EXPECT_NEAR(paddle->rotation(), 30, 1e-3f);
    // The speed needed to get there must not remain, or the paddle would drift on in the frames
    // that follow.
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    frames(5);
    EXPECT_FLOAT_EQ(paddle->position().x, 0.5f);
}

TEST_F(PhysicsTest, BodyAddedAtRunTimeTakesOverItsColliders) {
    ObjRef crate = object("crate", {0, 2});
    BoxCollider2D* shape = box(crate, {1, 1});
    ObjRef lid = object("lid", {0, 0}, crate);
    lid->setLocalPosition({0, 0.6f, 0});
    BoxCollider2D* lidShape = box(lid, {1, 0.2f});
    frames(2);
    EXPECT_EQ(shape->attachedRigidbody(), nullptr);
    EXPECT_EQ(scene.physics().bodyCount(), 2);  // one static body each
    EXPECT_EQ(crate->position().y, 2.0f);

    Rigidbody2D* rb = body(crate);
    frames(30);
    EXPECT_EQ(shape->attachedRigidbody(), rb);
    EXPECT_EQ(lidShape->attachedRigidbody(), rb);
    // The two static bodies are gone, and both colliders now belong to the crate's body.
    EXPECT_EQ(scene.physics().bodyCount(), 1);
    // Half a second of free fall is about 1.2, which takes the crate from 2 to below 0.8.
    EXPECT_LT(crate->position().y, 1.0f);
    EXPECT_NEAR(lid->position().y, crate->position().y + 0.6f, 1e-4f);
}

TEST_F(PhysicsTest, WriteBackKeepsDepthAndCodeMovesTeleport) {
    ObjRef ball = object("ball", {0, 0});
    ball->setPosition(Vec3{1, 2, 7});
    circle(ball, 0.5f);
    Rigidbody2D* rb = body(ball);
    rb->setAngularVelocity(90);
    frames(6);  // 0.1 s
    // Physics works in x and y; writing the result back must leave the depth as it was.
    EXPECT_EQ(ball->position().z, 7.0f);
    EXPECT_NEAR(ball->position().y, 2 - 0.5f * 9.81f * 0.01f, 0.01f);
    EXPECT_NEAR(ball->rotation(), 9.0f, 0.5f);
    // The damping divides the spin by 1 + 0.001 * 0.05 in each of the 100 steps, which leaves
    // about 89.6 of the 90 degrees a second.
    EXPECT_NEAR(rb->angularVelocity(), 90 * std::pow(1 / (1 + 0.001f * 0.05f), 100), 0.5f);

    ball->setPosition(Vec2{-4, 10});
    ball->setRotation(45);
    // Read after the move and before the step, so the last check compares velocities with one step
    // of gravity between them.
    Vec2 v = rb->velocity();
    scene.tick(0.001);
    EXPECT_NEAR(rb->position().x, -4, 1e-3f);
    EXPECT_NEAR(rb->position().y, 10, 2e-3f);
    // 45 degrees plus one step at about 90 degrees a second, or 0.09.
    EXPECT_NEAR(rb->rotation(), 45.09f, 0.01f);
    EXPECT_NEAR(rb->velocity().y, v.y - 9.81f * 0.001f, 1e-4f);  // teleports keep velocity
}

TEST_F(PhysicsTest, ClonesOfATemplateGetTheirOwnBodies) {
    ground();
    ObjRef tpl = scene.createTemplate("drop");
    circle(tpl, 0.25f);
    Rigidbody2D* tplBody = body(tpl);
    tplBody->mass = 3;
    // Brings the world up to date before counting, so that the later difference comes from the
    // clones alone.
    scene.physics().syncTransforms();
    int before = scene.physics().bodyCount();
    ObjRef a = scene.instantiate(tpl, {-2, 2, 0}, 0);
    ObjRef b = scene.instantiate(tpl, {2, 4, 0}, 0);
    frames(90);
    // The template stays a mere pattern: it has a Rigidbody2D component, yet no body in the
    // physics world.
    EXPECT_FALSE(tplBody->hasBody());
    EXPECT_EQ(scene.physics().bodyCount(), before + 2);
    EXPECT_EQ(a->getComponent<Rigidbody2D>()->mass, 3.0f);
    EXPECT_NEAR(a->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(b->position().y, 0.25f, 0.03f);
    EXPECT_EQ(a->position().x, -2.0f);
    b->destroy();
    // The destroyed clone's body leaves the world at the end of this frame, so the count is taken
    // afterwards.
    frames(1);
    EXPECT_EQ(scene.physics().bodyCount(), before + 1);
}

}  // namespace

// UI colliders live in pixel space: they answer bounds tests and never meet the arena.
TEST_F(PhysicsTest, UiCollidersStayOutOfThePhysicsWorld) {
    ground();
    ObjRef segment = object("segment", {0, 2});
    // This component is what sets the segment apart from an ordinary object with a box: with it,
    // the collider gets no contacts.
    segment->addComponent<RectTransform>();
    BoxCollider2D* seg = box(segment, {4, 1});
    ContactLog* segLog = log(segment);
    ObjRef ball = object("ball", {0, 4});
    body(ball);
    circle(ball, 0.25f);
    frames(90);
    EXPECT_TRUE(segLog->hits.empty());
    EXPECT_LT(ball->position().y, 1.0f);  // fell through the segment onto the ground
    Vec2 at = segment->position().xy();
    // The box still answers point tests around its own position: half its width is 2, so 1.9 is
    // inside and 2.1 outside.
    EXPECT_TRUE(seg->overlapPoint(at + Vec2{1.9f, 0.4f}));
    EXPECT_FALSE(seg->overlapPoint(at + Vec2{2.1f, 0.4f}));
}

// Rays across a row along x: a trigger ring at x = 2, a crate on a body at x = 4, a wall at
// x = 6 and a second wall flush behind it. Casts go out in bundles along one direction, as
// the autopilot's do, so several cases share a direction with different origins.
TEST_F(PhysicsTest, RayCastsFindTheNearestColliderTheyMayHit) {
    ObjRef ring = object("ring", {2, 0});
    circle(ring, 0.5f)->isTrigger = true;
    ObjRef crate = object("crate", {4, 0});
    box(crate, {1, 1});
    body(crate)->gravityScale = 0;
    ObjRef wall = object("wall", {6, 0});
    box(wall, {1, 4});
    // The front wall ends at x = 6.5, exactly where this one begins, so a ray from the left must
    // not report the back one.
    ObjRef back = object("back", {7, 0});
    box(back, {1, 4});
    frames(1);

    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        bool triggers;
        const char* hit;  // nullptr: nothing
        float hitX;
        const char* body;
    };
    const Case cases[] = {
        {"a trigger is passed over", {0, 0}, {1, 0}, 20, false, "crate", 3.5f, "crate"},
        {"or hit when asked for", {0, 0}, {1, 0}, 20, true, "ring", 1.5f, nullptr},
        {"same direction, from further on", {4.8f, 0}, {1, 0}, 20, false, "wall", 5.5f, nullptr},
        {"the front wall, never the one behind",
         {5.2f, 1},
         {1, 0},
         20,
         false,
         "wall",
         5.5f,
         nullptr},
        {"a ray ends at its distance", {0, 0}, {1, 0}, 3, false, nullptr, 0, nullptr},
        {"the direction's length does not matter",
         {0, 0},
         {4, 0},
         3.6f,
         false,
         "crate",
         3.5f,
         "crate"},
        {"above the row, nothing", {0, 3}, {1, 0}, 20, true, nullptr, 0, nullptr},
        {"backwards from the far side", {12, 1}, {-1, 0}, 20, false, "back", 7.5f, nullptr},
        {"no direction, no hit", {0, 0}, {0, 0}, 20, true, nullptr, 0, nullptr},
        {"no distance, no hit", {0, 0}, {1, 0}, 0, true, nullptr, 0, nullptr},
        {"straight up into the wall's lower side", {6, -5}, {0, 1}, 20, false, "wall", 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D hit = scene.physics().raycast(c.origin, c.direction, c.distance, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        // The rays along x are checked by hitX. The upward ray meets the wall's lower side at y =
        // -2, so there the height is checked and hitX is not used.
        if (c.direction.y == 0) {
            EXPECT_NEAR(hit.point.x, c.hitX, 0.02f);
            EXPECT_NEAR(hit.distance, std::fabs(c.hitX - c.origin.x), 0.02f);
        } else {
            EXPECT_NEAR(hit.point.y, -2, 0.02f);
        }
        // The fraction refers to the distance passed in, whatever the length of the direction:
        // with {4, 0} and 3.6, a hit at 3.5 is about 0.97.
        EXPECT_NEAR(hit.fraction * c.distance, hit.distance, 1e-4f);
        if (c.body) {
            ASSERT_NE(hit.rigidbody, nullptr);
            EXPECT_EQ(hit.rigidbody->gameObject().name(), c.body);
        } else {
            // The ring and the walls have colliders but no Rigidbody2D, so the hit must carry no
            // body.
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
    }
}

// A collider moved by code between two casts along the same direction is met where it is now.
TEST_F(PhysicsTest, RayCastsSeeCollidersMovedSinceTheLastCast) {
    ObjRef rig = object("rig", {0, 0});
    ObjRef post = object("post", {3, 0}, rig);
    box(post, {1, 1});
    frames(1);
    // This first cast matters: anything remembered for this direction would be stale after the
    // move below.
    RaycastHit2D first = scene.physics().raycast({0, 0}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_NEAR(first.point.x, 2.5f, 0.02f);

    rig->setPosition(Vec2{2, 0});  // through the parent, with no step in between
    RaycastHit2D second = scene.physics().raycast({0, 0}, {1, 0});
    ASSERT_TRUE(second);
    EXPECT_NEAR(second.point.x, 4.5f, 0.02f);

    rig->setActive(false);
    // Hiding the parent takes the post out of the casts as well, again without a step.
    EXPECT_FALSE(scene.physics().raycast({0, 0}, {1, 0}));
}

// A ray that skips triggers can only hit inside a solid box: the boxes cover every solid shape
// where it stands now (moved by code, falling, or riding a parent), and leave triggers out.
TEST_F(PhysicsTest, SolidBoxesCoverEverythingARayWithoutTriggersCanHit) {
    ground();
    ObjRef faller = object("faller", {0.3f, 4});
    circle(faller, 0.5f);
    body(faller);
    ObjRef rig = object("rig", {0, 0});
    ObjRef post = object("post", {3, 1}, rig);
    box(post, {1, 2});
    ObjRef sensor = object("sensor", {-3, 1});
    box(sensor, {2, 2})->isTrigger = true;
    ObjRef hidden = object("hidden", {1, 2});
    box(hidden, {1, 1});
    body(hidden, BodyType::Kinematic);
    frames(20);
    rig->setPosition(Vec2{-1.5f, 0.5f});  // no step since: the boxes must see it anyway
    hidden->setActive(false);

    std::vector<Physics::SolidBox> boxes;
    scene.physics().solidBoxes(boxes);
    for (const Physics::SolidBox& b : boxes) {
        EXPECT_NE(b.collider->gameObject().name(), "sensor");
        EXPECT_NE(b.collider->gameObject().name(), "hidden");
    }
    int hits = 0;
    for (int i = 0; i < 720; ++i) {
        // Origins cover x from -6 to 6 and y from -1 to 6. As 25 and 29 share no factor, a pair
        // would first repeat after 725 rays, so all 720 start from different points.
        Vec2 from{-6 + 0.5f * float(i % 25), -1 + 0.25f * float(i % 29)};
        // Steps of 37 degrees go through all 360 whole degrees before a direction comes back.
        Vec2 dir = engine::rotate(Vec2{1, 0}, float(i) * 37.0f);
        RaycastHit2D hit = scene.physics().raycast(from, dir, 2.5f, false);
        if (!hit) continue;
        ++hits;
        bool covered = false;
        // The box has to belong to the collider that was hit; lying inside some other object's box
        // does not count. The 1e-4 allows for rounding at the edges.
        for (const Physics::SolidBox& b : boxes)
            covered |= b.collider == hit.collider && hit.point.x >= b.min.x - 1e-4f &&
                       hit.point.x <= b.max.x + 1e-4f && hit.point.y >= b.min.y - 1e-4f &&
                       hit.point.y <= b.max.y + 1e-4f;
        EXPECT_TRUE(covered) << "ray " << i << " hit " << hit.collider->gameObject().name()
                             << " outside its box";
    }
    // Guards against an empty success: if hardly any ray hit something, the loop above would have
    // checked next to nothing.
    EXPECT_GT(hits, 100);
}
