#pragma once
// Builds a level's stack of areas from enemy data and spawns its enemies and building.
//
// What the area templates must look like (freearea, enemyarea, bossarea, freeareaText,
// buildingarea):
// - Placed areas stand at rotation 90 (local +x points up the screen). Author each template
//   root at rotation 90 too, so the template reads as it will be placed.
// - A direct child "top" at the area's upper edge. The next area's origin goes to the world
//   point of the area below's "top", raised by the template's own rise: world y of the
//   template's "top" minus world y of the template root (both as authored). An area whose
//   origin is its centre and whose "top" sits at local (h, 0) therefore spans from origin - h
//   to origin + h, and areas of any heights stack edge to edge.
// - Direct children "e3" ... "e11" (enemy and boss areas; the catalogue uses 6 to 11 in enemy
//   areas and 3, 4, 5, 6, 11 in boss areas) where enemies are spawned, at z = 0 world.
// - The building area: a direct child "buildingpt" where the building stands.
// - A SpriteRenderer on the root: its material gets the area's "_Color"/"_Color2" gradient.
// - An AreaManager on the root (the area's enemy list); a collider for the area tracking.
// Enemy templates: tag "enemy" or "enemyboss" (a boss carries an EnemyAI whose health is
// raised at spawn). Pools: `enemies` with more than 30 entries, `bosses` with at least 25, one
// or more `doublebosses`. Without freearea, enemyarea or bossarea the stack stays empty; a
// placement whose marker or template is missing is skipped with a log line.

#include <initializer_list>
#include <string>
#include <vector>

#include "levels/double_boss.h"
#include "levels/enemy.h"
#include "levels/level_catalogue.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace tumbrix {

class GlobalVariables;

/// Stacks the start area, five enemy areas, the boss area and maybe a building area.
class LevelGenerator : public engine::Component {
  public:
    // Spawn parents.
    /// Parent of every enemy bullet.
    engine::ObjRef spawnAreaBullets;
    /// Parent of every spawned enemy and building.
    engine::ObjRef spawnAreaEnemies;
    /// Parent of every area and of every hit, injury and destroy effect.
    engine::ObjRef spawnAreaEnvironment;

    // Area templates.
    /// The start area, placed at the camera.
    engine::ObjRef freearea;
    /// The five enemy areas.
    engine::ObjRef enemyarea;
    /// The boss area.
    engine::ObjRef bossarea;
    /// The text area above the boss area when a building follows.
    engine::ObjRef freeareaText;
    /// The building area.
    engine::ObjRef buildingarea;

    // Named enemy kinds and the pools the level builders draw from.
    /// The plain enemy.
    engine::ObjRef enemy1;
    /// The three-headed enemy.
    engine::ObjRef enemyThreehead;
    /// The two-barrelled enemy.
    engine::ObjRef enemyTwoGunner;
    /// The hitters, plain and tougher.
    engine::ObjRef enemyHitter;
    engine::ObjRef enemyHitterTwo;
    engine::ObjRef enemyHitterThree;
    /// The general enemy pool (more than 30 entries).
    std::vector<engine::ObjRef> enemies;
    /// The boss pool (at least 25 entries).
    std::vector<engine::ObjRef> bosses;
    /// Boss pairs for the double-boss mix.
    std::vector<DoubleBoss> doublebosses;
    /// The fixed levels (the scene hands them over from its data files); levels after the
    /// last are random mixes.
    LevelCatalogue catalogue;

    // Level-end and retry panels (the current choice of each).
    engine::ObjRef levelCompPanel;
    engine::ObjRef levelCompPanel2;
    engine::ObjRef levelCompPanel3;
    engine::ObjRef levelCompPanel3plus;
    engine::ObjRef levelCompPanel4;
    engine::ObjRef restartPanel;
    engine::ObjRef retryPanel;
    engine::ObjRef retryPanel3;

    /// Placed enemies (and building) not yet destroyed.
    float enemyLeft = 0;
    /// Enemies (and building) placed in the current level.
    float totalEnemy = 0;
    /// The current level's areas, bottom to top.
    std::vector<engine::ObjRef> areas;
    /// Running number used in area names; never reset.
    int area = 1;
    /// The current level ends with a text area and a building area.
    bool buildingExists = false;

    /// Builds the stack for the hub's current level.
    void init(int targetLevel);
    /// Removes the current level's areas and enemies and zeroes the counters.
    void destroyAreas();
    /// Stacks the areas from 7 slots of enemy data and spawns the enemies.
    void level(const EnemyData& enemyData);
    /// Places an enemy or boss area above `bg` and spawns its enemies.
    engine::ObjRef putter(engine::ObjRef type, engine::ObjRef bg, engine::Color color1,
                          engine::Color color2, const std::vector<Enemy>& enemyPoints, bool boss);
    /// Places an area without enemies above `bg`.
    engine::ObjRef putterFree(engine::ObjRef type, engine::ObjRef bg, engine::Color color1,
                              engine::Color color2);
    /// Places the building area above `bg` and spawns its building.
    engine::ObjRef putterBuilding(engine::ObjRef type, engine::ObjRef bg, engine::Color color1,
                                  engine::Color color2, engine::ObjRef building);
    /// Instantiates an area's enemies at its markers.
    void enemySpawner(engine::ObjRef bg, const std::vector<Enemy>& enemyPoints);
    /// Instantiates the building at the area's "buildingpt" marker.
    void buildingSpawner(engine::ObjRef bg, engine::ObjRef buildingPrefab);
    /// Builds a fully random level.
    void prepareLevel();

    // Fixed levels and the random mixes used after level 20.
    /// Builds fixed level 1.
    void level1();
    /// Builds fixed level 2.
    void level2();
    /// Builds fixed level 3.
    void level3();
    /// Builds fixed level 4.
    void level4();
    /// Builds the easier variant of level 4.
    void level4Easy();
    /// Builds fixed level 5.
    void level5();
    /// Builds fixed level 6.
    void level6();
    /// Builds fixed level 7.
    void level7();
    /// Builds fixed level 8.
    void level8();
    /// Builds fixed level 9.
    void level9();
    /// Builds fixed level 10.
    void level10();
    /// Builds fixed level 11.
    void level11();
    /// Builds fixed level 12.
    void level12();
    /// Builds fixed level 13.
    void level13();
    /// Builds fixed level 14.
    void level14();
    /// Builds fixed level 15.
    void level15();
    /// Builds fixed level 16.
    void level16();
    /// Builds fixed level 17.
    void level17();
    /// Builds fixed level 18.
    void level18();
    /// Builds fixed level 19.
    void level19();
    /// Builds fixed level 20.
    void level20();
    /// Builds a random level with a boss in the last enemy area too.
    void bossesRandomPerArea();
    /// Builds the easier form of the boss-per-area mix.
    void bossesRandomPerAreaMadeEasy();
    /// Builds a random level whose boss area holds a pair of bosses.
    void doubleBosses();

  private:
    GlobalVariables* hub() const;
    int hubLevel() const;
    int draw(int minInclusive, int maxExclusive);
    /// Pool entry, or none when the index falls outside the pool.
    static engine::ObjRef at(const std::vector<engine::ObjRef>& pool, int index);
    /// Enemy data from a catalogue table.
    void buildFixed(const FixedLevel& table);
    /// Fixed level `number`, or none (an empty stack) when the catalogue has no such level.
    const FixedLevel& fixedLevel(int number) const;
    /// `prepareLevel`'s enemy area: n enemies on distinct markers of (7, 8, 11), at most one
    /// of pool index 9 or above.
    std::vector<Enemy> randomEnemyArea(int n, int poolLimit);
    /// One enemy drawn by kind: a strong one (index 8 up to `limit`, marker 11 above 24),
    /// a weak one (index below 9, at `weakMarker`), or plain enemies at `plainMarkers`.
    std::vector<Enemy> randomSingle(int limit, int strongMarker, int weakMarker,
                                    std::initializer_list<int> plainMarkers);
    /// Pool entry i at `marker`, or at 11 when i is above 24.
    Enemy strongAt(int index, int marker) const;
    /// Steps shared by the putters: position above `bg`, name, rotation, parent, gradient.
    engine::ObjRef placeArea(engine::ObjRef type, engine::ObjRef bg, engine::Color color1,
                             engine::Color color2, std::string name);
    void paint(engine::ObjRef area, engine::Color color1, engine::Color color2);
};

}  // namespace tumbrix
