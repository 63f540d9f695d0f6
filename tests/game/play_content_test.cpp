// The play field of the game scene: enemy and boss templates, the area stack a level builds,
// how far a fling carries the ball, the camera rig holding an area, a level left running,
// and level rebuilds that leave nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "combat/bullet_mover.h"
#include "combat/enemy_ai.h"
#include "combat/player_control.h"
#include "combat/time_and_destroy.h"
#include "combat/wow_manager.h"
#include "content/area_dressing.h"
#include "economy/score_manager.h"
#include "levels/level_generator.h"
#include "platform/input/camera.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "playfield/area_manager.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;
using tumbrix::EnemyAI;

// World units. Positions are area centres, so an area reaches 9.6 above and below its position,
// and the arena runs from -5.4 to 5.4 across.
constexpr float kAreaHeight = 19.2f;
constexpr float kHalfWidth = 5.4f;

// A second launch (no tutorial) at `level`, past the start-up wait, with the level started.
void startLevel(GameFixture& g, int level) {
    // Both keys must be in the store before launch, since the record reads them while the game
    // starts up.
    g.store.setInt("sessionStart", 3);
    g.store.setInt("savedLevel", level);
    g.launch();
    g.run->seconds(5);
    g.buttons().startButton();
    g.run->frames(2);
}

// Looks the ball up through the hub on each call, so a test that starts another level doesn't hold
// on to an old reference.
engine::GameObject& ball(GameFixture& g) {
    return *g.hub().player;
}

// Presses on the ball, drags by `pixels` and lets go.
void fling(GameFixture& g, Vec2 pixels) {
    engine::Camera* cam = g.scene->mainCamera();
    // Converts the ball's position at the moment of the press, so a ball in flight is caught where
    // it is now. The drag is in screen pixels with y upward: {0, 130} sends the ball up.
    Vec3 s = cam->worldToScreenPoint(ball(g).position());
    g.run->press({s.x, s.y});
    g.run->drag({s.x + pixels.x, s.y + pixels.y}, 5);
    g.run->release();
}

void flingUp(GameFixture& g, float pixels) {
    fling(g, {0, pixels});
}

// Waits for the top of the flight.
void untilApex(GameFixture& g) {
    auto* body = ball(g).getComponent<engine::Rigidbody2D>();
    // A ball at rest already has a vertical speed of 0, so without these frames the wait could end
    // before the fling has taken effect.
    g.run->frames(2);
    g.run->until([&] { return body->velocity().y <= 0; }, 60 * 4);
}

// World bounds of every collider under `o`.
std::vector<engine::Bounds> colliderBounds(const engine::GameObject& o) {
    std::vector<engine::Bounds> out;
    for (auto* c : o.getComponentsInChildren<engine::Collider2D>(true)) out.push_back(c->bounds());
    return out;
}

// Distance from the object's position to the farthest right or upper edge of its colliders. An
// enemy at (2, 3) whose bounds end at (2.8, 3.6) gives 0.8. Left and lower edges don't count, so a
// lopsided shape can be larger than this says; without colliders the result is 0.
float radiusOf(const engine::GameObject& enemy) {
    float r = 0;
    for (const engine::Bounds& b : colliderBounds(enemy)) {
        Vec2 far = b.max() - enemy.position().xy();
        r = std::max({r, far.x, far.y});
    }
    return r;
}

// Launches past the tutorial but starts no level, so the tests look at the templates themselves
// and not at copies placed in areas.
struct Templates : ::testing::Test {
    GameFixture g;
    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.launch();
    }
    std::vector<ObjRef> named() {
        auto& lg = g.generator();
        return {lg.enemy1,      lg.enemyThreehead, lg.enemyTwoGunner,
                lg.enemyHitter, lg.enemyHitterTwo, lg.enemyHitterThree};
    }
    // Six named kinds first, then the enemy pool, then the bosses. The pairs in doublebosses are
    // left out because their members must come from the boss pool, and would otherwise appear
    // twice.
    std::vector<ObjRef> everyKind() {
        std::vector<ObjRef> all = named();
        for (const ObjRef& e : g.generator().enemies) all.push_back(e);
        for (const ObjRef& b : g.generator().bosses) all.push_back(b);
        return all;
    }
};

TEST_F(Templates, PoolsHaveTheSizesTheLevelBuildersReach) {
    auto& lg = g.generator();
    EXPECT_GE(lg.enemies.size(), 32u);
    EXPECT_GE(lg.bosses.size(), 25u);
    EXPECT_GE(lg.doublebosses.size(), 4u);
    // Compares by object and not by name: a pair has to use the very templates in the boss pool,
    // and two different ones.
    std::set<engine::GameObject*> bosses;
    for (const ObjRef& b : lg.bosses) bosses.insert(b.get());
    for (const auto& pair : lg.doublebosses) {
        EXPECT_TRUE(bosses.count(pair.boss1.get())) << "pair boss outside the boss pool";
        EXPECT_TRUE(bosses.count(pair.boss2.get())) << "pair boss outside the boss pool";
        EXPECT_NE(pair.boss1, pair.boss2);
    }
    for (ObjRef t : {lg.freearea, lg.enemyarea, lg.bossarea, lg.freeareaText, lg.buildingarea})
        EXPECT_TRUE(t) << "area template";
}

TEST_F(Templates, EveryKindCarriesWhatItsEnemyAiNeeds) {
    std::set<engine::GameObject*> seen;
    for (const ObjRef& kind : everyKind()) {
        ASSERT_TRUE(kind);
        SCOPED_TRACE(kind->name());
        // The insert fails for an object already seen, so no template may stand in two pool slots
        // or be both a named kind and a pool entry.
        EXPECT_TRUE(seen.insert(kind.get()).second) << "a template used twice";
        bool boss = std::any_of(g.generator().bosses.begin(), g.generator().bosses.end(),
                                [&](const ObjRef& b) { return b == kind; });
        EXPECT_EQ(kind->tag(), boss ? "enemyboss" : "enemy");
        auto* ai = kind->getComponent<EnemyAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_GE(ai->health, 1);
        EXPECT_GT(ai->startTimeBtwShots, 0);
        EXPECT_GT(ai->bulletSpeed, 0);
        // These bounds are asserted because namluCount indexes the four-element arrays below; a
        // value of 5 would read past their end.
        ASSERT_GE(ai->namluCount, 1);
        ASSERT_LE(ai->namluCount, 4);
        // Same order in both arrays, so index i pairs a barrel with its own muzzle.
        const ObjRef barrels[] = {ai->namlu, ai->namlu2, ai->namlu3, ai->namlu4};
        const ObjRef muzzles[] = {ai->firePoint, ai->firePoint2, ai->firePoint3, ai->firePoint4};
        for (int i = 0; i < ai->namluCount; ++i) {
            ASSERT_TRUE(barrels[i]) << "barrel " << i + 1;
            ASSERT_TRUE(muzzles[i]) << "muzzle " << i + 1;
            EXPECT_TRUE(barrels[i]->isChildOf(kind.get()));
            // The muzzle hangs under its barrel and the barrel under the enemy, so turning a
            // barrel carries its muzzle along.
            EXPECT_TRUE(muzzles[i]->isChildOf(barrels[i].get()));
            // A bullet must leave the body before it can touch anything.
            Vec2 muzzle = muzzles[i]->position().xy() - kind->position().xy();
            // With a body radius of 1 the muzzle must be more than 0.9 from the centre. The small
            // allowance is there because radiusOf measures to the edges of bounding boxes.
            EXPECT_GT(muzzle.length(), radiusOf(*kind) * 0.9f) << "muzzle inside the body";
        }
        ASSERT_TRUE(ai->bullet);
        EXPECT_EQ(ai->bullet->tag(), "bullet");
        EXPECT_NE(ai->bullet->getComponent<tumbrix::BulletMover>(), nullptr);
        auto* body = kind->getComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // Dynamic without gravity: the enemy can be pushed around by the physics but doesn't fall
        // out of its place.
        EXPECT_EQ(body->bodyType, engine::BodyType::Dynamic);
        EXPECT_EQ(body->gravityScale, 0);
        EXPECT_FALSE(colliderBounds(*kind).empty());
    }
}

TEST_F(Templates, NamesSelectTheDifficultyRulesOnlyWhereMeant) {
    auto& lg = g.generator();
    EXPECT_NE(lg.enemy1->name().find("enemy1"), std::string::npos);
    EXPECT_NE(lg.enemyThreehead->name().find("threehead"), std::string::npos);
    EXPECT_NE(lg.enemyTwoGunner->name().find("twogunner"), std::string::npos);
    for (ObjRef h : {lg.enemyHitter, lg.enemyHitterTwo, lg.enemyHitterThree})
        EXPECT_NE(h->name().find("hitterenemy"), std::string::npos) << h->name();
    // The pools must not contain any of the four name parts, even inside a longer word, because
    // the match is by substring. A new template called "enemy10", for example, would fail here for
    // containing "enemy1".
    std::vector<ObjRef> rest = lg.enemies;
    rest.insert(rest.end(), lg.bosses.begin(), lg.bosses.end());
    for (const ObjRef& e : rest)
        for (const char* rule : {"enemy1", "threehead", "twogunner", "hitterenemy"})
            EXPECT_EQ(e->name().find(rule), std::string::npos) << e->name() << " has " << rule;
}

TEST_F(Templates, KindsLookDifferentAndBossesAreBiggerAndTougher) {
    using Look = std::tuple<int, int, int, int>;
    // Holds both ends of the gradient, so two kinds may share one colour as long as the other end
    // differs.
    std::set<std::tuple<float, float, float, float, float, float>> gradients;
    std::map<Look, std::string> shapes;
    for (const ObjRef& kind : everyKind()) {
        auto* shell = kind->find("body")->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(shell, nullptr) << kind->name();
        engine::Color a = shell->bottomColor(), b = shell->topColor();
        EXPECT_TRUE(gradients.insert({a.r, a.g, a.b, b.r, b.g, b.b}).second)
            << kind->name() << " has another kind's colours";
        int barrels = kind->getComponent<EnemyAI>()->namluCount;
        // Packs the outline into whole numbers: 5 sides and 3 points become 503, which stays
        // unambiguous while there are fewer than 100 points. The radius is rounded to steps of
        // 0.05, so 0.80 and 0.82 both give 16 and count as the same size, while 0.84 gives 17.
        Look look{int(shell->shape), shell->sides * 100 + shell->points, barrels,
                  int(std::lround(radiusOf(*kind) * 20))};
        auto [it, fresh] = shapes.emplace(look, kind->name());
        EXPECT_TRUE(fresh) << kind->name() << " has the shape of " << it->second;
    }
    // Bosses share areas with the named kinds and the first 25 of the pool.
    float biggestEnemy = 0;
    int toughestEnemy = 0;
    std::vector<ObjRef> small = named();
    // Needs at least 25 entries in the pool, or the end iterator runs past it; the pool size test
    // asks for 32.
    small.insert(small.end(), g.generator().enemies.begin(), g.generator().enemies.begin() + 25);
    for (const ObjRef& e : small) {
        biggestEnemy = std::max(biggestEnemy, radiusOf(*e));
        toughestEnemy = std::max(toughestEnemy, e->getComponent<EnemyAI>()->health);
    }
    for (const ObjRef& b : g.generator().bosses) {
        // Size must be strictly above the biggest of the small kinds, while health may equal the
        // toughest one's.
        EXPECT_GT(radiusOf(*b), biggestEnemy) << b->name();
        EXPECT_GE(b->getComponent<EnemyAI>()->health, toughestEnemy) << b->name();
    }
}

TEST_F(Templates, EffectsRemoveThemselvesAndTextsHaveTheirLabels) {
    auto& hub = g.hub();
    auto* control = hub.player->getComponent<tumbrix::PlayerControl>();
    ASSERT_NE(control, nullptr);
    for (ObjRef fx : {control->destroyEffectNormal, control->destroyEffectAgression,
                      hub.injuryEffect, hub.flagEffect}) {
        ASSERT_TRUE(fx);
        EXPECT_NE(fx->getComponent<tumbrix::TimeAndDestroy>(), nullptr) << fx->name();
        EXPECT_NE(fx->getComponentInChildren<engine::ParticleBurst>(), nullptr) << fx->name();
    }
    // The ball starts with the normal effect selected, and the aggression effect must be a
    // separate object for a switch between them to show.
    EXPECT_EQ(control->destroyEffect, control->destroyEffectNormal);
    EXPECT_NE(control->destroyEffectNormal, control->destroyEffectAgression);
    auto& score = *hub.scoreManager;
    EXPECT_GT(score.enemyKillScore, score.enemyHitScore);
    EXPECT_GT(score.bossKillScore, score.bossHitScore);
    for (ObjRef text : {score.scoreAnim, hub.wowManager->wowAnim}) {
        ASSERT_TRUE(text);
        // The label sits two levels down, so anything that rearranges these prefabs has to keep
        // that path.
        EXPECT_NE(text->child(0)->child(0)->getComponent<engine::WorldText>(), nullptr)
            << text->name();
    }
    EXPECT_TRUE(hub.goldPrefab);
}

TEST_F(Templates, EnemyAreasCarryHazardsBreakablesAndGuns) {
    auto* dressing = g.generator().enemyarea->getComponent<tumbrix::content::AreaDressing>();
    ASSERT_NE(dressing, nullptr);
    int spikes = 0, breakables = 0, guns = 0;
    // Both lists are joined so that the checks cover the layouts of early and later levels alike.
    std::vector<ObjRef> layouts = dressing->layouts;
    layouts.insert(layouts.end(), dressing->laterLayouts.begin(), dressing->laterLayouts.end());
    // An empty reference in the list is a valid entry that stands for an area without dressing,
    // which is why the loop below skips it instead of failing.
    EXPECT_TRUE(std::count(layouts.begin(), layouts.end(), ObjRef{}) > 0) << "no bare area";
    for (const ObjRef& layout : layouts) {
        if (!layout) continue;
        // Counts colliders and not objects, so a hazard with two colliders adds two. Only the
        // totals being above zero matters.
        for (auto* c : layout->getComponentsInChildren<engine::Collider2D>(true)) {
            engine::GameObject& o = c->gameObject();
            if (o.name().find("triangle") != std::string::npos) ++spikes;
            if (o.compareTag("breakable")) {
                ++breakables;
                auto* rb = o.getComponent<engine::Rigidbody2D>();
                ASSERT_NE(rb, nullptr);
                EXPECT_NE(rb->bodyType, engine::BodyType::Dynamic) << "falls before it is hit";
            }
            if (o.compareTag("breakablegun")) {
                ++guns;
                EXPECT_TRUE(c->isTrigger);
                // The gun carries the barrel of a turret, so knocking it off silences it.
                auto* ai = o.parent()->getComponent<EnemyAI>();
                ASSERT_NE(ai, nullptr);
                // The turret's EnemyAI sits on the gun's parent while the barrel hangs under the
                // gun itself.
                EXPECT_EQ(ai->namlu->parent().get(), &o);
            }
        }
    }
    EXPECT_GT(spikes, 0);
    EXPECT_GT(breakables, 0);
    EXPECT_GT(guns, 0);
}

// ---- levels in the game scene ----

class LevelBuild : public ::testing::TestWithParam<int> {};

// Builds a whole level and walks its areas from the bottom up. Area 0 is the start, areas 1 to 6
// must have the gate and the enemy markers, and any areas above them need just the shared markers.
TEST_P(LevelBuild, AreasStackEdgeToEdgeWithTheirMarkersAndEnemiesInsideTheView) {
    GameFixture g;
    startLevel(g, GetParam());
    auto& lg = g.generator();
    // Asserted so that each of the areas 1 to 6 is really there to be checked by the loop.
    ASSERT_GE(lg.areas.size(), 7u);
    int placed = 0;
    for (size_t i = 0; i < lg.areas.size(); ++i) {
        ObjRef area = lg.areas[i];
        ASSERT_TRUE(area);
        SCOPED_TRACE(area->name());
        if (i == 0) {
            EXPECT_EQ(area->name(), "area-0");
        }
        if (i > 0) {
            // Equal to one area height between centres, so the top edge of one area is the bottom
            // edge of the next, with no gap or overlap.
            EXPECT_NEAR(area->position().y - lg.areas[i - 1]->position().y, kAreaHeight, 1e-3);
        }
        for (const char* child : {"top", "checkpoint"}) EXPECT_TRUE(area->find(child)) << child;
        bool fights = i > 0 && i <= 6;
        if (fights) {
            EXPECT_TRUE(area->find("gate"));
            for (int m = 3; m <= 11; ++m) EXPECT_TRUE(area->find("e" + std::to_string(m)));
        }
        auto* am = area->getComponent<tumbrix::AreaManager>();
        ASSERT_NE(am, nullptr);
        for (const ObjRef& enemy : am->enemies) {
            ASSERT_TRUE(enemy);
            ++placed;
            for (const engine::Bounds& b : colliderBounds(*enemy)) {
                // Checks the collider edges and not the centre: an enemy with a radius of 0.8 has
                // to stay within 4.6 of the middle.
                EXPECT_GE(b.min().x, -kHalfWidth) << enemy->name();
                EXPECT_LE(b.max().x, kHalfWidth) << enemy->name();
                EXPECT_GE(b.min().y, area->position().y - kAreaHeight / 2) << enemy->name();
                EXPECT_LE(b.max().y, area->position().y + kAreaHeight / 2) << enemy->name();
            }
        }
    }
    // The generator's own total must match the enemies found in the areas. The minimum after it
    // keeps a level without enemies from passing, since 0 would equal 0.
    EXPECT_EQ(placed, int(lg.totalEnemy));
    EXPECT_GT(placed, 5);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, LevelBuild, ::testing::Values(1, 2, 3, 4, 5));

// A drag length and the rise it may cause, in area heights: for 130 pixels 0.7 to 1.5, which is
// 13.44 to 28.8 units, and for 30 pixels 0.096 to 2.88 units.
struct FlingCase {
    float pixels;
    float minAreas;
    float maxAreas;
};

class FlingHeight : public ::testing::TestWithParam<FlingCase> {};

// From rest on the start floor, straight up.
TEST_P(FlingHeight, RiseFromTheStartArea) {
    GameFixture g;
    startLevel(g, 1);
    g.run->seconds(1.5);  // settled on the floor
    flingUp(g, GetParam().pixels);
    float from = ball(g).position().y, top = from;
    // Looks after each frame and keeps the highest point, so it doesn't matter when the ball turns
    // or how far it falls back within the 180 frames.
    for (int i = 0; i < 60 * 3; ++i) {
        g.run->frames(1);
        top = std::max(top, ball(g).position().y);
    }
    float areas = (top - from) / kAreaHeight;
    EXPECT_GE(areas, GetParam().minAreas);
    EXPECT_LE(areas, GetParam().maxAreas);
}

INSTANTIATE_TEST_SUITE_P(Drags, FlingHeight,
                         ::testing::Values(FlingCase{130, 0.7f, 1.5f},      // full strength
                                           FlingCase{30, 0.005f, 0.15f}));  // a short hop

TEST(PlayRig, CameraHoldsTheFirstEnemyAreaUntilItIsCleared) {
    GameFixture g;
    startLevel(g, 1);
    auto& hub = g.hub();
    auto& lg = g.generator();
    g.run->seconds(1.5);
    // The start checkpoint counts as the level's start.
    EXPECT_LE(hub.checkpointY, -20);
    // One fling carries the ball about an area; a second one from the top of the flight
    // takes it into the first enemy area.
    flingUp(g, 130);
    untilApex(g);
    flingUp(g, 130);
    g.run->seconds(3);
    ObjRef first = lg.areas[1];
    EXPECT_EQ(hub.currentArea, first);
    // The upper limit is the area's top edge and the checkpoint its bottom edge, each 9.6 from the
    // centre, so the ball is held to one area.
    EXPECT_NEAR(hub.levelUpY, first->position().y + kAreaHeight / 2, 1e-3);
    EXPECT_NEAR(hub.checkpointY, first->position().y - kAreaHeight / 2, 1e-3);
    EXPECT_GT(hub.checkpointY, -20);
    engine::GameObject& cam = g.scene->mainCamera()->gameObject();
    EXPECT_NEAR(cam.position().y, first->position().y, 0.05f) << "the view shows the area";

    auto* am = first->getComponent<tumbrix::AreaManager>();
    // Copies the list, so the loop stays valid if a kill changes the area's own.
    std::vector<ObjRef> enemies = am->enemies;
    // Hits each enemy as often as its health needs. The pending check ends the loop, because a
    // killed object can still be reachable until the frame below has run.
    for (const ObjRef& e : enemies)
        while (e && !e->destroyPending()) e->getComponent<EnemyAI>()->applyHit();
    g.run->frames(1);
    // What the camera asks the current area as the ball next rises.
    hub.checkUpperLockForCurrentArea();
    EXPECT_FALSE(first->find("top")->activeSelf()) << "the gate opens";
    // A limit of 5000 lies far above a stack of areas 19.2 high, so the ball is free to rise.
    EXPECT_EQ(hub.levelUpY, 5000);
}

TEST(PlayRig, BulletPassingTheBallPopsAnExclamation) {
    GameFixture g;
    startLevel(g, 1);
    g.run->seconds(1.5);
    Vec3 p = ball(g).position();
    ObjRef bullet = g.generator().enemy1->getComponent<EnemyAI>()->bullet;
    // Starts 2.5 to the left and 0.9 above the ball. At speed 5 it covers 5 units in the second
    // that follows, so it crosses over the ball halfway and ends 2.5 to the right.
    ObjRef shot = g.scene->instantiate(bullet, {p.x - 2.5f, p.y + 0.9f, 0}, 0);
    auto* mover = shot->getComponent<tumbrix::BulletMover>();
    mover->direction = {1, 0, 0};
    mover->speed = 5;
    int lifeBefore = ball(g).getComponent<tumbrix::PlayerControl>()->life;
    g.run->seconds(1);
    // Goes through the world texts of the whole scene and counts those that match one of the known
    // words. Exactly one is wanted, so a single pass must not set off several.
    int words = 0;
    for (engine::GameObject* root : g.scene->roots())
        for (auto* t : root->getComponentsInChildren<engine::WorldText>(true))
            for (auto w : tumbrix::WowManager::kWords) words += t->text == w ? 1 : 0;
    EXPECT_EQ(words, 1);
    EXPECT_EQ(ball(g).getComponent<tumbrix::PlayerControl>()->life, lifeBefore) << "a near miss";
}

TEST(PlayRig, LevelLeftRunningKeepsEnemiesInsideTheWalls) {
    GameFixture g;
    startLevel(g, 6);
    g.run->seconds(1.5);
    // Up into the first enemy area and hard at the right wall, then hands off.
    g.hub().player->getComponent<tumbrix::PlayerControl>()->movable = true;
    flingUp(g, 130);
    untilApex(g);
    flingUp(g, 130);
    untilApex(g);
    fling(g, {130, 20});
    bool someAwake = false;
    // Eighty steps of a quarter second make twenty seconds, checked at each step so that a brief
    // escape is seen as well.
    for (int i = 0; i < 80; ++i) {
        g.run->seconds(0.25);
        EXPECT_LT(std::fabs(ball(g).position().x), kHalfWidth) << "the ball left the arena";
        for (const char* tag : {"enemy", "enemyboss"})
            for (const ObjRef& e : g.scene->findAllWithTag(tag)) {
                // Remembers whether any enemy was ever active; if all of them slept, the wall
                // checks would pass without proving anything.
                if (auto* ai = e->getComponent<EnemyAI>()) someAwake |= ai->active;
                // Measures the enemy's centre and allows 0.1 beyond the wall line, while the ball
                // gets no such allowance.
                EXPECT_LT(std::fabs(e->position().x), kHalfWidth + 0.1f)
                    << e->name() << " at " << e->position().x << " after " << (i + 1) * 0.25
                    << " s";
            }
    }
    EXPECT_TRUE(someAwake) << "nothing woke up: the run tested nothing";
}

TEST(PlayRig, TutorialEnemyPatrolsInViewWithoutFiring) {
    GameFixture g;
    // No sessionStart is stored, unlike in startLevel, so this is a first launch and the tutorial
    // runs.
    g.launch();
    g.run->seconds(5.1);
    tumbrix::TutorialManager& t = *g.hub().tutorialManager;
    ASSERT_TRUE(t.initDone);
    // Three short flings carry the tutorial to its end, which brings up the area with the enemy;
    // the asserts stop the test if that changes.
    for (int i = 0; i < 3; ++i) flingUp(g, 60);
    ASSERT_TRUE(t.end);
    ASSERT_TRUE(GameFixture::shown(t.enemyArea));
    auto* ai = t.enemyArea->getComponentInChildren<EnemyAI>();
    ASSERT_NE(ai, nullptr);
    engine::GameObject& enemy = ai->gameObject();
    EXPECT_EQ(enemy.tag(), "enemy");
    float x0 = enemy.position().x;
    g.run->seconds(3);
    EXPECT_TRUE(ai->active);
    EXPECT_GT(std::fabs(enemy.position().x - x0), 0.3f) << "it patrols";
    engine::Camera* cam = g.scene->mainCamera();
    // Viewport coordinates run from 0 to 1 with y upward, so these limits keep the enemy a tenth
    // of the width away from either side and in the upper half of the view.
    Vec3 v = cam->worldToViewportPoint(enemy.position());
    EXPECT_GT(v.x, 0.1f);
    EXPECT_LT(v.x, 0.9f);
    EXPECT_GT(v.y, 0.5f) << "above the ball's start";
    EXPECT_LT(v.y, 0.9f) << "below the overlay";
    EXPECT_TRUE(g.scene->findAllWithTag("bullet").empty());
}

TEST(PlayRig, RebuildingALevelLeavesNoObjectsBehind) {
    GameFixture g;
    startLevel(g, 2);
    std::vector<size_t> counts;
    for (int i = 0; i < 5; ++i) {
        // Starts the level over on top of the running one; the three frames give the old objects
        // time to be destroyed before the count.
        g.buttons().startButton();
        g.run->frames(3);
        counts.push_back(g.scene->liveObjectCount());
    }
    // Compares the rebuilds with each other, so the level's own size doesn't matter; one object
    // left over per rebuild would make the second count differ from the first.
    for (size_t n : counts) EXPECT_EQ(n, counts.front());
}

}  // namespace
