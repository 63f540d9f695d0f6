// The data tables: any bytes where one of the files of the data folder should be. Each reader
// must take the file or refuse it with a DataError, without a fault, however deep, long or
// oddly typed it is.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/color_themes.h"
#include "content/data_entry.h"
#include "content/game_data.h"
#include "content/level_table.h"

namespace {

using tumbrix::content::DataEntry;
using tumbrix::content::DataError;

template <class Read>
void tryReading(const std::string& text, Read read) {
    try {
        read(DataEntry::parse("data/table.json", text));
    } catch (const DataError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    namespace c = tumbrix::content;
    // The level catalogue indexes the enemy pools: the smallest the enemy table takes.
    c::EnemyTable enemies;
    enemies.pool.resize(31);
    enemies.bosses.resize(25);
    tryReading(text, [](const DataEntry& e) { (void)c::readEnemyTable(e); });
    tryReading(text, [&](const DataEntry& e) { (void)c::readLevelCatalogue(e, enemies); });
    tryReading(text, [](const DataEntry& e) { (void)c::readColorThemes(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readSkinLooks(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readAllyTable(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readArmorTable(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readBuildingTable(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readScoreValues(e); });
    tryReading(text, [](const DataEntry& e) { (void)c::readShopTable(e); });
    return 0;
}
