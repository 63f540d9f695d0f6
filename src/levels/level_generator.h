#pragma once
// Builds a level's stack of areas from enemy data and spawns its enemies and building.

#include <vector>

#include "levels/double_boss.h"
#include "levels/enemy.h"
#include "platform/component.h"

namespace tumbrix {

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
    engine::ObjRef freearea;
    engine::ObjRef enemyarea;
    engine::ObjRef bossarea;
    engine::ObjRef freeareaText;
    engine::ObjRef buildingarea;

    // Named enemy kinds and the pools the level builders draw from.
    engine::ObjRef enemy1;
    engine::ObjRef enemyThreehead;
    engine::ObjRef enemyTwoGunner;
    engine::ObjRef enemyHitter;
    engine::ObjRef enemyHitterTwo;
    engine::ObjRef enemyHitterThree;
    std::vector<engine::ObjRef> enemies;
    std::vector<engine::ObjRef> bosses;
    std::vector<DoubleBoss> doublebosses;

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
};

}  // namespace tumbrix
