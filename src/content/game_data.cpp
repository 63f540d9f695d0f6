/*
 * Loads the tables of the data folder into one GameData and works out where that folder is. The
 * first source that answers wins: the caller's choice, the environment variable, then a data
 * folder beside the program.
 */
#include "content/game_data.h"

#include <cstdlib>
#include <system_error>

#include "content/color_themes.h"
#include "content/data_entry.h"
#include "content/level_table.h"

namespace tumbrix::content {

GameData loadGameData(const std::filesystem::path& dir) {
    GameData data;
    // Enemies first: the levels name their pool and boss indices.
    data.enemies = readEnemyTable(DataEntry::load(dir, "enemies.json"));
    data.levels = readLevelCatalogue(DataEntry::load(dir, "levels.json"), data.enemies);
    data.themes = readColorThemes(DataEntry::load(dir, "themes.json"));
    data.skins = readSkinLooks(DataEntry::load(dir, "skins.json"));
    data.allies = readAllyTable(DataEntry::load(dir, "allies.json"));
    data.armor = readArmorTable(DataEntry::load(dir, "armor.json"));
    data.buildings = readBuildingTable(DataEntry::load(dir, "buildings.json"));
    data.score = readScoreValues(DataEntry::load(dir, "score.json"));
    data.shop = readShopTable(DataEntry::load(dir, "shop.json"));
    return data;
}

std::filesystem::path findDataDir(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TUMBRIX_DATA"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the folder is looked up relative to the working directory.
    if (ec) return "data";
    return program.parent_path() / "data";
}

}  // namespace tumbrix::content
