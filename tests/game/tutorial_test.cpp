// The first-launch tutorial: practice flings, the freed ball and the way back to the menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "levels/collectable_manager.h"
#include "platform/headless/headless_runner.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"
#include "support/game_fixture.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using tumbrix::GlobalVariables;
using tumbrix::TutorialManager;

// A null reference counts as not shown, so callers can pass a reference that may be empty without
// testing it first.
bool shown(const ObjRef& o) {
    return o && o->activeInHierarchy();
}

// The tutorial's objects around a plain falling ball; the hub's start sequence stays off.
struct TutorialScene : ::testing::Test {
    // The runner is built from a reference to the scene, so it is created after the scene and
    // released before it.
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;
    // Plain pointers to components added to the hub object. The fixture never frees them, so
    // nothing may use them once TearDown has dropped the scene.
    GlobalVariables* hub = nullptr;
    TutorialManager* tm = nullptr;
    ObjRef ball;

    // Wires the references by hand, lets one frame pass and calls initTutorial last, because the
    // tutorial uses those references. Each test therefore begins with the tutorial already at its
    // first hint.
    void SetUp() override {
        scene = std::make_unique<engine::Scene>();
        // With a step of one millisecond, the 0.25 s and 0.35 s checks around the ball's 0.3 s
        // freeze fall clearly on either side of it.
        scene->time().setFixedDeltaTime(0.001f);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        ObjRef h = scene->createObject("hub");
        hub = h->addComponent<GlobalVariables>();
        hub->setEnabled(false);  // awake makes it the hub; its start sequence stays off
        tm = h->addComponent<TutorialManager>();
        hub->tutorialManager = tm;
        hub->collectableManager = h->addComponent<tumbrix::CollectableManager>();

        ball = scene->createObject("player", {});
        // The ball starts away from both tutorial points, so a move to either one shows. Its z of
        // 0.5 differs from the 7 of both points, which lets the tests prove that only x and y are
        // taken over.
        ball->setPosition(engine::Vec3{3, 10, 0.5f});
        auto* body = ball->addComponent<engine::Rigidbody2D>();
        body->mass = 30;
        ball->addComponent<engine::CircleCollider2D>()->radius = 0.35f;
        ball->addComponent<engine::TrailRenderer>();
        hub->player = ball;

        // What the tutorial or its ending must reveal starts inactive, so a later check that it is
        // shown proves that the code under test switched it on.
        tm->tutorialBlock = hidden("tutorialBlock");
        tm->onTutorialBlockPoint = point("onTutorialBlockPoint", {0, -4, 7});
        tm->onTutorialAfterBlockPoint = point("onTutorialAfterBlockPoint", {1, 2, 7});
        tm->holdAnim = hidden("holdAnim");
        tm->holdText = hidden("holdText");
        tm->aimAnim = hidden("aimAnim");
        tm->aimText = hidden("aimText");
        // The tutorial holds the Text component rather than its object, so the object is made
        // first. Tests get back to it through gameObject().
        ObjRef value = hidden("aimTextVal");
        tm->aimTextVal = value->addComponent<engine::Text>();
        tm->hitTheEnemyText = hidden("hitTheEnemyText");
        tm->enemyArea = hidden("enemyArea");
        hub->startMenu = hidden("startMenu");
        hub->environmentPanel = hidden("environmentPanel");
        // These two start active, the opposite of the objects above, so finding the panel and the
        // overlay's children hidden at the end proves that closing the tutorial hid them.
        hub->tutorialPanel = scene->createObject("tutorialPanel");
        hub->gameui = scene->createObject("gameui");
        // The tests look up both children under gameui by these exact names.
        scene->createObject("progressarea", hub->gameui);
        scene->createObject("boosterprogress", hub->gameui);
        run->frames(1);
        tm->initTutorial();
    }
    // The static instance still points at the destroyed hub once the scene is gone, so it is
    // cleared for the next test.
    void TearDown() override {
        run.reset();
        scene.reset();
        GlobalVariables::instance = nullptr;
    }
    ObjRef hidden(const char* name) {
        ObjRef o = scene->createObject(name);
        o->setActive(false);
        return o;
    }
    ObjRef point(const char* name, engine::Vec3 at) {
        ObjRef o = scene->createObject(name);
        o->setPosition(at);
        return o;
    }
    engine::Rigidbody2D& body() { return *ball->getComponent<engine::Rigidbody2D>(); }
    std::string counter() const { return tm->aimTextVal->text(); }
    // One complete practice throw: press, pull 200 units along y (700 to 500) and release. The
    // release is what lowers the counter.
    void fling() {
        run->press({540, 700});
        run->drag({540, 500}, 5);
        run->release();
    }
};

// The ball must have moved from (3, 10) to the block point's (0, -4) while keeping its own z of
// 0.5 instead of the point's 7.
TEST_F(TutorialScene, StartsWithTheHoldHintAndTheBallInTheBlock) {
    EXPECT_TRUE(tm->initDone);
    EXPECT_TRUE(shown(tm->holdAnim));
    EXPECT_TRUE(shown(tm->holdText));
    EXPECT_TRUE(shown(tm->tutorialBlock));
    EXPECT_TRUE(hub->camlock);
    EXPECT_FLOAT_EQ(ball->position().x, 0);
    EXPECT_FLOAT_EQ(ball->position().y, -4);
    EXPECT_FLOAT_EQ(ball->position().z, 0.5f);
}

// Three flings are allowed and the count drops on release, not on press or drag: 3 while held, 2
// after the first release, 1 after the second. The first press also swaps the hold hint for the
// aim hint.
TEST_F(TutorialScene, CounterShowsFlingsLeftWhileHoldingAndAfterEachRelease) {
    run->press({540, 700});
    EXPECT_EQ(counter(), "3");
    EXPECT_FALSE(shown(tm->holdAnim));
    EXPECT_FALSE(shown(tm->holdText));
    EXPECT_TRUE(shown(tm->aimAnim));
    EXPECT_TRUE(shown(tm->aimText));
    EXPECT_TRUE(shown(tm->aimTextVal.gameObject()));
    run->drag({540, 500}, 5);
    EXPECT_EQ(counter(), "3");
    run->release();
    EXPECT_EQ(counter(), "2");
    fling();
    EXPECT_EQ(counter(), "1");
    EXPECT_FALSE(tm->end);
}

// No further frame is run between the third release and the checks, so the switch to the enemy
// hint may not be put off to a later one.
TEST_F(TutorialScene, ThirdReleaseEndsThePracticeInTheSameFrame) {
    fling();
    fling();
    run->press({540, 700});
    // Set by hand because this plain ball has no PlayerControl. The later check for 1 shows that
    // ending the practice restores normal speed.
    scene->time().setTimeScale(0.05f);  // the ball's slow motion while aiming
    run->release();
    EXPECT_TRUE(tm->end);
    EXPECT_TRUE(shown(tm->hitTheEnemyText));
    EXPECT_TRUE(shown(tm->enemyArea));
    for (const ObjRef& o : {tm->tutorialBlock, tm->holdAnim, tm->holdText, tm->aimAnim, tm->aimText,
                            tm->aimTextVal.gameObject()})
        EXPECT_FALSE(shown(o)) << o->name();
    EXPECT_FLOAT_EQ(scene->time().timeScale(), 1);
    fling();
    EXPECT_EQ(tm->releaseCount, 3);  // no longer counted
}

// The freeze is sampled at 0 s, at 0.25 s while it still holds, and at 0.35 s when the body must
// be dynamic again.
TEST_F(TutorialScene, BallStartsFromTheAfterBlockPointFrozenForThreeTenths) {
    fling();
    fling();
    // Leftover speed, spin and a rotation lock from before the last release. The ending has to
    // clear all three, which the checks below read back one by one.
    body().setVelocity({4, 9});
    body().setAngularVelocity(200);
    body().constraints = engine::Constraints::FreezeRotation;
    fling();
    EXPECT_EQ(body().bodyType, engine::BodyType::Kinematic);
    EXPECT_EQ(body().constraints, engine::Constraints::None);
    run->seconds(0.25);
    EXPECT_FLOAT_EQ(ball->position().x, 1);
    EXPECT_FLOAT_EQ(ball->position().y, 2);
    EXPECT_FLOAT_EQ(ball->position().z, 0.5f);
    EXPECT_EQ(body().velocity(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(body().angularVelocity(), 0);
    EXPECT_EQ(body().bodyType, engine::BodyType::Kinematic);
    run->seconds(0.1);
    EXPECT_EQ(body().bodyType, engine::BodyType::Dynamic);
    run->seconds(0.3);
    EXPECT_LT(ball->position().y, 2);  // free again: it falls
}

// The wait of 1.5 s is longer than the one-second return to the menu, so a sequence started too
// early would have shown itself.
TEST_F(TutorialScene, KillBeforeThePracticeIsOverDoesNotEndIt) {
    fling();
    tm->checkTutorialEnd();
    run->seconds(1.5);
    EXPECT_FALSE(tm->tutorialFinished);
    EXPECT_FALSE(shown(hub->startMenu));
}

// Measured from the first kill: the second comes at 0.5 s, nothing has changed at 0.9 s, and the
// menu is back at 1.05 s.
TEST_F(TutorialScene, FirstKillReturnsToTheMenuOneSecondLaterAndLaterKillsDoNothing) {
    fling();
    fling();
    fling();
    tm->checkTutorialEnd();
    EXPECT_TRUE(tm->tutorialFinished);
    run->seconds(0.5);
    tm->checkTutorialEnd();  // a second kill inside the wait
    run->seconds(0.4);
    EXPECT_FALSE(shown(hub->startMenu));
    EXPECT_TRUE(shown(tm->hitTheEnemyText));
    EXPECT_TRUE(hub->camlock);
    run->seconds(0.15);
    EXPECT_TRUE(shown(hub->startMenu));
    EXPECT_TRUE(shown(hub->environmentPanel));
    EXPECT_FALSE(shown(hub->tutorialPanel));
    EXPECT_FALSE(shown(ball));
    EXPECT_FALSE(shown(tm->hitTheEnemyText));
    EXPECT_FALSE(shown(tm->tutorialBlock));
    EXPECT_FALSE(hub->camlock);
    EXPECT_FALSE(shown(hub->gameui->find("progressarea")));
    EXPECT_FALSE(shown(hub->gameui->find("boosterprogress")));
    // Had the second kill started a sequence of its own, it would bring the menu back now.
    hub->startMenu->setActive(false);
    // This reaches 1.65 s after the first kill. A sequence begun by the second kill at 0.5 s would
    // have ended at 1.5 s and shown the menu again.
    run->seconds(0.6);
    EXPECT_FALSE(shown(hub->startMenu));
}

// With gameui null there is no overlay to search for children, and the menu must still appear
// after the one-second wait.
TEST_F(TutorialScene, ClosingGoesOnWithoutTheOverlayChildren) {
    hub->gameui = nullptr;
    fling();
    fling();
    fling();
    tm->checkTutorialEnd();
    run->seconds(1.1);
    EXPECT_TRUE(shown(hub->startMenu));
}

// The whole first launch in the game scene: tutorial, three flings, the kill, the menu.
TEST(TutorialFirstLaunch, PracticeThenKillLeadsToTheMenu) {
    GameFixture g;
    g.launch();
    // The launch sequence needs time to reach the tutorial. The assertion on initDone stops the
    // test here if it has not.
    g.run->seconds(5.1);
    TutorialManager& t = *g.hub().tutorialManager;
    ASSERT_TRUE(t.initDone);
    engine::GameObject& ball = *g.hub().player;
    for (int i = 0; i < 3; ++i) {
        g.run->press({540, 700});
        g.run->drag({540, 400}, 5);
        g.run->release();
    }
    EXPECT_TRUE(t.end);
    EXPECT_FALSE(GameFixture::shown(ball.getComponent<tumbrix::PlayerControl>()->arrow));
    EXPECT_FLOAT_EQ(ball.position().x, t.onTutorialAfterBlockPoint->position().x);
    EXPECT_FLOAT_EQ(ball.position().y, t.onTutorialAfterBlockPoint->position().y);
    // The last fling's force does not carry the freed ball away.
    g.run->seconds(0.25);
    // At 0.25 s the ball is still inside its 0.3 s freeze, so its position must equal the
    // after-block point exactly.
    EXPECT_FLOAT_EQ(ball.position().x, t.onTutorialAfterBlockPoint->position().x);
    EXPECT_FLOAT_EQ(ball.position().y, t.onTutorialAfterBlockPoint->position().y);
    t.checkTutorialEnd();
    g.run->seconds(1.05);
    EXPECT_TRUE(GameFixture::shown(g.hub().startMenu));
    EXPECT_FALSE(GameFixture::shown(g.hub().tutorialPanel));
    EXPECT_FALSE(GameFixture::shown(g.hub().player));
}

}  // namespace
