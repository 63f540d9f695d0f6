#include "content/level_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {
namespace {

// The five enemy areas bottom to top, then the boss area; markers "e3" to "e11".
constexpr const char* kAreas[6] = {"area1", "area2", "area3", "area4", "area5", "bossArea"};
constexpr int kFirstMarker = 3;
constexpr int kLastMarker = 11;
// An area holds one placement for each of its markers at most.
constexpr int kMaxPlacements = kLastMarker - kFirstMarker + 1;

FixedPlacement readPlacement(const DataEntry& e, const EnemyTable& enemies) {
    FixedPlacement p;
    int named = int(e.has("enemy")) + int(e.has("pool")) + int(e.has("boss"));
    if (named != 1) e.failEntry("expected exactly one of the fields \"enemy\", \"pool\", \"boss\"");
    if (e.has("enemy")) {
        using K = FixedPick;
        p.pick = e.choice<K>("enemy", {{"enemy1", K::Enemy1},
                                       {"threehead", K::Threehead},
                                       {"twoGunner", K::TwoGunner},
                                       {"hitter", K::Hitter},
                                       {"hitterTwo", K::HitterTwo},
                                       {"hitterThree", K::HitterThree}});
    } else if (e.has("pool")) {
        p.pick = FixedPick::Pool;
        p.index = e.whole("pool", 0, int(enemies.pool.size()) - 1);
    } else {
        p.pick = FixedPick::Boss;
        p.index = e.whole("boss", 0, int(enemies.bosses.size()) - 1);
    }
    p.marker = e.whole("marker", kFirstMarker, kLastMarker);
    // A range of markers is drawn from when the level is built.
    int last = e.has("markerTo") ? e.whole("markerTo", p.marker, kLastMarker) : p.marker;
    p.markerEnd = last + 1;
    e.finish();
    return p;
}

FixedLevel readLevel(const DataEntry& e, const EnemyTable& enemies) {
    FixedLevel level;
    for (int a = 0; a < 6; ++a) {
        std::vector<DataEntry> placements =
            e.list(kAreas[a], kAreas[a] + std::string(" placement"), 1);
        if (placements.size() > std::size_t(kMaxPlacements))
            e.listSize(kAreas[a], 0, kMaxPlacements);
        for (const DataEntry& p : placements) level.areas[a].push_back(readPlacement(p, enemies));
    }
    return level;
}

}  // namespace

LevelCatalogue readLevelCatalogue(const DataEntry& file, const EnemyTable& enemies) {
    LevelCatalogue catalogue;
    file.listSize("levels", 1, 1000);
    for (DataEntry& e : file.list("levels", "level", 1)) {
        int number = int(catalogue.levels.size()) + 1;
        // Written out so a reader of the file can find a level; they run in order.
        int written = e.whole("level", number, number);
        (void)written;
        catalogue.levels.push_back(readLevel(e, enemies));
        e.finish();
    }
    DataEntry easy = file.item("easyLevel4", "easy level 4");
    catalogue.level4Easy = readLevel(easy, enemies);
    easy.finish();
    file.finish();
    return catalogue;
}

}  // namespace tumbrix::content
