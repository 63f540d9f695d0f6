// The ball: fling strength and limit, slow motion, lives, healing, shield, the death path,
// contacts and bad pointer input, on a started hub with a hand-built ball.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ads/ad_manager.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/enemy_ai.h"
#include "combat/player_control.h"
#include "combat/player_move_controller.h"
#include "combat/protector_manager.h"
#include "combat/time_manager.h"
#include "combat/wow_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/local_notification_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/services/scripted/scripted_haptics.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/store/store.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;
using namespace tumbrix;

// With the fixed step of 0.001, speedOf() gives force × 0.001 / 10, so the full force of 40000
// changes the velocity by 4. Changing the mass or the step shifts the expected speeds in the fling
// and edge tests.
constexpr float kBallMass = 10;
// The screen centre, which the camera maps onto the ball's start point (0, 0, 0).
constexpr Vec2 kCentre{540, 960};

// A scene with one ball and the managers it talks to, driven frame by frame. The constructor only
// prepares store, clock and log; a test that needs the ball calls launch() first. Contacts are
// mostly handed to the ball by touch(), without waiting for physics.
class BallTest : public ::testing::Test {
  protected:
    // The scene keeps pointers to these services and the runner works on the scene. Members are
    // built in this order and destroyed in reverse, so the services have to stay declared above
    // both.
    engine::ScriptedRemoteConfig rc;
    engine::ScriptedAnalytics analytics;
    engine::ScriptedHaptics haptics;
    engine::Store store{":memory:"};
    engine::Scene scene{engine::Services{
        .store = &store, .analytics = &analytics, .remoteConfig = &rc, .haptics = &haptics}};
    engine::HeadlessRunner run{scene};
    GlobalVariables* hub = nullptr;
    PlayerControl* ball = nullptr;
    engine::Rigidbody2D* body = nullptr;
    ObjRef ballObj;
    ObjRef camera;
    ObjRef effect;

    BallTest() {
        // A second launch: the normal start, not the tutorial.
        store.setInt("sessionStart", 1);
        // speedOf() has this step written into it, and the slow motion test expects it to be
        // unchanged while the time scale is 0.05.
        scene.time().setFixedDeltaTime(0.001f);
        // Log lines are captured from here until the destructor, which is what lets the tests
        // search them with sawLine().
        engine::Log::beginCapture();
    }
    ~BallTest() override { engine::Log::endCapture(); }

    void launch() {
        // Everything is created and wired up between beginBuild() and endBuild(). The hub's global
        // instance is checked and its saved data initialised only after that, when the references
        // are in place.
        scene.beginBuild();
        // Near plane at z = 0, so a press lands exactly on the plane of the ball.
        camera = scene.createObject("Main Camera");
        camera->setPosition(Vec3{0, 0, -0.3f});
        camera->addComponent<engine::Camera>();

        // The hub's own start sequence builds a whole level; here it stays off and the ball
        // gets just the managers its contacts and death reach.
        ObjRef hubObj = scene.createObject("hub");
        hub = hubObj->addComponent<GlobalVariables>();
        hub->setEnabled(false);
        hub->permData = hubObj->addComponent<PermData>();
        hub->remoteDataManager = hubObj->addComponent<RemoteDataManager>();
        hub->remoteConfigManager = hubObj->addComponent<RemoteConfigManager>();
        LevelGenerator* generator = hub->levelGenerator = hubObj->addComponent<LevelGenerator>();
        hub->gameButtonManager = hubObj->addComponent<GameButtonManager>();
        hub->goldManager = hubObj->addComponent<GoldManager>();
        hub->scoreManager = hubObj->addComponent<ScoreManager>();
        hub->skinManager = hubObj->addComponent<SkinManager>();
        hub->adManager = hubObj->addComponent<AdManager>();
        hub->socialEventsManager = hubObj->addComponent<SocialEventsManager>();
        hub->soundManager = hubObj->addComponent<SoundManager>();
        hub->upgradeManager = hubObj->addComponent<UpgradeManager>();
        hub->rewardButtonManager = hubObj->addComponent<RewardButtonManager>();
        hub->collectableManager = hubObj->addComponent<CollectableManager>();
        hub->agressionManager = hubObj->addComponent<AgressionManager>();
        generator->spawnAreaEnvironment = scene.createObject("spawnAreaEnvironment");
        effect = scene.createTemplate("destroyEffect");

        ObjRef clock = scene.createObject("TimeManager");
        auto* tm = clock->addComponent<TimeManager>();

        ballObj = scene.createObject("player");
        ballObj->setTag("player");
        body = ballObj->addComponent<engine::Rigidbody2D>();
        body->mass = kBallMass;
        body->gravityScale = 0;
        body->angularDrag = 0;
        ballObj->addComponent<engine::CircleCollider2D>()->radius = 0.35f;
        ball = ballObj->addComponent<PlayerControl>();
        ball->timeManager = tm;
        ball->destroyEffect = effect;
        ball->arrow = scene.createObject("arrow", ballObj);
        ball->arrow->setActive(false);
        // Pointers to the three fields, so the loop fills life1 to life3 themselves. All overlays
        // start hidden, as they should be at full life.
        ObjRef* overlays[] = {&ball->life1, &ball->life2, &ball->life3};
        for (int i = 0; i < 3; ++i) {
            *overlays[i] = scene.createObject("life" + std::to_string(i + 1), ballObj);
            (*overlays[i])->addComponent<engine::SpriteRenderer>();
            (*overlays[i])->setActive(false);
        }
        hub->player = ballObj;
        hub->injuryEffect = scene.createTemplate("injuryEffect");
        scene.endBuild();
        ASSERT_EQ(GlobalVariables::instance, hub);
        hub->permData->init();
        run.frames(1);
        ASSERT_EQ(hub->currentState, GlobalVariables::STATE_GAMING);
        // Position and life are set after the first frame, so they replace whatever the
        // components' start code left there. setLifeEffect() then brings the overlays in line with
        // the new life.
        ballObj->setPosition(Vec3{0, 0, 0});
        ball->life = 3;
        ball->setLifeEffect();
        run.frames(1);
    }

    float scale() { return scene.time().timeScale(); }
    // Velocity change from one force applied over one fixed step.
    static float speedOf(float force) { return force * 0.001f / kBallMass; }

    // The name matters: it is what the ball reports as its destroyer. The object has no body or
    // collider, which is enough for touch() but not for a real flight.
    ObjRef bullet(const std::string& name = "b_enemy1") {
        ObjRef b = scene.createObject(name);
        b->setTag("bullet");
        return b;
    }
    // A contact of the ball with `other`, through `collider` when given.
    void touch(ObjRef other, engine::Collider2D* collider = nullptr) {
        // Calls the ball's handler directly, so the effect is there as soon as touch() returns and
        // no frame passes in between. The collider stays null for contacts judged by the object's
        // tag alone.
        engine::Collision2D c;
        c.gameObject = other;
        c.collider = collider;
        ball->onCollisionEnter(c);
    }
    // Hits with bullets until the ball is gone; the number of hits it took.
    int hitsToDestroy() {
        // The limit of 100 turns a ball that cannot be destroyed into a result of -1 rather than
        // an endless loop. An inactive ball object is the sign that it is gone.
        for (int hits = 1; hits <= 100; ++hits) {
            touch(bullet());
            if (!ballObj->activeSelf()) return hits;
        }
        return -1;
    }
    bool overlay(int i) const {
        const ObjRef& o = i == 1 ? ball->life1 : i == 2 ? ball->life2 : ball->life3;
        return o->activeSelf();
    }
};

// ---- fling ----

struct StrengthCase {
    // The drag is in screen pixels; the strength is the value expected in the ball's distance
    // field and in the arrow's length.
    float drag;
    float strength;
};

TEST_F(BallTest, StrengthGrowsWithTheDragUpToFullAtOneHundredThirty) {
    launch();
    // Strength rises in a straight line, drag / 130 × 0.4, so 65 pixels give 0.2. Past 130 it
    // stays at 0.4, which the 500 pixel case shows.
    for (StrengthCase c : {StrengthCase{0, 0}, {65, 0.2f}, {130, 0.4f}, {500, 0.4f}}) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        // The previous fling has moved the ball. It has to be back under the screen centre and at
        // rest, or the press point and the measured speed would both be off.
        ballObj->setPosition(Vec3{0, 0, 0});
        body->setVelocity({0, 0});
        run.press(kCentre);
        EXPECT_FLOAT_EQ(scale(), 0.05f);
        EXPECT_TRUE(ball->arrow->activeSelf());
        run.drag(kCentre + Vec2{c.drag, 0});
        EXPECT_NEAR(ball->distance, c.strength, 1e-5);
        EXPECT_NEAR(ball->arrow->localScale().x, c.strength, 1e-5);
        EXPECT_NEAR(ball->angle, 0, 1e-4);
        run.release();
        EXPECT_FLOAT_EQ(scale(), 1);
        EXPECT_FALSE(ball->arrow->activeSelf());
        // The push reaches the velocity in a physics step, so a frame has to run before it can be
        // read.
        run.frames(1);
        // The aim vector is capped at 5: any drag of 5 pixels or more pushes 5 × 20000 × s.
        float force = std::min(c.drag, 5.0f) * 20000 * c.strength;
        // For 65 pixels the force is 5 × 20000 × 0.2 = 20000, a speed of 2. Both 130 and 500
        // pixels give 40000, a speed of 4, and no drag gives no push.
        EXPECT_NEAR(body->velocity().x, speedOf(force), 1e-3);
        EXPECT_NEAR(body->velocity().y, 0, 1e-4);
    }
}

TEST_F(BallTest, ForceNeverExceedsFortyThousandAndKeepsTheAimDirection) {
    launch();
    run.press(kCentre);
    // The drag is 500 pixels long and points along (-0.6, 0.8), which is 126.87 degrees from the x
    // axis. It is far beyond both caps, so only the direction may survive: the speed has to be 4
    // whatever the length.
    run.drag(kCentre + Vec2{-300, 400}, 5);
    EXPECT_NEAR(ball->angle, 126.8699f, 1e-3);
    EXPECT_NEAR(ballObj->rotation(), ball->angle, 1e-3);
    EXPECT_NEAR(ball->arrow->rotation(), ball->angle, 1e-3);
    run.release();
    run.frames(1);
    Vec2 v = body->velocity();
    EXPECT_NEAR(v.length(), speedOf(40000), 1e-3);
    EXPECT_NEAR(v.x / v.length(), -0.6f, 1e-4);
    EXPECT_NEAR(v.y / v.length(), 0.8f, 1e-4);
}

TEST_F(BallTest, AngleIsSignedByWhetherThePointGoesDown) {
    struct Case {
        Vec2 to;
        float degrees;
    };
    // Angles are measured from the positive x axis and turn negative when the second point is
    // lower, so (-1, -1) gives -135 and not 225. Straight left gives +180, and two equal points
    // give 0. Starting from (2, 3) shows that only the difference counts.
    for (Case c : {Case{{1, 0}, 0},
                   {{0, 1}, 90},
                   {{-1, 0}, 180},
                   {{0, -1}, -90},
                   {{-1, -1}, -135},
                   {{0, 0}, 0}}) {
        EXPECT_NEAR(PlayerControl::AngleBetweenTwoPoints({2, 3}, Vec2{2, 3} + c.to), c.degrees,
                    1e-3)
            << c.to.x << "," << c.to.y;
    }
}

TEST_F(BallTest, NotMovableStopsAndShowsTheArrowButNeitherSlowsNorFlings) {
    launch();
    ball->movable = false;
    // The velocity is set twice: the press has to clear this one at once, and the one given just
    // before the release must be gone two frames later with no push in its place.
    body->setVelocity({3, 2});
    run.press(kCentre);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_TRUE(ball->arrow->activeSelf());
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    run.drag(kCentre + Vec2{200, 200}, 3);
    EXPECT_FLOAT_EQ(scale(), 1);
    body->setVelocity({1, 1});
    run.release();
    EXPECT_FALSE(ball->arrow->activeSelf());
    run.frames(2);
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
}

TEST_F(BallTest, NoSlowMotionOnceTheLevelIsOverOrFinished) {
    launch();
    for (int state : {GlobalVariables::STATE_GAME_OVER, GlobalVariables::STATE_LEVEL_FINISHED}) {
        hub->currentState = state;
        run.press(kCentre);
        run.drag(kCentre + Vec2{0, 300}, 3);
        EXPECT_FLOAT_EQ(scale(), 1) << state;
        run.release();
    }
    // The same ball goes back to normal play, which shows that the slow motion was held back by
    // the state and not lost for good.
    hub->currentState = GlobalVariables::STATE_GAMING;
    run.press(kCentre);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime(), 0.001f);
    run.release();
}

TEST_F(BallTest, BadPointerInputNeverThrowsAndLeavesFullSpeed) {
    launch();
    // The inputs are plain function pointers, which lambdas with captures cannot become, so scene
    // and runner are passed in as arguments.
    struct Case {
        const char* name;
        void (*input)(engine::Scene&, engine::HeadlessRunner&);
    };
    const Case cases[] = {
        {"press and release in one frame",
         [](engine::Scene& s, engine::HeadlessRunner& r) {
             // Both events are queued before the frame runs, so the ball gets press and release
             // together and never sees a held pointer.
             s.input().pushPointerDown(kCentre + Vec2{40, 0});
             s.input().pushPointerUp(kCentre + Vec2{40, 0});
             r.frames(1);
         }},
        {"held for a minute",
         [](engine::Scene&, engine::HeadlessRunner& r) {
             r.press(kCentre);
             r.drag(kCentre + Vec2{100, 100}, 10);
             r.seconds(60);
             r.release();
         }},
        {"dragged off the window",
         [](engine::Scene&, engine::HeadlessRunner& r) {
             r.press({1079, 1919});
             r.drag({-50000, 90000}, 4);
             r.drag({1e7f, -1e7f}, 2);
             r.release();
         }},
        {"aimed at NaN and infinity",
         [](engine::Scene& s, engine::HeadlessRunner& r) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             const float inf = std::numeric_limits<float>::infinity();
             r.press(kCentre);
             r.drag({nan, 300}, 2);
             r.drag({-inf, inf}, 2);
             // Even the release point is not a number here, so the last aim before the fling is
             // unusable as well.
             s.input().pushPointerUp({nan, nan});
             r.frames(1);
         }},
        {"released with no press seen",
         [](engine::Scene& s, engine::HeadlessRunner& r) {
             s.input().pushPointerUp({-10, -10});
             r.frames(1);
         }},
    };
    // The same conditions are checked after each input: full speed, hidden arrow, strength within
    // its cap and finite motion. A NaN strength fails too, because a comparison with NaN is false.
    // The three extra frames give a bad push time to reach the body and the position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ballObj->setPosition(Vec3{0, 0, 0});
        EXPECT_NO_THROW(c.input(scene, run));
        EXPECT_FLOAT_EQ(scale(), 1);
        EXPECT_FALSE(ball->arrow->activeSelf());
        EXPECT_LE(ball->distance, 0.4f);
        EXPECT_NO_THROW(run.frames(3));
        EXPECT_FLOAT_EQ(scale(), 1);
        EXPECT_TRUE(std::isfinite(body->velocity().x) && std::isfinite(body->velocity().y));
        EXPECT_TRUE(std::isfinite(ballObj->position().x) && std::isfinite(ballObj->position().y));
    }
    // A tap aims from the press point back to the ball (0.4 units here): next to no push, and
    // none of the earlier aims.
    ballObj->setPosition(Vec3{0, 0, 0});
    scene.input().pushPointerDown(kCentre + Vec2{40, 0});
    scene.input().pushPointerUp(kCentre + Vec2{40, 0});
    run.frames(2);
    // A full fling reaches a speed of 4, so a limit of 0.01 would catch any aim left over from the
    // cases above.
    EXPECT_LT(body->velocity().length(), 0.01f);
}

// ---- screen edges ----

TEST_F(BallTest, BallPastAnEdgeIsPutBackAndKickedInward) {
    launch();
    ball->camBottom = scene.createObject("camBottom");
    ball->camBottom->setPosition(Vec3{0, -8, 10});
    ball->startBottom = scene.createObject("startBottom");
    ball->startBottom->setPosition(Vec3{0, -7.5f, 0});
    ball->camTop = scene.createObject("camTop");
    ball->camTop->setPosition(Vec3{0, 8, 10});
    struct Case {
        float y;
        float after;
        float force;
    };
    // The bottom markers are at -8 and -7.5 and the top one at 8. A ball at -7.7 is still above
    // the lower marker but below the higher one, and it is put back too. In each case it lands at
    // 7 or -7, one unit inside the camera's marker.
    for (Case c : {Case{-9, -7, 12000}, {-7.7f, -7, 12000}, {9, 7, -10000}}) {
        SCOPED_TRACE(c.y);
        ballObj->setPosition(Vec3{1.5f, c.y, 0});
        body->setVelocity({4, -4});
        run.frames(1);
        EXPECT_NEAR(ballObj->position().x, 1.5f, 0.1f) << "x is kept";
        EXPECT_FLOAT_EQ(ballObj->position().y, c.after);
        // The first frame puts the ball back and the second shows the kick. The old velocity of
        // (4, -4) must be gone: 12000 gives an upward speed of 1.2 and -10000 a downward speed of
        // 1, with nothing left sideways.
        run.frames(1);
        EXPECT_NEAR(body->velocity().x, 0, 1e-4);
        EXPECT_NEAR(body->velocity().y, speedOf(c.force), 1e-3);
    }
    // Inside the bounds nothing happens.
    ballObj->setPosition(Vec3{0, 0, 0});
    body->setVelocity({0, 1});
    run.frames(1);
    EXPECT_NEAR(body->velocity().y, 1, 1e-4);
}

// ---- lives ----

TEST_F(BallTest, HitsThatDestroyTheBallFromEachStartingCount) {
    launch();
    // From 3 the ball goes to 1, then 0, and the third hit destroys it. Zero is thus still alive,
    // which is why skipping 2 on the way down does not cost a hit.
    for (int start : {3, 6, 15}) {
        SCOPED_TRACE(start);
        // The round before ended with a hidden ball and a finished game, so both are undone before
        // counting again.
        ballObj->setActive(true);
        hub->currentState = GlobalVariables::STATE_GAMING;
        ball->life = start;
        EXPECT_EQ(hitsToDestroy(), start);
    }
}

TEST_F(BallTest, ThreeDropsStraightToOneAndHealsBackThroughTwo) {
    launch();
    touch(bullet());
    EXPECT_EQ(ball->life, 1);
    // The overlay numbers do not follow the life count: life 2 shows the first overlay, life 1 the
    // second and life 0 the third, while 3 shows none.
    EXPECT_TRUE(overlay(2));
    EXPECT_FALSE(overlay(1));
    EXPECT_FALSE(overlay(3));
    double from = scene.time().time();
    // The limit of 600 frames leaves ample room for the expected 4 seconds, so a ball that does
    // not heal fails here and does not hang the test. The start time is read again before the
    // second step, so each step is measured by itself.
    ASSERT_TRUE(run.until([&] { return ball->life == 2; }, 600));
    EXPECT_NEAR(scene.time().time() - from, 4, 0.1);
    EXPECT_TRUE(overlay(1));
    EXPECT_FALSE(overlay(2));
    from = scene.time().time();
    ASSERT_TRUE(run.until([&] { return ball->life == 3; }, 600));
    EXPECT_NEAR(scene.time().time() - from, 4, 0.1);
    EXPECT_FALSE(overlay(1));
    EXPECT_FALSE(overlay(2));
    EXPECT_FALSE(overlay(3));
    run.seconds(10);
    EXPECT_EQ(ball->life, 3) << "healing stops at 3";
}

TEST_F(BallTest, LastChanceHealsToThreeInThreeStepsOfFourTicks) {
    launch();
    // Two hits take the ball from 3 to 1 and then to 0, its last life. Healing goes up one at a
    // time from there, so it passes through 2 although the hits did not, and needs about 12
    // seconds in total.
    touch(bullet());
    touch(bullet());
    ASSERT_EQ(ball->life, 0);
    EXPECT_TRUE(overlay(3));
    EXPECT_FALSE(overlay(2));
    for (int step = 1; step <= 3; ++step) {
        double from = scene.time().time();
        ASSERT_TRUE(run.until([&] { return ball->life == step; }, 600)) << "step " << step;
        EXPECT_NEAR(scene.time().time() - from, 4, 0.1) << "step " << step;
    }
    EXPECT_FALSE(overlay(1));
    EXPECT_FALSE(overlay(3));
}

TEST_F(BallTest, WoundedBallLeavesAnInjuryEffectEveryHalfSecond) {
    launch();
    ObjRef env = hub->levelGenerator->spawnAreaEnvironment;
    int before = env->childCount();
    touch(bullet());
    // Stops short of 2 seconds, where the next effect would be due. Four effects fit one at once
    // and more at 0.5, 1.0 and 1.5 seconds. The ball is wounded throughout, as the first healing
    // takes 4 seconds.
    run.seconds(1.9);
    int injuries = 0;
    for (int i = 0; i < env->childCount(); ++i)
        if (env->child(i)->name() == "injuryEffect") ++injuries;
    EXPECT_EQ(injuries, 4);
    EXPECT_GT(env->childCount(), before);
}

TEST_F(BallTest, FromLevelTwentyOneATickIsTenSecondsAndAimingStretchesIt) {
    launch();
    hub->level = 21;
    touch(bullet());
    ASSERT_EQ(ball->life, 1);
    // 400 s of aiming at 0.05 is 20 s of game time: two of the four ticks.
    run.press(kCentre);
    run.seconds(400);
    run.release();
    EXPECT_EQ(ball->life, 1);
    // A life takes four ticks of ten seconds, 40 in all. The 20 seconds from aiming and these 19.5
    // make 39.5, just too few; one more second passes the mark. If aiming ran at full speed, the
    // ball would have healed long before the release.
    run.seconds(19.5);
    EXPECT_EQ(ball->life, 1);
    run.seconds(1);
    EXPECT_EQ(ball->life, 2);
}

TEST_F(BallTest, ResetLifeGivesSixOnTheFirstFourLevelsOnlyWithEasyFirst5) {
    launch();
    struct Case {
        int level;
        bool easy;
        int life;
    };
    // Level 4 is the last with six lives and level 5 already gives three, whatever the switch's
    // name suggests. With the switch off, level 4 gives three as well.
    for (Case c : {Case{1, true, 6}, {4, true, 6}, {5, true, 3}, {4, false, 3}}) {
        hub->level = c.level;
        hub->easyFirst5On = c.easy;
        // Life 0 with its overlay showing is the worst state to start from, so resetLife() must
        // both raise the count and hide the overlay.
        ball->life = 0;
        ball->life3->setActive(true);
        ball->resetLife();
        EXPECT_EQ(ball->life, c.life) << c.level << " " << c.easy;
        EXPECT_FALSE(overlay(3));
    }
}

TEST_F(BallTest, ShieldOfTwoAbsorbsTwoBulletsWithoutShakingTheCamera) {
    launch();
    ball->shieldVal = 2;
    // A blocked hit still has to be felt, so one pulse per bullet is expected even though no life
    // is lost and the camera stays still.
    const size_t pulses = haptics.pulses().size();
    const Vec3 still = camera->position();
    for (int i = 0; i < 2; ++i) {
        touch(bullet());
        EXPECT_EQ(camera->position(), still);
        run.frames(3);
        EXPECT_EQ(camera->position(), still);
    }
    EXPECT_EQ(ball->shieldVal, 0);
    EXPECT_EQ(ball->life, 3);
    EXPECT_EQ(haptics.pulses().size(), pulses + 2);
    // The shield is used up by now, so this third bullet takes the ball from 3 to 1. The camera
    // must return to exactly its old position once the shake is over, otherwise it would drift a
    // little with each hit.
    touch(bullet());
    EXPECT_EQ(ball->life, 1);
    EXPECT_NE(camera->position(), still) << "a hit that costs a life shakes";
    run.seconds(0.5);
    EXPECT_EQ(camera->position(), still);
}

TEST_F(BallTest, SpikedHazardHurtsByItsColliderName) {
    launch();
    // The contact's object is the parent, while the collider sits on a child. The name that counts
    // is the child's, and "triangle (3)" shows that it need not match exactly.
    ObjRef spikes = scene.createObject("spikes");
    ObjRef triangle = scene.createObject("triangle (3)", spikes);
    auto* collider = triangle->addComponent<engine::BoxCollider2D>();
    touch(spikes, collider);
    EXPECT_EQ(ball->life, 1);
    // The same object under another name does nothing.
    triangle->setName("square");
    // Life is 1 at this point, so a contact that still hurt would take it to 0.
    touch(spikes, collider);
    EXPECT_EQ(ball->life, 1);
}

TEST_F(BallTest, BulletFlyingIntoTheBallCostsALife) {
    launch();
    ObjRef b = bullet("b_hitterenemy");
    // This contact goes through physics and not through touch(). The surfaces are 3 - 0.35 - 0.1 =
    // 2.55 units apart, which at a speed of 20 takes about 0.13 seconds, well inside the half
    // second that is run. One flight must cost exactly one hit.
    b->setPosition(Vec3{3, 0, 0});
    auto* rb = b->addComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    b->addComponent<engine::CircleCollider2D>()->radius = 0.1f;
    run.frames(1);
    rb->setVelocity({-20, 0});
    run.seconds(0.5);
    EXPECT_EQ(ball->life, 1);
}

// ---- death ----

TEST_F(BallTest, DeathStopsSlowMotionHidesTheBallAndLogsWhoDidIt) {
    launch();
    run.press(kCentre);
    ASSERT_FLOAT_EQ(scale(), 0.05f);
    // At life 0 the next bullet is the fatal one, and it arrives while the pointer is still held
    // and time is slowed.
    ball->life = 0;
    ObjRef env = hub->levelGenerator->spawnAreaEnvironment;
    // The old child count is also the index of the next child, so child(effects) below is the
    // destroy effect the death adds.
    int effects = env->childCount();
    touch(bullet("b_threehead"));
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(ballObj->activeSelf());
    EXPECT_FALSE(ball->arrow->activeSelf());
    EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAME_OVER);
    EXPECT_TRUE(engine::Log::sawLine("Destroyed By: b_threehead"));
    EXPECT_EQ(analytics.count("fail_1_b_threehead"), 1);
    ASSERT_EQ(env->childCount(), effects + 1);
    EXPECT_FLOAT_EQ(env->child(effects)->position().z, -2);
    // The pointer comes up only after the ball is gone. That late release must not disturb the
    // restored time scale.
    run.release();
    run.frames(2);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(BallTest, FailingServicesAreLoggedAndTheDeathStillHappens) {
    launch();
    // Both services fail on every call. Each failure is logged under its own prefix, and the steps
    // after it, hiding the ball and ending the game, must still take place.
    haptics.failure().failAlways("no motor");
    analytics.failure().failAlways("offline");
    ball->life = 0;
    touch(bullet("triangle"));
    EXPECT_TRUE(engine::Log::sawLine("Vibration Err: no motor"));
    EXPECT_TRUE(engine::Log::sawLine("***Level Log Err:offline"));
    EXPECT_TRUE(engine::Log::sawLine("Destroyed By: triangle"));
    EXPECT_FALSE(ballObj->activeSelf());
    EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAME_OVER);
}

TEST_F(BallTest, HidingTheBallEndsItsTimersAndSlowMotion) {
    launch();
    touch(bullet());
    run.press(kCentre);
    // The time scale is checked without running a frame, so hiding the ball has to restore it at
    // once. The 10 seconds that follow are more than the 4 a life needs, so a healing timer still
    // running would show up as life 2.
    ballObj->setActive(false);
    EXPECT_FLOAT_EQ(scale(), 1);
    run.seconds(10);
    ballObj->setActive(true);
    EXPECT_EQ(ball->life, 1) << "no healing while hidden";
}

// ---- other contacts ----

TEST_F(BallTest, OnlyAFastVerticalTouchHitsAnEnemy) {
    launch();
    ObjRef enemy = scene.createObject("enemy1");
    enemy->setTag("enemy");
    auto* ai = enemy->addComponent<EnemyAI>();
    // Three health, so the enemy outlives the two hits that are expected to land.
    ai->health = 3;
    struct Case {
        Vec2 v;
        int damage;
    };
    // The damage figures add up over the rows. Only the vertical speed counts, in either
    // direction: 0.1 is too slow even with 9 sideways, while 0.2 upwards and 3 downwards each add
    // one. The limit lies somewhere between 0.1 and 0.2.
    for (Case c : {Case{{9, 0.1f}, 0}, {{0, -0.1f}, 0}, {{0, 0.2f}, 1}, {{0, -3}, 2}}) {
        body->setVelocity(c.v);
        touch(enemy);
        EXPECT_EQ(ai->damage, c.damage) << c.v.x << "," << c.v.y;
    }
    EXPECT_EQ(ball->life, 3);
}

TEST_F(BallTest, BreakableFallsAwayOnTheFirstHitOnly) {
    launch();
    ObjRef crate = scene.createObject("crate");
    crate->setTag("breakable");
    auto* rb = crate->addComponent<engine::Rigidbody2D>();
    // Not yet falling is what marks the crate as unbroken. The first touch makes it Dynamic with
    // gravity, and the second finds it Dynamic already and leaves it alone, with no further pulse.
    rb->bodyType = engine::BodyType::Kinematic;
    const size_t pulses = haptics.pulses().size();
    touch(crate);
    EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(rb->gravityScale, 1.5f);
    EXPECT_EQ(rb->collisionDetection, engine::CollisionDetection::Continuous);
    EXPECT_EQ(haptics.pulses().size(), pulses + 1);
    touch(crate);
    EXPECT_EQ(haptics.pulses().size(), pulses + 1) << "an already falling breakable is no hit";
    EXPECT_EQ(ball->life, 3);
}

TEST_F(BallTest, EveryFifthBreakableGunStaysAndFallsTheOthersVanish) {
    launch();
    for (int i = 1; i <= 10; ++i) {
        ObjRef gun = scene.createObject("gun" + std::to_string(i));
        gun->setTag("breakablegun");
        auto* collider = gun->addComponent<engine::BoxCollider2D>();
        collider->isTrigger = true;
        // The gun has no body of its own at this point; the ball's trigger handler has to add one,
        // which the lookup below relies on.
        ball->onTriggerEnter(*collider);
        auto* rb = gun->getComponent<engine::Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
        EXPECT_FLOAT_EQ(rb->gravityScale, 1.5f);
        EXPECT_EQ(rb->collisionDetection, engine::CollisionDetection::Continuous);
        // Guns 5 and 10 stay visible and fall, and the other eight are hidden. All ten are given
        // the same falling body first, so only the visibility depends on the count.
        EXPECT_EQ(gun->activeSelf(), i % 5 == 0) << "gun " << i;
    }
    EXPECT_EQ(ball->breakableGunCount, 10);
}

TEST_F(BallTest, BonusLogsItsEventAndAsksForTheVideo) {
    launch();
    ObjRef gift = scene.createObject("bonusItem");
    gift->setTag("bonus");
    touch(gift);
    EXPECT_EQ(analytics.count("bonus_clicked"), 1);
    EXPECT_TRUE(engine::Log::sawLine("-----> BONUS"));
    EXPECT_EQ(ball->life, 3);
}

TEST_F(BallTest, DestroyEffectFollowsTheAggressionSwitch) {
    launch();
    // launch() gave the ball a third template, so each switch has to replace the effect for the
    // comparison to hold.
    ball->destroyEffectNormal = scene.createTemplate("normal");
    ball->destroyEffectAgression = scene.createTemplate("agression");
    ball->setAgressionDestroyEffect();
    EXPECT_EQ(ball->destroyEffect, ball->destroyEffectAgression);
    ball->setNormalDestroyEffect();
    EXPECT_EQ(ball->destroyEffect, ball->destroyEffectNormal);
}

// ---- panels ----

TEST_F(BallTest, PanelFreezesTheBallAndReleasesItOnlyWhenAskedTo) {
    launch();
    for (bool letMove : {true, false}) {
        ball->movable = true;
        // The panel is hidden while the component is added, so it first becomes enabled at
        // setActive(true), by which time letMoveOnDisable is set. Showing the panel freezes the
        // ball, and hiding it lets go only if the flag is true.
        ObjRef panel = scene.createObject("panel");
        panel->setActive(false);
        panel->addComponent<PlayerMoveController>()->letMoveOnDisable = letMove;
        panel->setActive(true);
        EXPECT_FALSE(ball->movable);
        panel->setActive(false);
        EXPECT_EQ(ball->movable, letMove);
    }
}

}  // namespace
