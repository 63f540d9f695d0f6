// Enemies, their bullets and the small arena behaviours, on a hand-built arena: a camera with
// its markers, a hub with the managers a hit reaches, the ball and the spawn parents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/agression_manager.h"
#include "combat/bullet_mover.h"
#include "combat/enemy_ai.h"
#include "combat/particle_destroyer.h"
#include "combat/player_control.h"
#include "combat/target_ai.h"
#include "combat/time_and_destroy.h"
#include "combat/wow_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/score_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_haptics.h"
#include "playfield/area_manager.h"
#include "support/test_hub.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;
using namespace tumbrix;

// Each test gets a freshly built arena, because the test framework creates a new fixture object
// per test. A test adds its enemies, bullets or zones, sets their fields, lets time pass with run,
// and then reads the result from the hub's managers, the scripted haptics and the children of the
// two spawn parents.
class EnemyTest : public ::testing::Test {
  protected:
    engine::ScriptedHaptics haptics;
    // The scene keeps a pointer to haptics and the runner refers to the scene, so the order of
    // these three members matters: each is built before the one that uses it and destroyed after
    // it.
    engine::Scene scene{engine::Services{.haptics = &haptics}};
    engine::HeadlessRunner run{scene};
    ObjRef camera;
    ObjRef ball;
    ObjRef bullets;
    ObjRef environment;
    ObjRef bulletTemplate;
    GlobalVariables* hub = nullptr;
    LevelGenerator* generator = nullptr;
    WowManager* wow = nullptr;

    EnemyTest() {
        // A fine physics step keeps positions close to speed times time: a bullet at 6 units per
        // second moves 0.006 units per step. The distance checks below rely on that.
        scene.time().setFixedDeltaTime(0.001f);
        // Without gravity a body moves only by the velocity that a test or the game code gives it.
        scene.physics().setGravity({0, 0});
        scene.beginBuild();
        camera = scene.createObject("Main Camera");
        camera->setPosition(Vec3{0, 0, -10});
        camera->addComponent<engine::Camera>();
        // Enemies wake below y = 5; bullets go past x = ±6 or y = ±10.
        marker("enemyactivepoint", {0, 5});
        marker("destroypointx1", {-6, 0});
        marker("destroypointx2", {6, 0});
        marker("destroypointy1", {0, -10});
        marker("destroypointy2", {0, 10});

        // The hub's start-up sequence is not part of this arena, and only the managers'
        // operations are under test here, not their own frame hooks.
        testing_support::TestHub h(scene);
        hub = h.hub;
        generator = h.addIdle(&GlobalVariables::levelGenerator);
        h.addIdle(&GlobalVariables::permData)->vibration = 1;  // as a fresh install
        ScoreManager* score = h.addIdle(&GlobalVariables::scoreManager);
        // The four values differ by powers of ten, so a total tells which events made it up: 1020
        // can be read as two boss hits and one boss kill.
        score->enemyHitScore = 1;
        score->enemyKillScore = 100;
        score->bossHitScore = 10;
        score->bossKillScore = 1000;
        h.addIdle(&GlobalVariables::collectableManager);
        h.addIdle(&GlobalVariables::tutorialManager);
        h.addIdle(&GlobalVariables::progressManager);
        h.addIdle(&GlobalVariables::agressionManager);
        h.addIdle(&GlobalVariables::buildingManager);
        wow = h.add(&GlobalVariables::wowManager);
        // The level for tests that don't care about difficulty. The difficulty test sets its own
        // before it creates each enemy.
        hub->level = 10;

        ball = scene.createObject("player");
        ball->setTag("player");
        ball->setPosition(Vec3{0, -4, 0});
        // Only its life counter and destroy effect matter here, not its controls.
        auto* control = ball->addComponent<PlayerControl>();
        control->setEnabled(false);
        control->destroyEffect = scene.createTemplate("destroyEffect");
        hub->player = ball;

        environment = scene.createObject("spawnAreaEnvironment");
        bullets = scene.createObject("spawnAreaBullets");
        // Tests count what was spawned through these two parents: shots land under bullets, while
        // smoke and hit effects land under environment.
        generator->spawnAreaEnvironment = environment;
        generator->spawnAreaBullets = bullets;
        hub->injuryEffect = scene.createTemplate("injuryEffect");
        hub->flagEffect = scene.createTemplate("flagEffect");

        bulletTemplate = scene.createTemplate("bullet");
        bulletTemplate->setTag("bullet");
        bulletTemplate->addComponent<BulletMover>();
        bulletTemplate->addComponent<engine::CircleCollider2D>()->radius = 0.1f;

        // The text sits two levels down, wowAnim then holder then label, and the exclamation test
        // reads it back along the same path with child(0)->child(0).
        ObjRef anim = scene.createTemplate("wowAnim");
        ObjRef holder = scene.createObject("holder", anim);
        scene.createObject("label", holder)->addComponent<engine::WorldText>();
        wow->wowAnim = anim;
        scene.endBuild();
    }

    // Markers are children of the camera, so the limits they set travel with it. The local z of 10
    // cancels the camera's z of -10 and puts them in the plane of the arena, at z = 0.
    void marker(const char* name, Vec2 at) {
        scene.createObject(name, camera)->setLocalPosition(Vec3{at, 10});
    }

    // An enemy with a still template: no drift unless a rule sets a speed.
    EnemyAI* enemy(const std::string& name, const std::string& tag, Vec2 at) {
        // The difficulty rules run on the enemy's first frame, not here. A test can therefore
        // still set speed, health and interval on the returned component, and those values count
        // as the enemy's template until the first run call.
        ObjRef e = scene.createObject(name);
        e->setTag(tag);
        e->setPosition(Vec3{at, 0});
        e->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
        e->addComponent<engine::CircleCollider2D>()->radius = 0.5f;
        auto* ai = e->addComponent<EnemyAI>();
        ai->moveSpeed = 0;
        ai->bullet = bulletTemplate;
        return ai;
    }

    // A gun on the enemy: barrel at the mount, muzzle `reach` ahead of it along local x.
    ObjRef gun(EnemyAI* ai, int index, float mountRotation) {
        // Index runs from 1 to 4 and picks the matching pair of barrel and muzzle fields. This
        // only fills the references; the test also sets namluCount to the number of guns. Turning
        // the mount turns the shot, because the muzzle lies on the mount's local x axis.
        ObjRef mount = scene.createObject("gun" + std::to_string(index), ai->obj());
        mount->setLocalRotation(mountRotation);
        ObjRef barrel = scene.createObject("namlu", mount);
        ObjRef muzzle = scene.createObject("firePoint", mount);
        muzzle->setLocalPosition(Vec3{0.8f, 0, 0});
        ObjRef* barrels[] = {&ai->namlu, &ai->namlu2, &ai->namlu3, &ai->namlu4};
        ObjRef* muzzles[] = {&ai->firePoint, &ai->firePoint2, &ai->firePoint3, &ai->firePoint4};
        *barrels[index - 1] = barrel;
        *muzzles[index - 1] = muzzle;
        return mount;
    }

    // Puts a bullet in flight without an enemy. The direction is a unit vector in these tests, so
    // speed is plainly units per second.
    ObjRef shot(Vec2 at, Vec2 direction, float speed) {
        ObjRef b = scene.instantiate(bulletTemplate, Vec3{at, 0}, 0, bullets);
        auto* mover = b->getComponent<BulletMover>();
        mover->direction = Vec3{direction, 0};
        mover->speed = speed;
        return b;
    }

    // Counts only objects at the top of the scene, which is where the exclamations and flag
    // effects appear. Effects under a spawn parent are counted with childCount instead.
    int rootsNamed(const std::string& name) const {
        return int(std::count_if(scene.roots().begin(), scene.roots().end(),
                                 [&](engine::GameObject* g) { return g->name() == name; }));
    }

    int lives() const { return ball->getComponent<PlayerControl>()->life; }
    int score() const { return hub->permData->score; }
};

// ---- difficulty ----

struct DifficultyCase {
    // Each row gives the level, the two switches and the enemy's name, tag and firing interval,
    // followed by the values that must stand on the enemy and the ball after its first frame.
    const char* what;
    int level;
    bool easypack;
    bool nohard;
    const char* name;
    const char* tag;
    float interval;  // template value of startTimeBtwShots
    // Expected after start.
    float rotSpeed;
    float moveSpeed;
    float startTimeBtwShots;
    float bulletSpeed;
    int health;
    int life;
};

// Several rules can write the same field, so the table checks what is left after all of them. At
// level 25, enemy1 drops from an interval of 1.0 to 0.55 and keeps bullet speed 8. With nohard set
// it keeps 1.0 and its bullet speed is halved to 4, while a template of 0.3 is slowed to 0.55.
TEST_F(EnemyTest, LevelBaseEasyPackAndLateLevelRules) {
    // Template: rotSpeed 2, moveSpeed 5, bulletSpeed 8, health 5.
    const DifficultyCase cases[] = {
        {"early levels are slow", 3, false, false, "enemy1", "enemy", 1.0f, 2, 0.2f, 2.0f, 2.0f, 5,
         15},
        {"late enemy1 fires fast", 25, false, false, "enemy1", "enemy", 1.0f, 2, 5, 0.55f, 8, 5, 6},
        {"softened keeps a slow template", 25, false, true, "enemy1", "enemy", 1.0f, 2, 5, 1.0f, 4,
         5, 6},
        {"softened still slows a fast one", 25, false, true, "twogunner", "enemy", 0.3f, 2, 5,
         0.55f, 4, 5, 6},
        {"other kinds keep their rate", 25, false, false, "hitterenemy", "enemy", 1.0f, 2, 5, 1.0f,
         8, 5, 6},
        {"level 50 threehead", 50, false, false, "threehead", "enemy", 1.0f, 2, 5, 0.35f, 6, 5, 6},
        {"level 7 boss ends on the enemy row", 7, true, false, "boss3", "enemyboss", 1.0f, 2, 0.5f,
         1.5f, 2, 5, 6},
        {"level 7 without the pack", 7, false, false, "boss3", "enemyboss", 1.0f, 2, 5, 1.0f, 8, 5,
         6},
        {"level 4 boss health replaced", 4, true, false, "boss3", "enemyboss", 1.0f, 2, 0.2f, 2.0f,
         3, 3, 15},
        {"level 4 hitter", 4, true, false, "hitterenemy", "enemy", 1.0f, 0.5f, 0.2f, 1.2f, 3, 5,
         15},
        {"level 2 boss", 2, true, false, "boss1", "enemyboss", 1.0f, 2, 0.5f, 2.0f, 2, 5, 15},
        {"level 1 enemy", 1, true, false, "enemy1", "enemy", 1.0f, 2, 0.5f, 1.5f, 2, 5, 15},
    };
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(c.what);
        hub->level = c.level;
        hub->easypackV1 = c.easypack;
        hub->nohardafter20on = c.nohard;
        // The ball starts each case with 3 lives, a number no row expects, so the 15 or 6 read
        // afterwards must have been set by the enemy's start.
        ball->getComponent<PlayerControl>()->life = 3;
        // At y = 8 the enemy is above the wake marker at 5, so it stays dormant and the frame
        // below shows the difficulty rules without chasing or firing.
        EnemyAI* ai = enemy(c.name, c.tag, {0, 8});
        ai->rotSpeed = 2;
        ai->moveSpeed = 5;
        ai->startTimeBtwShots = c.interval;
        ai->bulletSpeed = 8;
        ai->health = 5;
        run.frames(1);
        EXPECT_FLOAT_EQ(ai->rotSpeed, c.rotSpeed);
        EXPECT_FLOAT_EQ(ai->moveSpeed, c.moveSpeed);
        EXPECT_FLOAT_EQ(ai->startTimeBtwShots, c.startTimeBtwShots);
        EXPECT_FLOAT_EQ(ai->bulletSpeed, c.bulletSpeed);
        EXPECT_EQ(ai->health, c.health);
        EXPECT_EQ(lives(), c.life);
        // A destroyed object is gone only after a frame, so one more is run before the next case
        // creates its own enemy.
        ai->gameObject().destroy();
        run.frames(1);
    }
}

// ---- waking, chasing, firing ----

TEST_F(EnemyTest, StaysFrozenAndSilentAboveTheMarkerThenChases) {
    EnemyAI* ai = enemy("enemy1", "enemy", {0, 8});
    ai->namluCount = 1;
    gun(ai, 1, 0);
    ai->startTimeBtwShots = 0.2f;
    ai->moveSpeed = 2;
    // The ball is placed within reach on purpose: waking must depend on the marker's height and
    // not on how near the ball is.
    ball->setPosition(Vec3{0.5f, 7, 0});  // right next to it

    run.seconds(1);
    EXPECT_FALSE(ai->active);
    EXPECT_NEAR(ai->gameObject().position().x, 0, 1e-4);
    EXPECT_NEAR(ai->gameObject().position().y, 8, 1e-4);
    EXPECT_EQ(bullets->childCount(), 0);

    // The camera climbs: the marker passes above the enemy and it wakes for good.
    camera->setPosition(Vec3{0, 4, -10});
    ball->setPosition(Vec3{0, 4, 0});
    run.seconds(0.5);
    EXPECT_TRUE(ai->active);
    EXPECT_GT(bullets->childCount(), 0);
    EXPECT_LT(ai->gameObject().position().y, 7.7f) << "drifts towards the ball";
    // This drops the marker to y = -15, far below the enemy. An enemy that compared heights again
    // on each frame would fall asleep here.
    camera->setPosition(Vec3{0, -20, -10});
    run.frames(2);
    EXPECT_TRUE(ai->active) << "never goes dormant again";
}

TEST_F(EnemyTest, EachVolleyFiresEveryBarrelAndAHiddenMountSilencesOnlyItsOwn) {
    EnemyAI* ai = enemy("gunner", "enemy", {0, 0});
    ai->namluCount = 2;
    gun(ai, 1, 0);
    ObjRef mount2 = gun(ai, 2, 180);
    ai->startTimeBtwShots = 1.0f;
    ai->bulletSpeed = 1.5f;

    // Two frames are enough for the first volley, so an awake enemy doesn't wait out its interval
    // before firing for the first time.
    run.frames(2);
    ASSERT_EQ(bullets->childCount(), 2);
    for (engine::GameObject* b : bullets->children()) {
        EXPECT_EQ(b->name(), "b_gunner");
        auto* mover = b->getComponent<BulletMover>();
        EXPECT_FLOAT_EQ(mover->speed, 1.5f);
        Vec2 d = mover->direction.xy();
        EXPECT_NEAR(d.length(), 1, 1e-4);
        EXPECT_NEAR(b->position().z, 0, 1e-6);
    }
    // The two guns point opposite ways.
    Vec2 d0 = bullets->child(0)->getComponent<BulletMover>()->direction.xy();
    Vec2 d1 = bullets->child(1)->getComponent<BulletMover>()->direction.xy();
    // Both directions have length 1, so a dot product of -1 means exactly opposite. Only the angle
    // between the guns is checked, which leaves the enemy free to turn as a whole.
    EXPECT_NEAR(Vec2::dot(d0, d1), -1, 1e-3);

    // The 0.8 seconds stay inside the one-second interval and the next 0.3 pass it, so the count
    // goes from 2 to 4. At speed 1.5 a bullet covers little more than 3 units in the whole test,
    // well inside the limits, so the child count equals the shots fired so far.
    run.seconds(0.8);
    EXPECT_EQ(bullets->childCount(), 2) << "waits the interval before the next volley";
    run.seconds(0.3);
    EXPECT_EQ(bullets->childCount(), 4);

    mount2->setActive(false);
    // The third volley falls into this second. With the second mount hidden it adds one bullet
    // instead of two, which makes 5.
    run.seconds(1.0);
    EXPECT_EQ(bullets->childCount(), 5) << "only the first barrel fires";
}

TEST_F(EnemyTest, DisabledFireOrHiddenBallFiresNothing) {
    EnemyAI* quiet = enemy("quiet", "enemy", {-2, 0});
    quiet->namluCount = 1;
    gun(quiet, 1, 0);
    quiet->disableFire = true;
    run.seconds(0.5);
    EXPECT_EQ(bullets->childCount(), 0);

    quiet->disableFire = false;
    ball->setActive(false);
    run.seconds(0.5);
    EXPECT_EQ(bullets->childCount(), 0);
    ball->setActive(true);
    // With both obstacles removed the same enemy fires within two frames, so the zeros above came
    // from the switch and the hidden ball and not from a gun that was set up wrongly.
    run.frames(2);
    EXPECT_EQ(bullets->childCount(), 1);
}

// ---- hits and kills ----

TEST_F(EnemyTest, BossWithHealthThreeSurvivesTwoHitsAndDiesOnTheThird) {
    EnemyAI* boss = enemy("boss2", "enemyboss", {1, 1});
    boss->health = 3;
    generator->enemyLeft = 5;
    run.frames(1);
    // The resting place is taken before the first hit, because a hit shakes the boss and the test
    // later checks that it returns to this spot.
    const Vec3 home = boss->gameObject().position();

    scene.time().setTimeScale(0.05f);
    // applyHit returns true only for the hit that kills. With health 3 the first two calls return
    // false and the third returns true.
    EXPECT_FALSE(boss->applyHit());
    EXPECT_EQ(score(), 10) << "a boss hit";
    run.frames(1);
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 1) << "the shake breaks the slow motion";
    EXPECT_FALSE(boss->applyHit());
    EXPECT_EQ(boss->damage, 2);
    EXPECT_EQ(score(), 20);
    EXPECT_FLOAT_EQ(generator->enemyLeft, 5);

    // Two smoke loops, each puffing at once and every half second.
    run.seconds(0.6);
    // Each of the two hits started its own loop, and 0.6 seconds covers the puff at once and the
    // one at half a second: 2 times 2 is 4. The next puffs would come at a full second.
    EXPECT_EQ(environment->childCount(), 4);
    EXPECT_NEAR(boss->gameObject().position().x, home.x, 1e-4) << "back in place after shaking";
    EXPECT_NEAR(boss->gameObject().position().y, home.y, 1e-4);

    // The reference is taken while the boss is alive. It reads as null once the object is gone,
    // whereas the plain boss pointer must not be used after that frame.
    ObjRef bossObj = boss->obj();
    EXPECT_TRUE(boss->applyHit());
    EXPECT_EQ(score(), 1020) << "a boss kill";
    EXPECT_FLOAT_EQ(generator->enemyLeft, 4);
    // One pulse per hit, the killing one included.
    EXPECT_EQ(haptics.pulses(), (std::vector<int>{150, 150, 150}));
    run.frames(1);
    EXPECT_EQ(bossObj, nullptr);
    // Counted once the boss is gone. Over the following second a loop that was still running would
    // add two more puffs, so an unchanged count shows that both have stopped.
    const int puffs = environment->childCount();
    run.seconds(1);
    EXPECT_EQ(environment->childCount(), puffs) << "the smoke ends with the boss";
}

TEST_F(EnemyTest, OnlyTheExactBossTagScoresAsABoss) {
    struct Case {
        const char* tag;
        int hit;
        int kill;
    };
    // The last tag contains the word boss but must score like an ordinary enemy, which rules out a
    // match on part of the tag.
    const Case cases[] = {{"enemyboss", 10, 1000}, {"enemy", 1, 100}, {"bossish", 1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The score is kept in the shared hub, so it is cleared for each case to compare with that
        // case's values alone.
        hub->permData->score = 0;
        EnemyAI* ai = enemy("someone", c.tag, {0, 0});
        ai->health = 2;
        run.frames(1);
        EXPECT_FALSE(ai->applyHit());
        EXPECT_EQ(score(), c.hit);
        EXPECT_TRUE(ai->applyHit());
        // The killing hit adds only the kill score: for a boss 10 + 1000 = 1010, not another 10 on
        // top.
        EXPECT_EQ(score(), c.hit + c.kill);
        run.frames(1);
    }
}

TEST_F(EnemyTest, FailedVibrationIsLoggedAndTheHitGoesOn) {
    EnemyAI* ai = enemy("enemy1", "enemy", {0, 0});
    ai->health = 2;
    run.frames(1);
    haptics.failure().failAlways("no motor");
    // Capturing starts right before the hit, so the line found below was written by it and not by
    // the setup.
    engine::Log::beginCapture();
    EXPECT_FALSE(ai->applyHit());
    auto lines = engine::Log::endCapture();
    EXPECT_EQ(ai->damage, 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        // rfind with position 0 matches only at the start of the line, so this tests the prefix
        // and leaves the rest of the message open.
        return l.rfind("Vibration Err: ", 0) == 0;
    }));
}

// The kills here arrive through the physics: a moving body strikes the enemy, in place of the
// direct applyHit calls used above.
class AllyKillTest : public EnemyTest {
  protected:
    // A protector bullet on its way into the enemy.
    void fireAllyBullet(Vec2 from, Vec2 velocity) {
        // The tag is what makes this an ally's shot. The rock in the last of these tests has the
        // same radius, starting point and velocity but no such tag, and does no damage.
        ObjRef b = scene.createObject("allyBullet");
        b->setTag("allybullet");
        b->setPosition(Vec3{from, 0});
        auto* body = b->addComponent<engine::Rigidbody2D>();
        body->gravityScale = 0;
        body->collisionDetection = engine::CollisionDetection::Continuous;
        b->addComponent<engine::CircleCollider2D>()->radius = 0.15f;
        body->setVelocity(velocity);
    }

    // An area with the one child these tests look at: "top" must be switched off once the area's
    // last enemy is dead.
    ObjRef area() {
        ObjRef a = scene.createObject("area-3");
        scene.createObject("top", a);
        a->addComponent<AreaManager>();
        return a;
    }
};

TEST_F(AllyKillTest, LastEnemyKilledByAnAllyBulletOpensTheArea) {
    ObjRef a = area();
    EnemyAI* ai = enemy("enemy1", "enemy", {0, 2});
    // The enemy is registered with its area and the area is made the current one before the shot,
    // because the kill has to find both to open it.
    a->getComponent<AreaManager>()->addEnemy(ai->obj());
    hub->currentArea = a;
    hub->levelUpY = 12;
    generator->enemyLeft = 1;

    engine::Log::beginCapture();
    // The bullet meets the enemy when their centres are 0.5 + 0.15 = 0.65 apart, at y = 1.35. That
    // is 2.35 units from its start, or about 0.12 seconds at speed 20, so half a second leaves
    // ample time.
    fireAllyBullet({0, -1}, {0, 20});
    ObjRef victim = ai->obj();
    run.seconds(0.5);
    auto lines = engine::Log::endCapture();
    EXPECT_EQ(victim, nullptr);
    EXPECT_FLOAT_EQ(generator->enemyLeft, 0);
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
    EXPECT_FALSE(a->find("top")->activeSelf());
    // The gate reaches 5000 by way of the area here, so the line logged by the fallback must be
    // absent. The next test covers the opposite case.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "****LEVELUPY RESET!"), 0);
    // The ball's destroy effect marks the kill where the bullet struck, in front of the arena.
    ASSERT_EQ(environment->childCount(), 1);
    engine::GameObject* fx = environment->children()[0];
    EXPECT_EQ(fx->name(), "destroyEffect");
    EXPECT_FLOAT_EQ(fx->position().z, -2);
    EXPECT_NEAR(fx->position().x, 0, 0.05);
    EXPECT_NEAR(fx->position().y, 1.35, 0.2);
}

TEST_F(AllyKillTest, WithoutACurrentAreaTheGateIsResetAndLogged) {
    EnemyAI* ai = enemy("enemy1", "enemy", {0, 2});
    // The current area is left empty on purpose. The kill must still raise the gate from 12 to
    // 5000, and it must log the reset exactly once.
    hub->levelUpY = 12;
    engine::Log::beginCapture();
    fireAllyBullet({0, -1}, {0, 20});
    ObjRef victim = ai->obj();
    run.seconds(0.5);
    auto lines = engine::Log::endCapture();
    EXPECT_EQ(victim, nullptr);
    EXPECT_FLOAT_EQ(hub->levelUpY, 5000);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "****LEVELUPY RESET!"), 1);
}

TEST_F(AllyKillTest, OtherContactsDoNotHurt) {
    EnemyAI* ai = enemy("enemy1", "enemy", {0, 2});
    ObjRef rock = scene.createObject("rock");
    rock->setPosition(Vec3{0, -1, 0});
    auto* body = rock->addComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    rock->addComponent<engine::CircleCollider2D>()->radius = 0.15f;
    body->setVelocity({0, 20});
    run.seconds(0.5);
    EXPECT_EQ(ai->damage, 0);
}

// ---- bullets ----

TEST_F(EnemyTest, BulletsFlyStraightAndGoPastEveryLimit) {
    // All four shots start on the same spot, so this also shows that bullets leaving together
    // don't end each other.
    const Vec2 directions[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    std::vector<ObjRef> shots;
    for (Vec2 d : directions) shots.push_back(shot({0, 0}, d, 6));
    run.seconds(0.5);
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(shots[i], nullptr);
        Vec2 p = shots[i]->position().xy();
        // The dot product with its own direction gives the distance a bullet has flown along its
        // path: 6 units per second for half a second is 3.
        EXPECT_NEAR(Vec2::dot(p, directions[i]), 3, 0.15);
    }
    run.seconds(0.7);  // 7.2 units: the side limits are behind
    EXPECT_EQ(shots[2], nullptr);
    EXPECT_EQ(shots[3], nullptr);
    EXPECT_NE(shots[0], nullptr);
    // After 1.9 seconds the bullets have covered 11.4 units, past the limits at y = 10 and y =
    // -10, so the upward and downward shots are gone too.
    run.seconds(0.7);
    EXPECT_EQ(shots[0], nullptr);
    EXPECT_EQ(shots[1], nullptr);
}

// The wall carries no tag, so the contact alone has to end the bullet. Unhindered it would have
// flown 6 units in the second, still inside the limit of 10, so nothing else could have removed
// it.
TEST_F(EnemyTest, BulletEndsOnAnyContact) {
    ObjRef wall = scene.createObject("wall");
    wall->setPosition(Vec3{0, 3, 0});
    auto* body = wall->addComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    wall->addComponent<engine::CircleCollider2D>()->radius = 0.5f;
    ObjRef b = shot({0, 0}, {0, 1}, 6);
    run.seconds(1);
    EXPECT_EQ(b, nullptr);
}

TEST_F(EnemyTest, BulletThroughAWowTriggerPopsAnExclamationAndFliesOn) {
    ObjRef around = scene.createObject("wowZone");
    around->setTag("wow");
    around->setPosition(Vec3{0, 3, 0});
    around->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
    auto* trigger = around->addComponent<engine::CircleCollider2D>();
    trigger->radius = 1;
    trigger->isTrigger = true;
    // The wow manager shows nothing in its first two seconds, so without this wait the bullet
    // would cross the zone and no exclamation would appear.
    run.seconds(2.2);  // past the quiet start

    ObjRef b = shot({0, 0}, {0, 1}, 6);
    run.seconds(1);
    ASSERT_NE(b, nullptr) << "a trigger does not stop the bullet";
    // The zone reaches from y = 2 to 4, so a bullet beyond 5 has left it on the far side.
    EXPECT_GT(b->position().y, 5);
    EXPECT_EQ(rootsNamed("wowAnim"), 1);
}

// ---- wow, self-removal, debris, targets ----

TEST_F(EnemyTest, ExclamationsComeAtMostOnceEveryTwoRealSeconds) {
    ObjRef point = scene.createObject("point");
    point->setPosition(Vec3{1, 2, 0});
    struct Step {
        double at;  // seconds since the manager was created
        int shown;  // exclamations so far
    };
    // The first call falls into the quiet start. The one at 2.2 shows an exclamation, the one at
    // 3.2 comes only a second later and is dropped, and the one at 4.7 is 2.5 seconds after the
    // last shown and gets through.
    const Step steps[] = {{1.0, 0}, {2.2, 1}, {3.2, 1}, {4.7, 2}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The table holds times since the start, so only the difference to the previous step is
        // run.
        run.seconds(s.at - now);
        now = s.at;
        wow->applyWow(point);
        EXPECT_EQ(rootsNamed("wowAnim"), s.shown);
    }
    for (engine::GameObject* g : scene.roots()) {
        if (g->name() != "wowAnim") continue;
        EXPECT_EQ(g->position().xy(), (Vec2{1, 2}));
        EXPECT_EQ(g->localScale(), (Vec3{0.5f, 0.5f, 1}));
        const std::string& said = g->child(0)->child(0)->getComponent<engine::WorldText>()->text;
        // The word may be any from the manager's list, so the test checks membership and not a
        // fixed text.
        EXPECT_NE(std::find(WowManager::kWords.begin(), WowManager::kWords.end(), said),
                  WowManager::kWords.end())
            << said;
    }
}

TEST_F(EnemyTest, TimedEffectsGoAfterTheirGameTime) {
    struct Case {
        float destroyTime;
        float timeScale;
        double aliveAt;  // real seconds
        double goneAt;
    };
    // A destroyTime of 0 stands for a default of about three seconds and not for instant removal.
    // In the last row time runs at half speed, so 1.5 game seconds take 3 real ones.
    const Case cases[] = {{0, 1, 2.9, 3.1}, {1.5f, 1, 1.4, 1.6}, {1.5f, 0.5f, 2.9, 3.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyTime);
        scene.time().setTimeScale(c.timeScale);
        ObjRef fx = scene.createObject("fx");
        fx->addComponent<TimeAndDestroy>()->destroyTime = c.destroyTime;
        run.seconds(c.aliveAt);
        EXPECT_NE(fx, nullptr);
        run.seconds(c.goneAt - c.aliveAt);
        EXPECT_EQ(fx, nullptr);
    }
    scene.time().setTimeScale(1);
}

TEST_F(EnemyTest, DestroyerZoneTakesOnlyBuildingDebris) {
    ObjRef zone = scene.createObject("zone");
    zone->setPosition(Vec3{0, -3, 0});
    auto* area = zone->addComponent<engine::CircleCollider2D>();
    area->radius = 1;
    area->isTrigger = true;
    zone->addComponent<ParticleDestroyer>();

    // Both pieces have the same tag, size and speed and differ only in the parent's tag, so that
    // tag has to decide which one is removed. The sideways offset of 0.5 keeps the pieces apart
    // while both still pass through the zone of radius 1.
    auto piece = [&](const char* parentTag, float x) {
        ObjRef holder = scene.createObject("holder");
        holder->setTag(parentTag);
        ObjRef p = scene.createObject("piece", holder);
        p->setTag("breakable");
        p->setPosition(Vec3{x, 0, 0});
        auto* body = p->addComponent<engine::Rigidbody2D>();
        body->gravityScale = 0;
        p->addComponent<engine::CircleCollider2D>()->radius = 0.2f;
        body->setVelocity({0, -10});
        return p;
    };
    ObjRef debris = piece("building2", 0);
    ObjRef stranger = piece("wall", 0.5f);
    // A piece falls at 10 units per second and touches the zone at y = -1.8, after about 0.18
    // seconds. Half a second takes both of them well into it.
    run.seconds(0.5);
    EXPECT_EQ(debris, nullptr);
    EXPECT_NE(stranger, nullptr);
}

TEST_F(EnemyTest, TargetBreaksOnItsFourthBallHit) {
    ObjRef building = scene.createObject("castle");
    building->setPosition(Vec3{0, 3, 0});
    auto* target = building->addComponent<TargetAI>();
    generator->enemyLeft = 1;
    run.frames(1);

    // The contacts are built by hand and passed straight to the handler, so the number of hits is
    // exact and needs no moving bodies.
    engine::Collision2D byBall;
    byBall.gameObject = ball;
    engine::Collision2D byRock;
    byRock.gameObject = scene.createObject("rock");
    // The rock comes first: a damage of exactly 3 after the three ball hits shows that it counted
    // for nothing.
    target->onCollisionEnter(byRock);
    for (int i = 0; i < 3; ++i) target->onCollisionEnter(byBall);
    EXPECT_EQ(target->damage, 3);
    EXPECT_EQ(score(), 300) << "every ball contact scores a kill";
    // Each ball contact leaves one effect under the environment, while the flag effect and the
    // drop in enemyLeft wait for the breaking hit.
    EXPECT_EQ(environment->childCount(), 3);
    EXPECT_FLOAT_EQ(generator->enemyLeft, 1);
    EXPECT_EQ(rootsNamed("flagEffect"), 0);

    target->onCollisionEnter(byBall);
    // The fourth contact scores the same 100 as the others, so breaking the target brings no extra
    // points.
    EXPECT_EQ(score(), 400);
    EXPECT_FLOAT_EQ(generator->enemyLeft, 0);
    EXPECT_EQ(rootsNamed("flagEffect"), 1);
    run.frames(1);
    EXPECT_EQ(building, nullptr);
}

}  // namespace
