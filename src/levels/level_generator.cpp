/*
 * Builds the stack of areas that makes up a level, bottom to top, and fills it with enemies,
 * bosses and at times a building. init clears the old stack and picks a source: a fixed table or
 * one of the random builders. Each source fills an EnemyData, slots 0 to 4 for the enemy areas and
 * 5 for the boss area, and hands it to level, which places each area on top of the last.
 * destroyAreas has to run before level, because it zeroes totalEnemy, which the putters only add
 * to.
 */
#include "levels/level_generator.h"

#include <exception>
#include <utility>

#include "combat/enemy_ai.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/color_manager.h"
#include "online/network_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/bounded.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "ui/progress_manager.h"

namespace tumbrix {

using engine::Color;
using engine::ObjRef;
using engine::Vec3;

namespace {

constexpr int kSlots = 7;

std::string markerName(int position) {
    return "e" + std::to_string(position);
}

}  // namespace

GlobalVariables* LevelGenerator::hub() const {
    return GlobalVariables::instance;
}

int LevelGenerator::hubLevel() const {
    GlobalVariables* h = hub();
    return h ? h->level : 1;
}

int LevelGenerator::draw(int minInclusive, int maxExclusive) {
    return scene().random().range(minInclusive, maxExclusive);
}

// An index outside the pool gives an empty reference, which enemySpawner logs and passes over, so
// a table entry or draw past the end of a pool leaves its marker empty.
ObjRef LevelGenerator::at(const std::vector<ObjRef>& pool, int index) {
    if (index < 0 || index >= static_cast<int>(pool.size())) return {};
    return pool[index];
}

// ---- building a level ----

void LevelGenerator::init(int) {
    GlobalVariables* h = hub();
    if (h && h->upgradeManager && h->upgradeManager->currentFuel <= 0 && h->networkManager)
        h->networkManager->startProcess();
    if (h && h->victoryAnim) h->victoryAnim->setActive(false);
    destroyAreas();

    // The number comes from the hub, not from init's argument; without a hub it is 1.
    int lvl = hubLevel();
    if (lvl == 4 && h && h->easy4) {
        level4Easy();
    } else if (lvl >= 1 && lvl <= static_cast<int>(catalogue.levels.size())) {
        buildFixed(fixedLevel(lvl));
    } else {
        bool mixed = h && h->mixedLevelsAfter20;
        engine::log(std::string("PREPARE LEVELS mixedLevelsAfter20") + (mixed ? "True" : "False"));
        // The catalogue has been tried first, so with 20 fixed levels the range 17 to 26 takes
        // effect from 21. Numbers outside both ranges, or every number that gets here when the
        // mixed switch is on, go to one of the three builders with equal chance.
        if (!mixed && lvl >= 17 && lvl <= 26) {
            bossesRandomPerArea();
        } else if (!mixed && lvl >= 27 && lvl <= 36) {
            doubleBosses();
        } else {
            engine::log("PREPARE LEVELS RANDOM");
            int r = draw(0, 3);
            if (r == 0)
                prepareLevel();
            else if (r == 1)
                doubleBosses();
            else
                bossesRandomPerArea();
        }
    }

    if (h && h->progressManager) h->progressManager->checkProgress();
}

void LevelGenerator::destroyAreas() {
    enemyLeft = 0;
    totalEnemy = 0;
    for (ObjRef& a : areas) {
        // A second call before the end of the frame finds the areas already on their way out.
        if (!a || a->destroyPending()) continue;
        // Enemies are spawned under spawnAreaEnemies and not under their area, so removing the
        // area alone would leave them behind.
        if (auto* am = a->getComponent<AreaManager>()) am->destroyAreaEnemies();
        a->destroy();
    }
}

void LevelGenerator::level(const EnemyData& enemyData) {
    static const std::vector<Enemy> kNone;
    // Missing slots read as an empty list, so short data still builds every area. kNone is static
    // because the lambda returns a reference to it.
    auto slot = [&](size_t i) -> const std::vector<Enemy>& {
        return i < enemyData.size() ? enemyData[i] : kNone;
    };

    areas = {};
    GlobalVariables* h = hub();
    // A scene still without its area templates keeps an empty stack rather than failing the
    // whole level preparation.
    if (!freearea || !enemyarea || !bossarea) {
        engine::log("No area templates: the level stays empty");
        buildingExists = false;
        enemyLeft = totalEnemy;
        return;
    }
    ColorManager* colors = h ? h->colorManager : nullptr;
    // Read once, in the theme's order.
    Color start, c1, c2, c3, c4;
    if (colors) {
        start = colors->getStart();
        c1 = colors->getColor1();
        c2 = colors->getColor2();
        c3 = colors->getColor3();
        c4 = colors->getColor4();
    }

    Vec3 cam{};
    if (engine::Camera* camera = scene().mainCamera()) cam = camera->gameObject().position();
    ObjRef first = scene().instantiate(freearea, {cam.x, cam.y, 0}, 90, spawnAreaEnvironment);
    first->setName("area-0");
    paint(first, start, c1);
    areas.push_back(first);

    // Each pair starts with the colour the area below ended on: the first area ends on c1, the
    // enemy areas run c1-c2, c2-c3, c3-c4, c4-c1 and c1-c3, and the boss area goes on from c3.
    // Keep this chain when changing a pair, or a hard edge shows between areas.
    const std::pair<Color, Color> gradients[5] = {{c1, c2}, {c2, c3}, {c3, c4}, {c4, c1}, {c1, c3}};
    ObjRef below = first;
    for (size_t i = 0; i < 5; ++i) {
        // Slot i fills areas[i + 1], since areas[0] is the free area.
        below = putter(enemyarea, below, gradients[i].first, gradients[i].second, slot(i), false);
        areas.push_back(below);
    }
    ObjRef boss = putter(bossarea, below, c3, c4, slot(5), true);
    areas.push_back(boss);

    int saved = h && h->permData ? h->permData->savedLevel : 0;
    // The building follows the saved level, while the enemies follow the hub's level number. A
    // saved level of 3 or more also proves that h is set, so h is read without another test.
    if (saved >= 3 && h->buildingManager && h->buildingManager->isProper() && freeareaText &&
        buildingarea) {
        buildingExists = true;
        ObjRef text = putterFree(freeareaText, boss, c4, c1);
        areas.push_back(text);
        ObjRef building = h->buildingManager->getProperBuilding();
        areas.push_back(putterBuilding(buildingarea, text, c1, c3, building));
    } else {
        buildingExists = false;
    }

    enemyLeft = totalEnemy;
}

ObjRef LevelGenerator::placeArea(ObjRef type, ObjRef bg, Color color1, Color color2,
                                 std::string name) {
    Vec3 top = bg->find("top")->position();
    // Lifts the new area by the template's own distance from origin to "top", so one whose origin
    // is its middle sits edge to edge on the area below. With the lower top at y 10 and a rise of
    // 6, the origin lands at y 16.
    float rise = type->find("top")->position().y - type->position().y;
    ObjRef a = scene().instantiate(type, {top.x, top.y + rise, 0}, 90, spawnAreaEnvironment);
    a->setName(std::move(name));
    area += 1;
    paint(a, color1, color2);
    return a;
}

void LevelGenerator::paint(ObjRef a, Color color1, Color color2) {
    GlobalVariables* h = hub();
    auto* sprite = a->getComponent<engine::SpriteRenderer>();
    if (sprite && h && h->colorManager)
        h->colorManager->setGradient(sprite->material, color1, color2);
}

ObjRef LevelGenerator::putter(ObjRef type, ObjRef bg, Color color1, Color color2,
                              const std::vector<Enemy>& enemyPoints, bool boss) {
    // The name is built before placeArea raises `area`, so the number is the one from before this
    // placement.
    ObjRef a =
        placeArea(type, bg, color1, color2, boss ? "bossarea" : "area-" + std::to_string(area));
    enemySpawner(a, enemyPoints);
    totalEnemy += static_cast<float>(enemyPoints.size());
    return a;
}

ObjRef LevelGenerator::putterFree(ObjRef type, ObjRef bg, Color color1, Color color2) {
    return placeArea(type, bg, color1, color2, "textarea");
}

ObjRef LevelGenerator::putterBuilding(ObjRef type, ObjRef bg, Color color1, Color color2,
                                      ObjRef building) {
    ObjRef a = placeArea(type, bg, color1, color2, "buildingarea");
    buildingSpawner(a, building);
    totalEnemy += 1;
    return a;
}

void LevelGenerator::enemySpawner(ObjRef bg, const std::vector<Enemy>& enemyPoints) {
    auto* am = bg->getComponent<AreaManager>();
    for (const Enemy& p : enemyPoints) {
        ObjRef marker = bg->find(markerName(p.position));
        if (!marker || !p.type) {
            engine::log("No enemy for " + bg->name() + "/" + markerName(p.position));
            continue;
        }
        Vec3 m = marker->position();
        ObjRef e = scene().instantiate(p.type, {m.x, m.y, 0}, 0, spawnAreaEnemies);
        e->setName(p.type->name());
        if (e->tag().find("boss") != std::string::npos) {
            // A boss whose health cannot be raised is logged and still joins its area with the
            // health of its template.
            try {
                auto* ai = e->getComponent<EnemyAI>();
                if (!ai) throw engine::MissingObject("boss without EnemyAI: " + e->name());
                GlobalVariables* h = hub();
                int add =
                    h && h->remoteDataManager ? h->remoteDataManager->getData("enemyhealthadd") : 0;
                // A remote value at the end of the range stops there instead of wrapping.
                ai->health = engine::saturatedAdd(ai->health, add);
            } catch (const std::exception& ex) {
                engine::log(ex.what());
            }
        }
        if (am) am->addEnemy(e);
    }
}

void LevelGenerator::buildingSpawner(ObjRef bg, ObjRef buildingPrefab) {
    ObjRef point = bg->find("buildingpt");
    if (!point || !buildingPrefab) {
        engine::log("No building for " + bg->name());
        return;
    }
    Vec3 p = point->position();
    ObjRef b = scene().instantiate(buildingPrefab, {p.x, p.y, 0}, 0, spawnAreaEnemies);
    if (auto* am = bg->getComponent<AreaManager>()) am->addEnemy(b);
}

// ---- the fixed levels ----

const FixedLevel& LevelGenerator::fixedLevel(int number) const {
    // An empty static table serves numbers outside 1 to levels.size(), so the returned reference
    // stays valid.
    static const FixedLevel kNone;
    if (number < 1 || number > static_cast<int>(catalogue.levels.size())) return kNone;
    return catalogue.levels[static_cast<size_t>(number - 1)];
}

void LevelGenerator::buildFixed(const FixedLevel& table) {
    EnemyData data(kSlots);
    for (size_t s = 0; s < table.areas.size(); ++s) {
        for (const FixedPlacement& p : table.areas[s]) {
            ObjRef type;
            switch (p.pick) {
                case FixedPick::Enemy1:
                    type = enemy1;
                    break;
                case FixedPick::Threehead:
                    type = enemyThreehead;
                    break;
                case FixedPick::TwoGunner:
                    type = enemyTwoGunner;
                    break;
                case FixedPick::Hitter:
                    type = enemyHitter;
                    break;
                case FixedPick::HitterTwo:
                    type = enemyHitterTwo;
                    break;
                case FixedPick::HitterThree:
                    type = enemyHitterThree;
                    break;
                case FixedPick::Pool:
                    type = at(enemies, p.index);
                    break;
                case FixedPick::Boss:
                    type = at(bosses, p.index);
                    break;
            }
            // markerEnd is exclusive: marker 5 with markerEnd 8 draws 5, 6 or 7, while markerEnd 6
            // gives 5 without a draw.
            int marker = p.markerEnd > p.marker + 1 ? draw(p.marker, p.markerEnd) : p.marker;
            data[s].push_back({type, marker});
        }
    }
    level(data);
}

// The numbered entries go straight to buildFixed and skip init's clearing, so call destroyAreas
// first; otherwise the old areas stay in the scene and totalEnemy grows from its former value.
void LevelGenerator::level1() {
    buildFixed(fixedLevel(1));
}
void LevelGenerator::level2() {
    buildFixed(fixedLevel(2));
}
void LevelGenerator::level3() {
    buildFixed(fixedLevel(3));
}
void LevelGenerator::level4() {
    buildFixed(fixedLevel(4));
}
void LevelGenerator::level4Easy() {
    buildFixed(catalogue.level4Easy);
}
void LevelGenerator::level5() {
    buildFixed(fixedLevel(5));
}
void LevelGenerator::level6() {
    buildFixed(fixedLevel(6));
}
void LevelGenerator::level7() {
    buildFixed(fixedLevel(7));
}
void LevelGenerator::level8() {
    buildFixed(fixedLevel(8));
}
void LevelGenerator::level9() {
    buildFixed(fixedLevel(9));
}
void LevelGenerator::level10() {
    buildFixed(fixedLevel(10));
}
void LevelGenerator::level11() {
    buildFixed(fixedLevel(11));
}
void LevelGenerator::level12() {
    buildFixed(fixedLevel(12));
}
void LevelGenerator::level13() {
    buildFixed(fixedLevel(13));
}
void LevelGenerator::level14() {
    buildFixed(fixedLevel(14));
}
void LevelGenerator::level15() {
    buildFixed(fixedLevel(15));
}
void LevelGenerator::level16() {
    buildFixed(fixedLevel(16));
}
void LevelGenerator::level17() {
    buildFixed(fixedLevel(17));
}
void LevelGenerator::level18() {
    buildFixed(fixedLevel(18));
}
void LevelGenerator::level19() {
    buildFixed(fixedLevel(19));
}
void LevelGenerator::level20() {
    buildFixed(fixedLevel(20));
}

// ---- random levels ----

std::vector<Enemy> LevelGenerator::randomEnemyArea(int n, int poolLimit) {
    // Markers are taken out as they are used, so no two enemies share one and at most three fit,
    // whatever n is.
    std::vector<int> free = {7, 8, 11};
    bool strongChosen = false;
    std::vector<Enemy> out;
    for (int k = 0; k < n && !free.empty(); ++k) {
        int pick = draw(0, static_cast<int>(free.size()));
        int position = free[pick];
        free.erase(free.begin() + pick);
        int i = draw(0, poolLimit);
        // Index 9 and up counts as strong, and an area gets one at most: with a limit of 15, draws
        // of 12 and then 10 keep the 12 and replace the 10 with 0 or 1. A limit of 9 or less never
        // reaches either branch.
        if (i >= 9 && strongChosen)
            i = draw(0, 2);
        else if (i >= 9)
            strongChosen = true;
        out.push_back({at(enemies, i), position});
    }
    return out;
}

void LevelGenerator::prepareLevel() {
    EnemyData data(kSlots);
    // Upper bounds are exclusive, so only the third area, with 15, can hold a strong enemy.
    const int limits[4] = {8, 8, 15, 8};
    for (int s = 0; s < 4; ++s) {
        int n = draw(1, 3);
        data[s] = randomEnemyArea(n, limits[s]);
    }

    int lvl = hubLevel();
    int size = static_cast<int>(enemies.size());
    // Higher levels open more of the end of the pool. With 40 entries, level 30 gives 29 and so
    // indexes 19 to 28; the pool needs more than 30 entries for that range to hold anything.
    int upper = lvl <= 36 ? size - 11 : lvl <= 45 ? size - 7 : lvl <= 50 ? size - 3 : size;
    data[4] = {{at(enemies, draw(19, upper)), 11}};

    // k is 1 or 2, so about half of the boss areas also get one of the first two enemies, at
    // marker 5 or 6.
    int k = draw(1, 3);
    data[5].push_back({at(bosses, draw(0, static_cast<int>(bosses.size()))), 11});
    if (k == 2) {
        ObjRef second = at(enemies, draw(0, 2));
        data[5].push_back({second, draw(5, 7)});
    }
    level(data);
}

// Entries past 24 go to marker 11 whatever the caller asks: index 24 with marker 7 stays at 7,
// index 25 moves to 11.
Enemy LevelGenerator::strongAt(int index, int marker) const {
    return {at(enemies, index), index > 24 ? 11 : marker};
}

std::vector<Enemy> LevelGenerator::randomSingle(int limit, int strongMarker, int weakMarker,
                                                std::initializer_list<int> plainMarkers) {
    // Of six equal outcomes, 0, 2 and 4 give one enemy from index 8 up to limit - 1, 1 and 3 give
    // one of the first nine, and 5 gives an enemy1 on each plain marker.
    int k = draw(0, 6);
    if (k % 2 == 0) return {strongAt(draw(8, limit), strongMarker)};
    if (k != 5) return {{at(enemies, draw(0, 9)), weakMarker}};
    std::vector<Enemy> out;
    for (int m : plainMarkers) out.push_back({enemy1, m});
    return out;
}

void LevelGenerator::bossesRandomPerArea() {
    GlobalVariables* h = hub();
    if (h && h->remoteDataManager && h->remoteDataManager->getData("easystep1") != 0) {
        bossesRandomPerAreaMadeEasy();
        return;
    }
    int lvl = hubLevel();
    int size = static_cast<int>(enemies.size());
    int limit, minimum;
    // limit is exclusive and grows with the level, while minimum applies to the second area alone.
    // With 40 entries, level 32 draws there from 0 to 32 and level 42 from 25 to 36.
    if (lvl < 30) {
        limit = size - 11;
        minimum = 0;
    } else if (lvl < 40) {
        limit = size - 7;
        minimum = 0;
    } else if (lvl <= 45) {
        limit = size - 3;
        minimum = 25;
    } else {
        limit = size;
        minimum = 25;
    }

    EnemyData data(kSlots);
    data[0].push_back({at(enemies, draw(0, limit)), 7});
    data[0].push_back({at(enemies, draw(0, 2)), 10});
    data[1].push_back({at(enemies, draw(minimum, limit)), 11});
    data[2].push_back({at(enemies, draw(0, limit)), 10});
    data[2].push_back({at(enemies, draw(0, 2)), 9});
    data[3].push_back({at(enemies, draw(0, limit)), 9});
    data[3].push_back({at(enemies, draw(0, 2)), 10});
    data[4].push_back({at(bosses, draw(0, 25)), 11});
    data[5].push_back({at(bosses, draw(0, 25)), 11});
    level(data);
}

// Slots 0 and 2 hold one enemy where bossesRandomPerArea puts two, and the pool opens in one more
// step, at level 35. Slot 3 can still get two, when randomSingle picks enemy1 on markers 7 and 8.
void LevelGenerator::bossesRandomPerAreaMadeEasy() {
    int lvl = hubLevel();
    int size = static_cast<int>(enemies.size());
    int limit, minimum = 0;
    if (lvl < 30) {
        limit = size - 11;
    } else if (lvl < 35) {
        limit = size - 9;
    } else if (lvl < 40) {
        limit = size - 7;
    } else if (lvl <= 45) {
        limit = size - 3;
        minimum = 25;
    } else {
        limit = size;
        minimum = 25;
    }

    EnemyData data(kSlots);
    data[0].push_back(strongAt(draw(0, limit), 7));
    data[1].push_back({at(enemies, draw(minimum, limit)), 11});
    data[2].push_back(strongAt(draw(0, limit), 10));
    data[3] = randomSingle(limit, 7, 8, {7, 8});
    data[4].push_back({at(bosses, draw(0, 25)), 11});
    data[5].push_back({at(bosses, draw(0, 25)), 11});
    level(data);
}

void LevelGenerator::doubleBosses() {
    int lvl = hubLevel();
    int size = static_cast<int>(enemies.size());
    int limit = lvl < 25    ? size - 11
                : lvl <= 34 ? size - 9
                : lvl <= 40 ? size - 7
                : lvl <= 45 ? size - 3
                            : size;
    DoubleBoss pair;
    if (!doublebosses.empty()) pair = doublebosses[draw(0, static_cast<int>(doublebosses.size()))];

    EnemyData data(kSlots);
    data[0] = randomSingle(limit, 7, 8, {7, 8, 11});
    data[1].push_back(strongAt(draw(0, limit), 8));
    data[2] = randomSingle(limit, 7, 7, {7, 8, 11});
    data[3] = randomSingle(limit, 7, 8, {7, 8});
    data[4] = randomSingle(limit, 7, 8, {7, 8});
    data[5].push_back({pair.boss1, 11});
    // The first boss has the fixed marker 11 and the second gets 3 or 4, so the two never share a
    // marker.
    data[5].push_back({pair.boss2, draw(3, 5)});
    level(data);
}

}  // namespace tumbrix
