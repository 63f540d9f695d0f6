#pragma once
// The game's tables, read from the JSON files of its data folder at start.

#include <filesystem>
#include <string>
#include <vector>

#include "content/ally_table.h"
#include "content/armor_table.h"
#include "content/building_table.h"
#include "content/enemy_table.h"
#include "content/score_values.h"
#include "content/shop_table.h"
#include "content/skin_looks.h"
#include "levels/color_template.h"
#include "levels/level_catalogue.h"

namespace tumbrix::content {

/// Everything the scene builders take from the data folder, one field per file.
struct GameData {
    /// "enemies.json": enemy and boss kinds, boss pairs.
    EnemyTable enemies;
    /// "levels.json": the fixed levels.
    LevelCatalogue levels;
    /// "themes.json": the area colour themes.
    std::vector<ColorTemplate> themes;
    /// "skins.json": the ball skins.
    std::vector<SkinLook> skins;
    /// "allies.json": the protector drones.
    AllyTable allies;
    /// "armor.json": the armor plates over the ball.
    ArmorTable armor;
    /// "buildings.json": the buildings at the end of some levels.
    BuildingTable buildings;
    /// "score.json": score points of hits and kills.
    ScoreValues score;
    /// "shop.json": gold prices of the shop.
    ShopTable shop;
};

/// Reads and checks every file of `dir`; throws DataError naming the file, the entry and the
/// field of the first fault.
GameData loadGameData(const std::filesystem::path& dir);

/// Where the data folder is: `chosen` when given (the --data option), else the TUMBRIX_DATA
/// setting, else "data" beside the running program.
std::filesystem::path findDataDir(const std::string& chosen = "");

}  // namespace tumbrix::content
