// Camera follow and its limits, area gates and the current-area tracking, side walls.

#include <gtest/gtest.h>

#include <string>

#include "combat/agression_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/sound_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "playfield/cam_bottom_control.h"
#include "playfield/cam_mover.h"
#include "playfield/cam_rig.h"
#include "playfield/lock_cam.h"
#include "playfield/parallax.h"
#include "playfield/rotate_manager.h"
#include "playfield/wall_border_manager.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;
using tumbrix::AreaManager;
using tumbrix::CamMover;
using tumbrix::GlobalVariables;

// Small scenes are put together by hand, the ball is moved by setting its position, and the
// camera's and areas' reactions are read back after some frames. The hub holds the state they
// share: levelUpY is the height at which the camera's top edge is held, checkpointY the floor for
// its bottom edge, and currentArea the area whose enemies decide whether the gate opens. Opening
// sets levelUpY to 5000 and hides the area's "top" child. Destroyed objects are swept at the end
// of a frame, so many tests run one frame between a kill and the next check.
constexpr float kHalfHeight = 9.6f;

/// A hub with just the managers these rules reach, a camera with its edge markers, the ball
/// (which carries the current-area tracker) and helpers to build areas.
class PlayField : public ::testing::Test {
  protected:
    // Must stay declared before the runner, which is built from it; members are constructed in
    // this order and destroyed in reverse.
    engine::Scene scene;
    engine::HeadlessRunner run{scene};
    GlobalVariables* hub = nullptr;
    tumbrix::LevelGenerator* generator = nullptr;
    tumbrix::GameButtonManager* buttons = nullptr;
    ObjRef camera, camTop, camBottom, ball;
    CamMover* mover = nullptr;

    void SetUp() override {
        // With frames of a sixtieth of a second, one frame holds about 16 fixed steps. Tests that
        // need to see a single step call fixedUpdate() themselves.
        scene.time().setFixedDeltaTime(0.001f);
        ObjRef hubObject = scene.createObject("GlobalVariables");
        hub = hubObject->addComponent<GlobalVariables>();
        generator = manager<tumbrix::LevelGenerator>(*hubObject);
        buttons = manager<tumbrix::GameButtonManager>(*hubObject);
        hub->levelGenerator = generator;
        hub->gameButtonManager = buttons;
        hub->permData = manager<tumbrix::PermData>(*hubObject);
        hub->upgradeManager = manager<tumbrix::UpgradeManager>(*hubObject);
        hub->agressionManager = manager<tumbrix::AgressionManager>(*hubObject);
        hub->soundManager = manager<tumbrix::SoundManager>(*hubObject);
        // The hub's start sequence needs the whole game scene; its rules work without it.
        hub->setEnabled(false);
        // Both limits lie far outside the heights used here, so neither holds the camera until a
        // test or a trigger moves it.
        hub->levelUpY = 5000;
        hub->checkpointY = -500;
        // Start hints already tucked away, so a checkpoint touches nothing but the floor.
        buttons->inGameboosterButtonhidden = true;
        buttons->fuelGostergeButtonHidden = true;
        hub->permData->savedLevel = 7;

        ball = scene.createObject("player");
        auto* body = ball->addComponent<engine::Rigidbody2D>();
        // Without gravity the ball stays where a test puts it.
        body->gravityScale = 0;
        ball->addComponent<engine::CircleCollider2D>()->radius = 0.35f;
        ball->addComponent<AreaManager>();
    }

    // Adds the component but disables it, so its own updates stay out of the test while its fields
    // and methods can still be used directly.
    template <class T>
    T* manager(engine::GameObject& on) {
        T* m = on.addComponent<T>();
        m->setEnabled(false);
        return m;
    }

    /// The main camera at y = 0 with CamMover and its markers; the bottom marker carries the
    /// checkpoint trigger.
    void buildCamera() {
        camera = scene.createObject("Main Camera");
        camera->setPosition(Vec3{0, 0, -10});
        // The orthographic size is half the view's height, so the view is 19.2 units tall and
        // markers at plus and minus 9.6 sit exactly on its edges. Their local z of 10 cancels the
        // camera's -10 and puts them at world z 0, with the ball.
        camera->addComponent<engine::Camera>()->orthographicSize = kHalfHeight;
        mover = camera->addComponent<CamMover>();
        camTop = scene.createObject("camTop", camera);
        camTop->setLocalPosition(Vec3{0, kHalfHeight, 10});
        camBottom = scene.createObject("camBottom", camera);
        camBottom->setLocalPosition(Vec3{0, -kHalfHeight, 10});
        auto* body = camBottom->addComponent<engine::Rigidbody2D>();
        body->gravityScale = 0;
        auto* edge = camBottom->addComponent<engine::BoxCollider2D>();
        // 10.8 is twice 5.4, the half width of the view on a 1080 wide screen, so the trigger
        // spans the whole bottom edge.
        edge->size = {10.8f, 0.2f};
        edge->isTrigger = true;
        camBottom->addComponent<tumbrix::CamBottomControl>();
        mover->camTop = camTop;
        mover->camBottom = camBottom;
    }

    /// An area named `name` with a "top" child and a trigger "gate" at world y `gateY`.
    ObjRef buildArea(const std::string& name, const std::string& tag, float gateY) {
        ObjRef area = scene.createObject(name);
        area->setTag(tag);
        area->setPosition(Vec3{0, gateY - 5, 0});
        area->addComponent<AreaManager>();
        ObjRef top = scene.createObject("top", area);
        top->setPosition(Vec3{0, gateY + 5, 0});
        ObjRef gate = scene.createObject("gate", area);
        gate->setPosition(Vec3{0, gateY, 0});
        auto* box = gate->addComponent<engine::BoxCollider2D>();
        box->size = {10, 0.5f};
        box->isTrigger = true;
        return area;
    }

    // Registers the enemy in the area's list without making it a child of the area: the list, not
    // the scene tree, decides whether an area is empty.
    ObjRef addEnemy(ObjRef area, const std::string& name = "enemy1") {
        ObjRef e = scene.createObject(name);
        e->setTag("enemy");
        area->getComponent<AreaManager>()->addEnemy(e);
        return e;
    }

    // Reads the object's own flag, not that of its parents; an empty reference counts as hidden.
    static bool shown(const ObjRef& o) { return o && o->activeSelf(); }
    float camY() const { return camera->position().y; }
};

TEST_F(PlayField, CameraHoldsAtTheGateWhileEnemiesAreLeftAndRisesTheStepAfterTheAreaIsEmpty) {
    buildCamera();
    ObjRef area = buildArea("area-2", "Untagged", 20);
    ObjRef enemy = addEnemy(area);
    hub->currentArea = area;
    // The camera's top edge (9.6) is already past the gate.
    hub->levelUpY = 5;
    ball->setPosition(Vec3{0, 30, 0});
    run.frames(2);
    float held = camY();
    EXPECT_GT(held, 0.0f);  // the very first step has no history and may rise
    EXPECT_LT(held, 0.1f);
    EXPECT_TRUE(mover->climbing);
    // Moving the ball much higher must not pull the camera along: the hold depends on the gate and
    // not on the distance to the ball.
    ball->setPosition(Vec3{0, 80, 0});
    run.frames(20);
    EXPECT_FLOAT_EQ(camY(), held);
    EXPECT_FLOAT_EQ(hub->levelUpY, 5);
    EXPECT_TRUE(shown(area->find("top")));

    enemy->destroy();
    run.frames(1);  // swept at the end of this frame
    // The step that finds the area empty opens it and still stays put.
    mover->fixedUpdate();
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
    EXPECT_FALSE(shown(area->find("top")));
    EXPECT_FLOAT_EQ(camY(), held);
    mover->fixedUpdate();
    EXPECT_GT(camY(), held);
    run.frames(30);
    EXPECT_GT(camY(), held + 1);
}

TEST_F(PlayField, CheckpointRaisesTheFloorAndTheCameraNeverShowsBelowIt) {
    buildCamera();
    ObjRef area = buildArea("area-1", "Untagged", 60);
    // Off the ball's line, so only the camera's bottom edge crosses them.
    auto zone = [&](const char* name, float y) {
        ObjRef o = scene.createObject(name, area);
        o->setPosition(Vec3{4, y, 0});
        auto* box = o->addComponent<engine::BoxCollider2D>();
        box->size = {1, 0.5f};
        box->isTrigger = true;
    };
    zone("checkpoint", 3);
    zone("marker", 5);  // crossed later, and no checkpoint

    ball->setPosition(Vec3{0, 40, 0});
    // The bottom edge starts at -9.6, so passing 6 means it has crossed both zones; the limit of
    // 600 frames turns a stuck camera into a failure.
    ASSERT_TRUE(run.until([&] { return camBottom->position().y > 6; }, 600));
    // The floor took the height of "checkpoint" and was not moved on to 5 by "marker", though both
    // are triggers in the same area.
    EXPECT_FLOAT_EQ(hub->checkpointY, 3.0f);

    ball->setPosition(Vec3{0, -60, 0});
    run.seconds(2);
    float floor = camY();
    // The ball far below pulls the camera down until its bottom edge rests within half a unit
    // above the floor.
    EXPECT_GE(camBottom->position().y, 3.0f);
    EXPECT_LT(camBottom->position().y, 3.5f);
    EXPECT_TRUE(mover->falling);
    run.seconds(1);
    // Another second with the ball still at -60 changes nothing, so the camera has settled and
    // does not creep or shake at the floor.
    EXPECT_FLOAT_EQ(camY(), floor);
}

TEST_F(PlayField, CamlockFreezesTheCameraAndItsHistory) {
    buildCamera();
    ball->setPosition(Vec3{0, 30, 0});
    run.frames(3);
    float y = camY();
    float previous = mover->previous;
    // Makes sure the camera was really moving before the lock, or an unchanged height would prove
    // nothing.
    ASSERT_GT(y, 0.5f);
    hub->camlock = true;
    ball->setPosition(Vec3{0, -40, 0});
    run.frames(20);
    EXPECT_EQ(camY(), y);
    // The history has to freeze with the position, so that after the unlock the camera goes on
    // from where it stood.
    EXPECT_EQ(mover->previous, previous);
    hub->camlock = false;
    run.frames(3);
    EXPECT_LT(camY(), y);
}

TEST_F(PlayField, TriggerUnderAFreeAreaChangesNothingUnderAnEnemyAreaMovesTheGate) {
    ObjRef free = buildArea("textarea", "freearea", 10);
    ObjRef fight = buildArea("area-3", "Untagged", 30);
    hub->levelUpY = 100;
    run.frames(1);

    ball->setPosition(Vec3{0, 10, 0});
    run.frames(2);
    // The ball stands on the free area's gate, yet neither the gate height nor the current area
    // changes; the area's tag makes the difference.
    EXPECT_FLOAT_EQ(hub->levelUpY, 100);
    EXPECT_EQ(hub->currentArea, nullptr);

    ball->setPosition(Vec3{0, 30, 0});
    run.frames(2);
    // The gate moves from 100 to 30, the height of the trigger itself, and the trigger's parent
    // becomes the current area.
    EXPECT_FLOAT_EQ(hub->levelUpY, 30);
    EXPECT_EQ(hub->currentArea, fight);
    EXPECT_TRUE(shown(free->find("top")));
}

TEST_F(PlayField, TriggerUnderANonAreaParentMovesTheGateButNotTheCurrentArea) {
    ObjRef area = buildArea("area-1", "Untagged", 10);
    hub->currentArea = area;
    ObjRef holder = scene.createObject("decor");
    ObjRef zone = scene.createObject("zone", holder);
    zone->setPosition(Vec3{0, 40, 0});
    auto* box = zone->addComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    run.frames(1);
    ball->setPosition(Vec3{0, 40, 0});
    run.frames(2);
    // The gate height comes from the trigger alone, while the current area changes just for a
    // parent that is an area. The enemies of "area-1" therefore go on deciding whether the gate at
    // 40 opens.
    EXPECT_FLOAT_EQ(hub->levelUpY, 40);
    EXPECT_EQ(hub->currentArea, area);
}

TEST_F(PlayField, ClearedBossAreaEndsTheLevelOnlyWhenNoBuildingExists) {
    for (bool building : {false, true}) {
        SCOPED_TRACE(building ? "with building" : "without building");
        // The first round leaves the level finished, the end shown and the camera locked, so all
        // of this is reset before the second round.
        hub->currentState = GlobalVariables::STATE_GAMING;
        hub->levelEndShown = false;
        hub->camlock = false;
        hub->levelUpY = 40;
        generator->buildingExists = building;
        ObjRef boss = buildArea("bossarea", "bossarea", 40);
        ObjRef enemy = addEnemy(boss, "boss");
        hub->currentArea = boss;

        // With the boss alive the test must change nothing, whether a building exists or not.
        hub->checkUpperLockForCurrentArea();
        EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAMING);
        EXPECT_FLOAT_EQ(hub->levelUpY, 40);

        enemy->destroy();
        run.frames(1);
        // The capture surrounds just this one call, so a matching line can come from nothing else.
        engine::Log::beginCapture();
        hub->checkUpperLockForCurrentArea();
        auto lines = engine::Log::endCapture();
        bool panelLogged = false;
        for (const auto& l : lines) panelLogged |= l == "********SHOW LEVEL PANEL";
        if (building) {
            EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAMING);
            EXPECT_FALSE(hub->levelEndShown);
            // With a building, the cleared boss area opens like any other and the level goes on.
            EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
            EXPECT_FALSE(shown(boss->find("top")));
            EXPECT_FALSE(panelLogged);
        } else {
            EXPECT_EQ(hub->currentState, GlobalVariables::STATE_LEVEL_FINISHED);
            EXPECT_TRUE(hub->levelEndShown);
            EXPECT_TRUE(hub->camlock);
            // The gate stays at 40 and the top stays visible: ending the level takes the place of
            // opening the area.
            EXPECT_FLOAT_EQ(hub->levelUpY, 40);
            EXPECT_TRUE(shown(boss->find("top")));
            EXPECT_TRUE(panelLogged);
        }
        // Removes this round's area before the next one builds another with the same name.
        boss->destroy();
        run.frames(1);
    }
}

TEST_F(PlayField, KillOfTheLastEnemyOpensTheAreaAtOnceThoughItIsNotSweptYet) {
    // What the ball, an ally bullet or a spear does after a kill: the dead enemy is still in
    // the scene until the end of the frame, so it is named to the area.
    ObjRef area = buildArea("area-4", "Untagged", 25);
    ObjRef first = addEnemy(area, "enemy1");
    ObjRef last = addEnemy(area, "twogunner");
    hub->currentArea = area;
    hub->levelUpY = 25;
    auto* areaManager = area->getComponent<AreaManager>();

    first->destroy();
    // Naming the dead enemy takes it off the list before the count, which leaves 1 and keeps the
    // gate closed.
    areaManager->checkUpperLock(first);
    EXPECT_FLOAT_EQ(hub->levelUpY, 25);  // one left
    EXPECT_EQ(areaManager->enemyCount(), 1);

    last->destroy();
    hub->checkUpperLockForCurrentArea();  // the camera's test still sees it this frame
    EXPECT_FLOAT_EQ(hub->levelUpY, 25);
    EXPECT_TRUE(shown(area->find("top")));
    // The same test opens the area once the last enemy is named, within the frame in which the
    // plain test still found it.
    areaManager->checkUpperLock(last);
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
    EXPECT_FALSE(shown(area->find("top")));
    EXPECT_TRUE(areaManager->enemies.empty());
}

TEST_F(PlayField, RemovingAnEnemyNotInTheListOnlyTests) {
    ObjRef area = buildArea("area-1", "Untagged", 25);
    ObjRef enemy = addEnemy(area);
    // Has the same name as the listed enemy, to show that entries are matched by object and not by
    // name.
    ObjRef stranger = scene.createObject("enemy1");
    hub->currentArea = area;
    hub->levelUpY = 25;
    area->getComponent<AreaManager>()->checkUpperLock(stranger);
    EXPECT_EQ(area->getComponent<AreaManager>()->enemies.size(), 1u);
    EXPECT_FLOAT_EQ(hub->levelUpY, 25);
    enemy->destroy();
    run.frames(1);
    // A swept enemy reads as none: the plain test opens the area.
    hub->checkUpperLockForCurrentArea();
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
}

TEST_F(PlayField, DroppedEnemyListDestroysTheEnemiesAndMakesTheTestFail) {
    ObjRef area = buildArea("area-2", "Untagged", 25);
    ObjRef a = addEnemy(area);
    ObjRef b = addEnemy(area, "hitterenemy");
    hub->currentArea = area;
    hub->levelUpY = 25;
    auto* areaManager = area->getComponent<AreaManager>();
    areaManager->destroyAreaEnemies();
    run.frames(1);
    // A reference to a swept object compares equal to nullptr, so these checks prove that the
    // enemies are gone from the scene and not just from the list.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // A dropped list is not the same as an empty one: an empty list opens the area, while asking a
    // dropped one throws.
    EXPECT_TRUE(areaManager->enemiesDropped());
    EXPECT_THROW(areaManager->enemyLeft(), std::exception);
    EXPECT_THROW(areaManager->checkUpperLock(a), std::exception);
    // The hub swallows the failure; the gate stays where it was.
    hub->checkUpperLockForCurrentArea();
    EXPECT_FLOAT_EQ(hub->levelUpY, 25);
    EXPECT_TRUE(shown(area->find("top")));
}

TEST_F(PlayField, NoCurrentAreaFailsTheTestAndTheHubIgnoresIt) {
    ObjRef area = buildArea("area-1", "Untagged", 25);
    hub->levelUpY = 25;
    // It throws although it is called on a real area with a manager, because the test goes by the
    // hub's current area, which is unset here.
    EXPECT_THROW(area->getComponent<AreaManager>()->checkUpperLock(), std::exception);
    hub->checkUpperLockForCurrentArea();
    EXPECT_FLOAT_EQ(hub->levelUpY, 25);
}

TEST_F(PlayField, RigWithLockCamPinsXAndHoldsAtTheGate) {
    ObjRef cam = scene.createObject("Main Camera");
    cam->setPosition(Vec3{0, 0, -10});
    cam->addComponent<engine::Camera>();
    cam->addComponent<tumbrix::CamRig>();
    auto* lock = cam->addComponent<tumbrix::LockCam>();
    ObjRef top = scene.createObject("camTop", cam);
    top->setLocalPosition(Vec3{0, kHalfHeight, 10});
    ObjRef bottom = scene.createObject("camBottom", cam);
    bottom->setLocalPosition(Vec3{0, -kHalfHeight, 10});
    lock->camTop = top;
    lock->camBottom = bottom;
    ObjRef area = buildArea("area-2", "Untagged", 20);
    ObjRef enemy = addEnemy(area);
    hub->currentArea = area;
    hub->levelUpY = 5;
    ball->setPosition(Vec3{-3, 30, 0});

    run.frames(10);
    float held = cam->position().y;
    EXPECT_LT(held, 0.5f);
    // The ball is at x = -3, but the extension pins the camera's x to m_ZPosition, which despite
    // its name holds an x value; z stays as placed.
    EXPECT_FLOAT_EQ(cam->position().x, lock->m_ZPosition);
    EXPECT_FLOAT_EQ(cam->position().z, -10);

    enemy->destroy();
    run.frames(20);
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
    EXPECT_GT(cam->position().y, held + 1);

    // Without the extension the rig follows freely.
    lock->setEnabled(false);
    // Both limits are set so that they would stop the camera if the extension still applied them:
    // a gate at 5 and a floor at 1000.
    hub->levelUpY = 5;
    hub->checkpointY = 1000;
    ball->setPosition(Vec3{-3, -30, 0});
    run.frames(30);
    EXPECT_LT(cam->position().x, 0.0f);
    EXPECT_LT(cam->position().y, 0.0f);
    // The recorded height must match the camera's even while the extension is disabled, so it is
    // not stale when switched on again.
    EXPECT_FLOAT_EQ(lock->previous, cam->position().y);
}

TEST_F(PlayField, LockCamKeepsTheRigsYWhenAMarkerIsMissing) {
    ObjRef cam = scene.createObject("rig");
    cam->addComponent<tumbrix::CamRig>()->follow = ball;
    auto* lock = cam->addComponent<tumbrix::LockCam>();
    hub->levelUpY = -100;  // would hold at once if the marker were there
    ball->setPosition(Vec3{0, 30, 0});
    run.frames(10);
    EXPECT_GT(cam->position().y, 1.0f);
    // Only the gate hold needs the markers; the pinned x works without them.
    EXPECT_FLOAT_EQ(cam->position().x, lock->m_ZPosition);
}

TEST_F(PlayField, WallsSitJustOutsideTheVisibleEdgeOnEveryScreenWidth) {
    buildCamera();
    ObjRef field = scene.createObject("walls");
    ObjRef left = scene.createObject("leftBorder");
    // The walls get different widths, 1 and 2, so that each has to be placed by its own half
    // width.
    left->addComponent<engine::BoxCollider2D>()->size = {1, 30};
    ObjRef right = scene.createObject("rightBorder");
    right->addComponent<engine::BoxCollider2D>()->size = {2, 30};
    right->setPosition(Vec3{0, 0, 3});
    auto* walls = field->addComponent<tumbrix::WallBorderManager>();
    walls->leftBorder = left;
    walls->rightBorder = right;
    run.frames(1);

    struct Case {
        int width;
        float halfWidth;
    };
    // Half width is 9.6 times the width over the height; these pairs fit a height of 1920, as in
    // 9.6 * 1440 / 1920 = 7.2.
    for (Case c : {Case{1080, 5.4f}, Case{1440, 7.2f}, Case{1920, 9.6f}}) {
        SCOPED_TRACE(c.width);
        scene.screen().width = c.width;
        field->setActive(false);
        field->setActive(true);  // shown again: re-arranged
        EXPECT_NEAR(walls->screenBounds.x, c.halfWidth, 1e-4);
        // Adding half the wall's width gives its inner edge, 0.1 outside the view. At 1080 the
        // left wall's centre is at -5.4 - 0.1 - 0.5 = -6, and the right one's at 5.4 + 0.1 + 1 =
        // 6.5.
        EXPECT_NEAR(left->position().x + 0.5f, -c.halfWidth - 0.1f, 1e-4);
        EXPECT_NEAR(right->position().x - 1.0f, c.halfWidth + 0.1f, 1e-4);
        EXPECT_NEAR(left->position().y, camY(), 1e-4);
        EXPECT_FLOAT_EQ(right->position().z, 3);
    }
}

TEST_F(PlayField, ParallaxLayerMovesByItsFractionOfTheCameraHeight) {
    buildCamera();
    ObjRef layer = scene.createObject("stars");
    layer->setPosition(Vec3{0, 0, 5});
    auto* p = layer->addComponent<tumbrix::Parallax>();
    p->cam = camera;
    p->parallaxEffect = 0.25f;
    ObjRef shifted = scene.createObject("clouds");
    shifted->setPosition(Vec3{2, 0, 5});
    auto* q = shifted->addComponent<tumbrix::Parallax>();
    q->parallaxEffect = 0.5f;  // follows the main camera
    ball->setPosition(Vec3{0, 30, 0});
    run.seconds(1);
    float y = camY();
    // The camera has to have climbed well away from 0, where any fraction would give the same
    // height. At a camera height of 8, the layer with 0.25 stands at 2.
    ASSERT_GT(y, 5.0f);
    EXPECT_NEAR(layer->position().y, 0.25f * y, 1e-3);
    EXPECT_NEAR(shifted->position().y, 2 + 0.5f * y, 1e-3);
    EXPECT_FLOAT_EQ(shifted->position().x, 2);
    EXPECT_FLOAT_EQ(layer->position().z, 5);
}

TEST_F(PlayField, RotateManagerTurnsSixHundredDegreesASecondAtOneHundred) {
    ObjRef deco = scene.createObject("saw");
    deco->addComponent<tumbrix::RotateManager>();
    auto turnedOver = [&](int frames) {
        float start = deco->localRotation();
        run.frames(frames);
        float turned = deco->localRotation() - start;
        // Undoes the wrap at a full turn: from 200, a turn of 300 ends at 140, and 140 - 200 + 360
        // gives 300 again. This works for turns below 360, which is why the runs are kept short.
        return turned < 0 ? turned + 360 : turned;
    };
    EXPECT_NEAR(turnedOver(30), 300, 0.01);  // half a second
    scene.time().setTimeScale(0.05f);
    // 60 frames are one second of real time, so 600 * 0.05 gives 30 degrees.
    EXPECT_NEAR(turnedOver(60), 30, 0.01);  // game time, so slow motion slows it
}

}  // namespace
