#include "levels/level_generator.h"

namespace tumbrix {

void LevelGenerator::init(int) {}

void LevelGenerator::destroyAreas() {}

void LevelGenerator::level(const EnemyData&) {}

engine::ObjRef LevelGenerator::putter(engine::ObjRef, engine::ObjRef, engine::Color, engine::Color,
                                      const std::vector<Enemy>&, bool) {
    return {};
}

engine::ObjRef LevelGenerator::putterFree(engine::ObjRef, engine::ObjRef, engine::Color,
                                          engine::Color) {
    return {};
}

engine::ObjRef LevelGenerator::putterBuilding(engine::ObjRef, engine::ObjRef, engine::Color,
                                              engine::Color, engine::ObjRef) {
    return {};
}

void LevelGenerator::enemySpawner(engine::ObjRef, const std::vector<Enemy>&) {}

void LevelGenerator::buildingSpawner(engine::ObjRef, engine::ObjRef) {}

void LevelGenerator::prepareLevel() {}

void LevelGenerator::level1() {}

void LevelGenerator::level2() {}

void LevelGenerator::level3() {}

void LevelGenerator::level4() {}

void LevelGenerator::level4Easy() {}

void LevelGenerator::level5() {}

void LevelGenerator::level6() {}

void LevelGenerator::level7() {}

void LevelGenerator::level8() {}

void LevelGenerator::level9() {}

void LevelGenerator::level10() {}

void LevelGenerator::level11() {}

void LevelGenerator::level12() {}

void LevelGenerator::level13() {}

void LevelGenerator::level14() {}

void LevelGenerator::level15() {}

void LevelGenerator::level16() {}

void LevelGenerator::level17() {}

void LevelGenerator::level18() {}

void LevelGenerator::level19() {}

void LevelGenerator::level20() {}

void LevelGenerator::bossesRandomPerArea() {}

void LevelGenerator::bossesRandomPerAreaMadeEasy() {}

void LevelGenerator::doubleBosses() {}

}  // namespace tumbrix
