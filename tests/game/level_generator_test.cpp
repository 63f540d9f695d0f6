/*
 * Builds levels with a LevelGenerator in a headless scene and checks which enemies stand where,
 * how the areas stack, which colours they get and what a rebuild leaves behind. LevelScene
 * supplies tiny templates whose names carry their pool index, and placements() turns the spawned
 * objects back into name and marker pairs by comparing positions. Fixed levels are compared with
 * the catalogue through small text tokens, while the random mixes are run over many rounds and
 * checked against index limits and allowed markers. A test sets the saved level, remote values or
 * templates first, then calls build(), or calls destroyAreas() followed by one builder directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "combat/enemy_ai.h"
#include "content/game_data.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "support/game_fixture.h"
#include "support/test_hub.h"

namespace {

using engine::Color;
using engine::ObjRef;
using engine::Vec3;
using tumbrix::AreaManager;
using tumbrix::ColorManager;
using tumbrix::ColorTemplate;
using tumbrix::GlobalVariables;
using tumbrix::LevelGenerator;

// The random tests derive their upper index limits from this size, such as kPoolSize - 7 = 28, so
// a new size shifts those limits too.
constexpr int kPoolSize = 35;
// Indices run from 0 to 25. The test of bossesRandomPerArea accepts only indices below 25, so the
// last template must not turn up there.
constexpr int kBossCount = 26;

/// One spawned object as the tests see it: template name and the marker it stands on.
struct Placed {
    // Spawned objects are expected to keep their template's name, which is how a placement is
    // traced back to its pool or boss index.
    std::string name;
    int marker = 0;
};

/// A hub with the generator and the colour manager, tiny templates and full pools.
class LevelScene {
  public:
    engine::Scene scene;
    // Holds a reference to the scene, so the scene has to be declared first: members are built in
    // declaration order and destroyed in reverse.
    engine::HeadlessRunner run{scene};
    GlobalVariables* hub = nullptr;
    LevelGenerator* gen = nullptr;
    ColorManager* colors = nullptr;
    tumbrix::PermData* record = nullptr;
    tumbrix::RemoteDataManager* remote = nullptr;
    // Values a test wants the remote data to return. They are looked up at call time, so entries
    // may be added or cleared between builds.
    std::map<std::string, long long> remoteValues;

    LevelScene() {
        ObjRef cam = scene.createObject("Main Camera");
        // The start area is expected at this x and y but at z 0. An x other than 0 shows up any
        // area placed at the world origin instead of under the camera.
        cam->setPosition(Vec3{0.5f, 3, -10});
        cam->addComponent<engine::Camera>();

        // Only the fields the generator reads: the hub's start sequence stays out.
        testing_support::TestHub h(scene, "GlobalVariables");
        hub = h.hub;
        // The static instance is set by hand because the hub's start sequence is not run here; the
        // destructor takes it back.
        GlobalVariables::instance = hub;
        gen = h.add(&GlobalVariables::levelGenerator);
        colors = h.add(&GlobalVariables::colorManager);
        record = h.add(&GlobalVariables::permData);
        remote = h.add(&GlobalVariables::remoteDataManager);
        // A key without an entry yields the caller's fallback, so generator defaults apply until a
        // test overrides them. The lambda keeps a pointer to this LevelScene, so the object must
        // not be copied or moved.
        remote->adOverride = [this](const std::string& k, long long fallback) {
            auto it = remoteValues.find(k);
            return it == remoteValues.end() ? fallback : it->second;
        };
        // Saved level 1 selects the first theme and keeps buildings out, which the fixed-level
        // checks rely on when they expect buildingExists to be false.
        record->savedLevel = 1;
        colors->templates = content();
        gen->catalogue = testing_support::shippedData().levels;

        gen->spawnAreaEnvironment = scene.createObject("spawnAreaEnvironment");
        gen->spawnAreaEnemies = scene.createObject("spawnAreaEnemies");
        gen->spawnAreaBullets = scene.createObject("spawnAreaBullets");
        // The second argument is half the area's height. The five kinds mostly differ in it, so
        // stacking with the wrong template's size would show in the edge checks.
        gen->freearea = area("freearea", 4, {});
        gen->enemyarea = area("enemyarea", 5, {3, 4, 5, 6, 7, 8, 9, 10, 11});
        gen->bossarea = area("bossarea", 7, {3, 4, 5, 6, 7, 8, 9, 10, 11});
        gen->freeareaText = area("freeareaText", 2, {});
        gen->buildingarea = area("buildingarea", 6, {});
        // One unit along local x is one unit above the area's centre once the area stands at 90
        // degrees.
        scene.createObject("buildingpt", gen->buildingarea)->setLocalPosition({1, 0, 0});

        gen->enemy1 = enemy("enemy1");
        gen->enemyThreehead = enemy("threehead");
        gen->enemyTwoGunner = enemy("twogunner");
        gen->enemyHitter = enemy("hitterenemy");
        gen->enemyHitterTwo = enemy("hitterenemy2");
        gen->enemyHitterThree = enemy("hitterenemy3");
        // The index becomes part of the name, so poolIndex() can recover it from a spawned object:
        // "pool12" gives 12.
        for (int i = 0; i < kPoolSize; ++i)
            gen->enemies.push_back(enemy("pool" + std::to_string(i)));
        for (int i = 0; i < kBossCount; ++i)
            gen->bosses.push_back(enemy("boss" + std::to_string(i), "enemyboss"));
        // Both bosses of a pair share the first five characters, as in "pair1a" and "pair1b",
        // which lets a test tell a true pair from a mixed one.
        for (int i = 0; i < 3; ++i)
            gen->doublebosses.push_back({enemy("pair" + std::to_string(i) + "a", "enemyboss"),
                                         enemy("pair" + std::to_string(i) + "b", "enemyboss")});
    }

    ~LevelScene() {
        // Clears the instance only while it still points at this hub, so a hub installed later by
        // something else is not lost.
        if (GlobalVariables::instance == hub) GlobalVariables::instance = nullptr;
    }

    /// Distinct, recognisable colours (alpha 0 on purpose: areas must come out opaque).
    static std::vector<ColorTemplate> content() {
        std::vector<ColorTemplate> themes;
        for (int t = 0; t < 3; ++t) {
            // Red encodes the theme and green the slot: theme 1, slot 4 is (0.1, 0.4, 0.5, 0). A
            // wrong colour therefore tells which theme and slot it came from.
            auto c = [t](int k) { return Color(t / 10.0f, k / 10.0f, 0.5f, 0); };
            themes.push_back({c(0), c(1), c(2), c(3), c(4), c(5)});
        }
        return themes;
    }

    /// An area template standing at rotation 90: local +x is up, "top" at (half, 0).
    ObjRef area(const std::string& name, float half, std::vector<int> markers) {
        ObjRef t = scene.createTemplate(name);
        t->setLocalRotation(90);
        t->addComponent<AreaManager>();
        t->addComponent<engine::SpriteRenderer>()->size = {2 * half, 10};
        scene.createObject("top", t)->setLocalPosition({half, 0, 0});
        // Higher marker numbers stand higher up. With half 5, marker 3 is at local x -3.2 and
        // marker 11 at 1.6. The 0.6 step keeps the markers far enough apart for placements() to
        // match them by position; the second coordinate only spreads them sideways.
        for (int m : markers)
            scene.createObject("e" + std::to_string(m), t)
                ->setLocalPosition({-half + 0.6f * m, float(m % 3) - 1, 0});
        return t;
    }

    ObjRef enemy(const std::string& name, const std::string& tag = "enemy") {
        // The template carries no EnemyAI. Tests about health add one themselves before the build,
        // so that the spawned objects have it.
        ObjRef t = scene.createTemplate(name);
        t->setTag(tag);
        return t;
    }

    /// Live spawned objects of the current areas, per slot of the enemy data.
    std::vector<std::vector<Placed>> placements() const {
        std::vector<std::vector<Placed>> out(gen->areas.size());
        for (engine::GameObject* e : gen->spawnAreaEnemies->children()) {
            // Destroyed objects stay among the children until a frame has run. Several tests
            // rebuild without running one, so enemies of the previous level have to be skipped
            // here.
            if (e->destroyPending()) continue;
            Vec3 p = e->position();
            bool found = false;
            for (size_t a = 0; a < gen->areas.size() && !found; ++a) {
                for (engine::GameObject* m : gen->areas[a]->children()) {
                    // Markers are the children named "e" plus a number, so "top" is passed over.
                    // The number is parsed from the second character on, which means another child
                    // starting with "e" would break the parsing.
                    if (m->name().rfind("e", 0) != 0) continue;
                    Vec3 q = m->position();
                    // The tolerance absorbs rounding from the 90 degree rotation and is far below
                    // the 0.6 spacing, so at most one marker of an area can match.
                    if (std::abs(p.x - q.x) < 1e-3f && std::abs(p.y - q.y) < 1e-3f) {
                        out[a].push_back({e->name(), std::stoi(m->name().substr(1))});
                        found = true;
                        break;
                    }
                }
            }
            // An enemy off its marker fails the test but does not stop it; the enemy is then
            // absent from the result.
            EXPECT_TRUE(found) << e->name() << " stands on no marker";
        }
        // Slot s is area s + 1 (area 0 is the start area).
        if (!out.empty()) out.erase(out.begin());
        return out;
    }

    void build(int level) {
        // The random builders take no argument and are driven through hub->level in the tests
        // below, so the hub and the argument of init() must agree.
        hub->level = level;
        gen->init(level);
    }
};

/// Pool index of a "pool<i>" name, or -1.
int poolIndex(const std::string& name) {
    // The prefix must sit at the very start, which rfind with position 0 checks without searching
    // the rest of the name.
    return name.rfind("pool", 0) == 0 ? std::stoi(name.substr(4)) : -1;
}

bool isBoss(const std::string& name) {
    // Matches single bosses only. Members of a double boss are named "pair..." and do not count
    // here.
    return name.rfind("boss", 0) == 0;
}

// ---- fixed levels ----

/// The template name and marker choices a catalogue placement stands for, as the token
/// `expectArea` reads: "name@marker" or "name@m1|m2|...".
std::string token(const tumbrix::FixedPlacement& p) {
    using tumbrix::FixedPick;
    std::string name;
    // The index is used for Pool and Boss alone; the other picks each name a single template, so
    // their index has no effect on the token.
    switch (p.pick) {
        case FixedPick::Enemy1:
            name = "enemy1";
            break;
        case FixedPick::Threehead:
            name = "threehead";
            break;
        case FixedPick::TwoGunner:
            name = "twogunner";
            break;
        case FixedPick::Hitter:
            name = "hitterenemy";
            break;
        case FixedPick::HitterTwo:
            name = "hitterenemy2";
            break;
        case FixedPick::HitterThree:
            name = "hitterenemy3";
            break;
        case FixedPick::Pool:
            name = "pool" + std::to_string(p.index);
            break;
        case FixedPick::Boss:
            name = "boss" + std::to_string(p.index);
            break;
    }
    std::string markers;
    // markerEnd is exclusive. A pool pick with index 30 and markers 7 to 9 gives "pool30@7|8", and
    // a range of one, such as 6 to 7, gives just "6".
    for (int m = p.marker; m < p.markerEnd; ++m)
        markers += (markers.empty() ? "" : "|") + std::to_string(m);
    return name + "@" + markers;
}

/// The tokens of one area of a catalogue level, separated by spaces.
std::string tokens(const std::vector<tumbrix::FixedPlacement>& area) {
    std::string out;
    for (const auto& p : area) out += (out.empty() ? "" : " ") + token(p);
    return out;
}

/// Every placement of `actual` matches one token of `expected`, one to one.
void expectArea(const std::vector<Placed>& actual, const std::string& expected,
                const std::string& where) {
    std::vector<std::string> tokens;
    std::istringstream in(expected);
    for (std::string t; in >> t;) tokens.push_back(t);
    // Equal counts plus one unused match per token make the comparison one to one, so surplus
    // enemies fail too. A failed assertion leaves only this function and the caller goes on.
    ASSERT_EQ(actual.size(), tokens.size()) << where;
    std::vector<bool> used(actual.size(), false);
    for (const std::string& t : tokens) {
        std::string name = t.substr(0, t.find('@'));
        std::set<int> markers;
        std::istringstream ms(t.substr(t.find('@') + 1));
        for (std::string m; std::getline(ms, m, '|');) markers.insert(std::stoi(m));
        bool matched = false;
        for (size_t i = 0; i < actual.size() && !matched; ++i) {
            // A placement already claimed is skipped, so two identical tokens need two enemies.
            // The marker only has to be one of the token's choices, since the generator draws it.
            if (used[i] || actual[i].name != name || !markers.count(actual[i].marker)) continue;
            used[i] = matched = true;
        }
        EXPECT_TRUE(matched) << where << ": " << t << " missing";
    }
}

/// Builds `level` and checks each area holds what `table` names.
void expectLevel(LevelScene& s, int level, const tumbrix::FixedLevel& table,
                 const std::string& where) {
    s.build(level);
    // One start area, five enemy areas and the boss area. The indexing below depends on this,
    // hence an assertion that ends the function.
    ASSERT_EQ(s.gen->areas.size(), 7u) << where;
    auto placed = s.placements();
    size_t count = 0;
    for (int a = 0; a < 6; ++a) {
        expectArea(placed[a], tokens(table.areas[a]), where + " area " + std::to_string(a + 1));
        count += placed[a].size();
    }
    EXPECT_TRUE(placed[6].empty()) << where;
    // The count comes from the objects found in the scene, so this ties the generator's counter to
    // what was really spawned.
    EXPECT_EQ(s.gen->totalEnemy, float(count)) << where;
    EXPECT_EQ(s.gen->enemyLeft, s.gen->totalEnemy) << where;
    EXPECT_FALSE(s.gen->buildingExists) << where;
}

TEST(LevelGeneratorFixed, EveryShippedLevelPlacesWhatItsDataNames) {
    const tumbrix::LevelCatalogue& shipped = testing_support::shippedData().levels;
    ASSERT_EQ(shipped.levels.size(), 20u);
    for (size_t i = 0; i < shipped.levels.size(); ++i) {
        // A new scene per level keeps area numbers, counters and leftovers of one level from
        // affecting the next.
        LevelScene s;
        int level = int(i) + 1;
        expectLevel(s, level, shipped.levels[i], "level " + std::to_string(level));
    }
    LevelScene s;
    // The switch makes level 4 use a separate table instead of the fourth catalogue entry.
    s.hub->easy4 = true;
    expectLevel(s, 4, shipped.level4Easy, "easy level 4");
}

TEST(LevelGeneratorFixed, ACatalogueWithMoreLevelsMakesTheExtraOnesFixed) {
    using tumbrix::FixedPick;
    LevelScene s;
    tumbrix::FixedLevel extra;
    extra.areas = {{{{FixedPick::HitterThree, 0, 6, 7}},
                    {{FixedPick::Pool, 30, 7, 9}},
                    {{FixedPick::Threehead, 0, 8, 9}, {FixedPick::Hitter, 0, 10, 11}},
                    {{FixedPick::TwoGunner, 0, 9, 10}},
                    {{FixedPick::HitterTwo, 0, 11, 12}},
                    {{FixedPick::Boss, 24, 11, 12}, {FixedPick::Boss, 2, 3, 4}}}};
    // The catalogue ships with 20 entries, so this one has index 20 and becomes level 21.
    s.gen->catalogue.levels.push_back(extra);
    // Level 21 would otherwise be one of the random mixes after the fixed levels.
    engine::Log::beginCapture();
    expectLevel(s, 21, extra, "level 21");
    EXPECT_FALSE(engine::Log::sawLine("PREPARE LEVELS RANDOM"));
    // And a shorter catalogue leaves level 5 to the random mixes.
    s.gen->catalogue.levels.resize(3);
    // With three entries left, level 5 lies past the end of the catalogue and falls through to the
    // random mixes, which the log line confirms.
    s.build(5);
    EXPECT_TRUE(engine::Log::sawLine("PREPARE LEVELS RANDOM"));
    engine::Log::endCapture();
}

TEST(LevelGeneratorFixed, LevelOneDrawsItsFirstMarkerFromNineAndTen) {
    LevelScene s;
    std::set<int> seen;
    // If both markers are equally likely, the chance that 40 builds miss one of them is 2 in 2^40,
    // so the exact set can be demanded.
    for (int i = 0; i < 40; ++i) {
        s.build(1);
        seen.insert(s.placements()[0].at(0).marker);
    }
    EXPECT_EQ(seen, (std::set<int>{9, 10}));
}

TEST(LevelGeneratorFixed, SpawnedEnemiesJoinTheirAreaAndTheSpawnParent) {
    LevelScene s;
    s.build(9);
    // Starts at 1 because the start area holds no enemies.
    for (size_t a = 1; a < s.gen->areas.size(); ++a) {
        auto* am = s.gen->areas[a]->getComponent<AreaManager>();
        ASSERT_NE(am, nullptr);
        for (const ObjRef& e : am->enemies) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->parent(), s.gen->spawnAreaEnemies);
            EXPECT_EQ(e->position().z, 0);
        }
    }
    // Level 9: areas 2 to 5 hold two enemies each.
    EXPECT_EQ(s.gen->areas[3]->getComponent<AreaManager>()->enemies.size(), 2u);
    EXPECT_EQ(s.gen->areas[6]->getComponent<AreaManager>()->enemies.size(), 1u);
}

TEST(LevelGeneratorFixed, BossesGainTheRemoteHealthBonusOrdinaryEnemiesDoNot) {
    LevelScene s;
    s.remoteValues["enemyhealthadd"] = 4;
    // The component goes on the templates, before the build, because the spawned objects take
    // their health from there. Level 2 uses pool0, pool1 and boss1, so these three are enough for
    // the null check in the loop.
    s.gen->bosses[1]->addComponent<tumbrix::EnemyAI>()->health = 5;
    s.gen->enemies[0]->addComponent<tumbrix::EnemyAI>()->health = 3;
    s.gen->enemies[1]->addComponent<tumbrix::EnemyAI>()->health = 3;
    engine::Log::beginCapture();
    s.build(2);
    int bosses = 0, enemies = 0;
    for (engine::GameObject* e : s.gen->spawnAreaEnemies->children()) {
        auto* ai = e->getComponent<tumbrix::EnemyAI>();
        ASSERT_NE(ai, nullptr) << e->name();
        if (e->name() == "boss1") {
            // 5 from the template plus the remote bonus of 4.
            EXPECT_EQ(ai->health, 9);
            ++bosses;
        } else {
            EXPECT_EQ(ai->health, 3) << e->name();
            ++enemies;
        }
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(enemies, 5);

    // A boss template without its behaviour is still placed and counted; the failure is logged.
    size_t before = engine::Log::captured().size();
    // Level 3 ends in boss8, whose template was given no EnemyAI above, so there is no health to
    // raise. The build must carry on regardless.
    s.build(3);
    EXPECT_GT(engine::Log::captured().size(), before);
    EXPECT_EQ(s.placements()[5].at(0).name, "boss8");
    EXPECT_EQ(s.gen->totalEnemy, 6);
    engine::Log::endCapture();
}

TEST(LevelGeneratorFixed, ABossHealthBonusAtTheEndOfTheRangeStopsThere) {
    // With a base health of 5 both sums pass the int range: INT_MAX + 5, and INT_MAX - 2 + 5,
    // which is 3 too many. The result has to be held at INT_MAX instead of wrapping to a negative
    // number.
    for (int add : {INT_MAX, INT_MAX - 2}) {
        SCOPED_TRACE(add);
        LevelScene s;
        s.remoteValues["enemyhealthadd"] = add;
        s.gen->bosses[1]->addComponent<tumbrix::EnemyAI>()->health = 5;
        s.build(2);
        for (engine::GameObject* e : s.gen->spawnAreaEnemies->children()) {
            if (e->name() == "boss1") {
                EXPECT_EQ(e->getComponent<tumbrix::EnemyAI>()->health, INT_MAX);
            }
        }
    }
}

// ---- stacking, names, colours ----

TEST(LevelGeneratorStack, AreasStandEdgeToEdgeAboveTheCamera) {
    LevelScene s;
    s.build(2);
    const auto& areas = s.gen->areas;
    ASSERT_EQ(areas.size(), 7u);
    EXPECT_FLOAT_EQ(areas[0]->position().x, 0.5f);
    EXPECT_FLOAT_EQ(areas[0]->position().y, 3);
    // Half heights of the start area, five enemy areas and the boss area. From the camera's y of 3
    // the first top edge is 7, the next centre 12 and its top 17; the boss area ends up centred at
    // 64 with its top at 71.
    const float half[7] = {4, 5, 5, 5, 5, 5, 7};
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_FLOAT_EQ(areas[i]->rotation(), 90) << i;
        EXPECT_EQ(areas[i]->position().z, 0) << i;
        EXPECT_EQ(areas[i]->parent(), s.gen->spawnAreaEnvironment) << i;
        // "top" ends straight above the origin, at the area's upper edge.
        Vec3 top = areas[i]->find("top")->position();
        EXPECT_NEAR(top.x, 0.5f, 1e-4f) << i;
        EXPECT_NEAR(top.y, areas[i]->position().y + half[i], 1e-4f) << i;
        if (i > 0) {
            // The lower edge must meet the previous area's "top", so neither a gap nor an overlap
            // passes.
            float bottom = areas[i]->position().y - half[i];
            EXPECT_NEAR(bottom, areas[i - 1]->find("top")->position().y, 1e-4f) << i;
        }
    }
}

TEST(LevelGeneratorStack, AreaNumbersRunOnAcrossLevels) {
    LevelScene s;
    auto names = [&] {
        std::vector<std::string> out;
        for (const ObjRef& a : s.gen->areas) out.push_back(a->name());
        return out;
    };
    s.build(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"area-0", "area-1", "area-2", "area-3", "area-4",
                                                 "area-5", "bossarea"}));
    // The boss area uses up number 6.
    s.build(21);
    EXPECT_EQ(names(), (std::vector<std::string>{"area-0", "area-7", "area-8", "area-9", "area-10",
                                                 "area-11", "bossarea"}));
    // The start area is "area-0" in both levels and uses up no number. The second level takes 7 to
    // 11 and its boss area 12, which leaves 13 as the next one.
    EXPECT_EQ(s.gen->area, 13);
}

TEST(LevelGeneratorStack, TextAndBuildingAreasStackOnTheBossAreaAndCountTheBuilding) {
    LevelScene s;
    s.build(5);
    float before = s.gen->totalEnemy;
    int number = s.gen->area;
    ObjRef building = s.enemy("castle");
    ObjRef text = s.gen->putterFree(s.gen->freeareaText, s.gen->areas.back(), {}, {});
    ObjRef barea = s.gen->putterBuilding(s.gen->buildingarea, text, {}, {}, building);
    EXPECT_EQ(text->name(), "textarea");
    EXPECT_EQ(barea->name(), "buildingarea");
    // The text area and the building area use up one number apiece.
    EXPECT_EQ(s.gen->area, number + 2);
    // The building counts as an enemy to be beaten; the text area adds nothing to the total.
    EXPECT_EQ(s.gen->totalEnemy, before + 1);
    // Subtracting half the height, 2 here and 6 for the building area, gives the lower edge, which
    // must touch the top of the area beneath.
    EXPECT_NEAR(text->position().y - 2, s.gen->areas.back()->find("top")->position().y, 1e-4f);
    EXPECT_NEAR(barea->position().y - 6, text->find("top")->position().y, 1e-4f);

    auto* am = barea->getComponent<AreaManager>();
    ASSERT_EQ(am->enemies.size(), 1u);
    ObjRef placed = am->enemies[0];
    EXPECT_EQ(placed->parent(), s.gen->spawnAreaEnemies);
    Vec3 pt = barea->find("buildingpt")->position();
    EXPECT_NEAR(placed->position().x, pt.x, 1e-4f);
    EXPECT_NEAR(placed->position().y, pt.y, 1e-4f);
    EXPECT_TRUE(text->getComponent<AreaManager>()->enemies.empty());
}

TEST(LevelGeneratorStack, NoBuildingBelowSavedLevelThree) {
    LevelScene s;
    // The level being built stays at 12 throughout, so the saved level and not the played one is
    // what holds the building back.
    for (int saved : {0, 1, 2}) {
        s.record->savedLevel = saved;
        s.build(12);
        EXPECT_FALSE(s.gen->buildingExists);
        EXPECT_EQ(s.gen->areas.size(), 7u);
        EXPECT_EQ(s.gen->areas.back()->name(), "bossarea");
    }
}

TEST(LevelGeneratorColors, AreasGetTheThemeGradientsInStackOrder) {
    LevelScene s;
    s.record->savedLevel = 2;  // theme 1
    s.build(6);
    // Theme 1 has red 0.1. Alpha is 1 although the templates hold 0, which proves that the manager
    // makes the colours opaque.
    auto c = [](int k) { return Color(0.1f, k / 10.0f, 0.5f, 1); };
    // start, then custom1..4 as 1..4.
    const int from[7] = {0, 1, 2, 3, 4, 1, 3};
    // An area's second colour is the first colour of the area above it, so the gradient has no
    // visible seam. The fifth enemy area jumps from 1 to 3 to meet the boss area, which runs from
    // 3 to 4.
    const int to[7] = {1, 2, 3, 4, 1, 3, 4};
    for (int i = 0; i < 7; ++i) {
        auto* sr = s.gen->areas[i]->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sr->material.getColor("_Color"), c(from[i])) << i;
        EXPECT_EQ(sr->material.getColor("_Color2"), c(to[i])) << i;
    }
    // The text area continues from colour 4, where the boss area's gradient ends.
    ObjRef text = s.gen->putterFree(s.gen->freeareaText, s.gen->areas.back(), s.colors->getColor4(),
                                    s.colors->getColor1());
    EXPECT_EQ(text->getComponent<engine::SpriteRenderer>()->material.getColor("_Color2"), c(1));
}

TEST(LevelGeneratorColors, ThemesCycleBySavedLevel) {
    LevelScene s;
    struct Case {
        int saved;
        int theme;
    };
    // The theme is the saved level less one, modulo three: 4 gives 0, and 31 gives 30 mod 3 = 0.
    // Saved level 0 must wrap to the last theme, 2, whereas a plain C++ remainder of -1 would be a
    // negative index.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{31, 0}, Case{0, 2}}) {
        s.record->savedLevel = c.saved;
        EXPECT_EQ(s.colors->getStart(), Color(c.theme / 10.0f, 0, 0.5f, 1)) << c.saved;
        EXPECT_EQ(s.colors->getColor4(), Color(c.theme / 10.0f, 0.4f, 0.5f, 1)) << c.saved;
    }
}

TEST(LevelGeneratorColors, ContentThemesAreDistinctAndCycleAfterTheLast) {
    LevelScene s;
    s.colors->templates = testing_support::shippedData().themes;
    int n = int(s.colors->templates.size());
    ASSERT_GE(n, 10);
    std::set<std::tuple<float, float, float>> starts;
    for (int saved = 1; saved <= n; ++saved) {
        s.record->savedLevel = saved;
        Color c = s.colors->getColor1();
        starts.insert({c.r, c.g, c.b});
        EXPECT_EQ(c.a, 1);
    }
    // The set drops duplicates, so its size equals n only if no two themes share the same first
    // colour.
    EXPECT_EQ(int(starts.size()), n);
    s.record->savedLevel = n + 1;
    Color again = s.colors->getColor1();
    s.record->savedLevel = 1;
    EXPECT_EQ(again, s.colors->getColor1());
}

// ---- random builders ----

TEST(LevelGeneratorRandom, PrepareLevelAreasUseDistinctMarkersAndOneStrongEnemyAtMost) {
    LevelScene s;
    std::set<int> slot4Seen;
    for (int round = 0; round < 150; ++round) {
        // Seeding by round makes a failure repeatable; the round number in the message is enough
        // to replay it.
        s.scene.random().seed(round);
        int lvl = 37 + round % 20;
        s.hub->level = lvl;
        // The builder is called directly and not through init(), so the previous round's areas
        // have to be removed first.
        s.gen->destroyAreas();
        s.gen->prepareLevel();
        auto placed = s.placements();
        // Exclusive upper pool indices for the first four slots. Only the third can reach index 9
        // or above, so the limit of one strong enemy really bites there.
        const int limits[4] = {8, 8, 15, 8};
        for (int a = 0; a < 4; ++a) {
            const auto& area = placed[a];
            ASSERT_GE(area.size(), 1u);
            ASSERT_LE(area.size(), 2u);
            std::set<int> markers;
            int strong = 0;
            for (const Placed& p : area) {
                markers.insert(p.marker);
                EXPECT_TRUE(p.marker == 7 || p.marker == 8 || p.marker == 11) << p.marker;
                int i = poolIndex(p.name);
                ASSERT_GE(i, 0) << p.name;
                EXPECT_LT(i, limits[a]);
                strong += i >= 9;
            }
            EXPECT_EQ(markers.size(), area.size()) << "round " << round << " area " << a;
            EXPECT_LE(strong, 1) << "round " << round << " area " << a;
        }
        // Slot 4: one pool enemy from index 19 up to the level's limit, at the top marker.
        int upper = lvl <= 45 ? kPoolSize - 7 : lvl <= 50 ? kPoolSize - 3 : kPoolSize;
        // The limit is 28 up to level 45, 32 up to level 50 and 35 above, so only levels 51 to 56
        // of this test can draw the last pool enemy.
        ASSERT_EQ(placed[4].size(), 1u);
        int i = poolIndex(placed[4][0].name);
        EXPECT_GE(i, 19);
        EXPECT_LT(i, upper);
        EXPECT_EQ(placed[4][0].marker, 11);
        slot4Seen.insert(i);
        // Boss area: a boss at 11, maybe one of the two weakest enemies at 5 or 6.
        ASSERT_GE(placed[5].size(), 1u);
        ASSERT_LE(placed[5].size(), 2u);
        for (const Placed& p : placed[5]) {
            if (isBoss(p.name)) {
                EXPECT_EQ(p.marker, 11);
            } else {
                EXPECT_TRUE(p.name == "pool0" || p.name == "pool1") << p.name;
                EXPECT_TRUE(p.marker == 5 || p.marker == 6);
            }
        }
        // The size check alone would accept two bosses or none, so the bosses are counted
        // separately.
        EXPECT_EQ(std::count_if(placed[5].begin(), placed[5].end(),
                                [](const Placed& p) { return isBoss(p.name); }),
                  1);
    }
    // The highest levels reach the end of the pool.
    EXPECT_TRUE(slot4Seen.count(kPoolSize - 1));
}

TEST(LevelGeneratorRandom, MixesStayInsidePoolsAndPutHighIndicesAtTheTopMarker) {
    LevelScene s;
    using Builder = void (LevelGenerator::*)();
    const std::pair<const char*, Builder> builders[] = {
        {"prepareLevel", &LevelGenerator::prepareLevel},
        {"doubleBosses", &LevelGenerator::doubleBosses},
        {"bossesRandomPerAreaMadeEasy", &LevelGenerator::bossesRandomPerAreaMadeEasy},
    };
    engine::Log::beginCapture();
    for (auto [name, builder] : builders) {
        bool sawHigh = false;
        for (int round = 0; round < 120; ++round) {
            s.scene.random().seed(1000 + round);
            // Covers levels 21 to 60, which crosses the level steps at which the pool limits
            // change.
            s.hub->level = 21 + round % 40;
            s.gen->destroyAreas();
            (s.gen->*builder)();
            for (const auto& area : s.placements()) {
                for (const Placed& p : area) {
                    int i = poolIndex(p.name);
                    if (i > 24) {
                        sawHigh = true;
                        EXPECT_EQ(p.marker, 11) << name << " " << p.name;
                    }
                }
            }
        }
        // Without this the marker check could pass simply because no index above 24 was ever
        // drawn.
        EXPECT_TRUE(sawHigh) << name;
    }
    // Every placement found its template and its marker.
    EXPECT_FALSE(engine::Log::sawLine("No enemy for"));
    engine::Log::endCapture();
}

TEST(LevelGeneratorRandom, BossesRandomPerAreaPutsABossInTheFifthArea) {
    LevelScene s;
    for (int round = 0; round < 60; ++round) {
        s.scene.random().seed(round);
        int lvl = 21 + round;
        s.hub->level = lvl;
        s.gen->destroyAreas();
        s.gen->bossesRandomPerArea();
        auto placed = s.placements();
        ASSERT_EQ(placed[0].size(), 2u);
        for (int a : {0, 2, 3})
            for (const Placed& p : placed[a]) EXPECT_GE(poolIndex(p.name), 0);
        ASSERT_EQ(placed[1].size(), 1u);
        int second = poolIndex(placed[1][0].name);
        EXPECT_EQ(placed[1][0].marker, 11);
        // From level 40 the second area draws only the strongest enemies.
        if (lvl >= 40) {
            // Levels 40 to 45 therefore draw from 25 to 31, and later ones from 25 to 34.
            EXPECT_GE(second, 25) << lvl;
        }
        // In numbers: 24 below level 30, 28 below 40, 32 up to 45 and 35 after that.
        int limit = lvl < 30    ? kPoolSize - 11
                    : lvl < 40  ? kPoolSize - 7
                    : lvl <= 45 ? kPoolSize - 3
                                : kPoolSize;
        EXPECT_LT(second, limit) << lvl;
        for (int a : {4, 5}) {
            ASSERT_EQ(placed[a].size(), 1u);
            EXPECT_TRUE(isBoss(placed[a][0].name));
            EXPECT_LT(std::stoi(placed[a][0].name.substr(4)), 25);
            EXPECT_EQ(placed[a][0].marker, 11);
        }
    }
}

TEST(LevelGeneratorRandom, DoubleBossesPairsBothBossesOfOnePair) {
    LevelScene s;
    for (int round = 0; round < 40; ++round) {
        s.scene.random().seed(round);
        s.build(27 + round % 10);
        auto boss = s.placements()[5];
        ASSERT_EQ(boss.size(), 2u);
        // Spawn order is not part of the check; sorting by name puts the "a" member first so the
        // two can be tested by position.
        std::sort(boss.begin(), boss.end(), [](auto& a, auto& b) { return a.name < b.name; });
        EXPECT_EQ(boss[0].name.substr(0, 5), boss[1].name.substr(0, 5));
        EXPECT_EQ(boss[0].name.back(), 'a');
        EXPECT_EQ(boss[0].marker, 11);
        EXPECT_TRUE(boss[1].marker == 3 || boss[1].marker == 4);
    }
}

/// Which mix built the current level, told apart by its shape.
std::string builderOf(const std::vector<std::vector<Placed>>& placed) {
    // The name has to be checked as well as the size, because prepareLevel may also put two
    // enemies in the boss area, a single boss and a weak one.
    if (placed[5].size() == 2 && placed[5][0].name.rfind("pair", 0) == 0) return "doubleBosses";
    // Both remaining boss mixes have a boss in the fifth slot, and the number of enemies in the
    // first slot tells them apart. prepareLevel has a pool enemy there and falls through. Levels
    // from the catalogue are not recognised by this function.
    if (!placed[4].empty() && isBoss(placed[4][0].name))
        return placed[0].size() == 2 ? "bossesRandomPerArea" : "bossesRandomPerAreaMadeEasy";
    return "prepareLevel";
}

TEST(LevelGeneratorRandom, BuilderChoiceByLevelAndSwitches) {
    LevelScene s;
    engine::Log::beginCapture();
    s.build(25);
    EXPECT_EQ(builderOf(s.placements()), "bossesRandomPerArea");
    EXPECT_TRUE(engine::Log::sawLine("PREPARE LEVELS mixedLevelsAfter20False"));
    EXPECT_FALSE(engine::Log::sawLine("PREPARE LEVELS RANDOM"));
    s.build(33);
    EXPECT_EQ(builderOf(s.placements()), "doubleBosses");

    s.remoteValues["easystep1"] = 2;
    s.build(22);
    EXPECT_EQ(builderOf(s.placements()), "bossesRandomPerAreaMadeEasy");
    // The easy mix would otherwise stay switched on for the draws below, whose expected set does
    // not contain it.
    s.remoteValues.clear();

    // After 36, and at any level once the mix is switched on, the builder is drawn.
    std::set<std::string> late, mixed;
    for (int round = 0; round < 40; ++round) {
        s.build(37 + round);
        late.insert(builderOf(s.placements()));
    }
    s.hub->mixedLevelsAfter20 = true;
    std::set<std::string> mixed30;
    for (int round = 0; round < 40; ++round) {
        s.build(25);
        mixed.insert(builderOf(s.placements()));
        s.build(30);
        mixed30.insert(builderOf(s.placements()));
    }
    const std::set<std::string> all = {"prepareLevel", "doubleBosses", "bossesRandomPerArea"};
    EXPECT_EQ(late, all);
    EXPECT_EQ(mixed, all);
    EXPECT_EQ(mixed30, all);
    EXPECT_TRUE(engine::Log::sawLine("PREPARE LEVELS mixedLevelsAfter20True"));
    // Three groups of 40 builds: levels from 37 on, level 25 and level 30 with the mix on. The
    // exact number also shows that the three builds at the beginning did not draw at random.
    EXPECT_EQ(engine::Log::countLines("PREPARE LEVELS RANDOM"), 120);
    engine::Log::endCapture();
}

// ---- rebuilding ----

TEST(LevelGeneratorRebuild, DestroyAreasLeavesNothingOfTheLevelBehind) {
    LevelScene s;
    // One frame lets the fresh scene settle before its objects are counted.
    s.run.frames(1);
    size_t baseline = s.scene.liveObjectCount();

    s.build(20);
    s.run.frames(1);
    size_t built = s.scene.liveObjectCount();
    EXPECT_GT(built, baseline);

    // A killed enemy is already gone; the rest go with the rebuild.
    s.gen->areas[2]->getComponent<AreaManager>()->enemies.at(0)->destroy();
    s.run.frames(1);
    for (int i = 0; i < 3; ++i) {
        s.gen->destroyAreas();
        s.build(20);
        s.run.frames(1);
        // Counted after a frame, when pending destruction has been carried out. An object left
        // over from the old level would raise the number.
        EXPECT_EQ(s.scene.liveObjectCount(), built);
    }
    // No destroyAreas() between these builds, so init() has to clear the previous level itself;
    // leftovers would show in the final baseline check.
    for (int lvl : {40, 41, 30, 25}) {
        s.build(lvl);
        s.run.frames(1);
    }
    s.gen->destroyAreas();
    // The counters must be zero at once, while the objects are counted only after the next frame.
    EXPECT_EQ(s.gen->totalEnemy, 0);
    EXPECT_EQ(s.gen->enemyLeft, 0);
    s.run.frames(1);
    EXPECT_EQ(s.scene.liveObjectCount(), baseline);
}

TEST(LevelGeneratorRebuild, InitHidesTheVictoryAnimation) {
    LevelScene s;
    // The fixture does not set this object, so the test creates its own. It starts active and must
    // be inactive after the build, yet still exist.
    s.hub->victoryAnim = s.scene.createObject("victory");
    s.build(3);
    EXPECT_FALSE(s.hub->victoryAnim->activeSelf());
}

}  // namespace
