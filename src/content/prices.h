#pragma once
// Prices and amounts the scene gives the game's managers, read from the data file
// "prices.json". (Skin prices are in "skins.json", beside the skins.)

namespace tumbrix::content {

class DataEntry;

/// Score points a hit or a kill is worth before the score manager's multipliers.
struct ScoreValues {
    int enemyHit = 0;
    int enemyKill = 0;
    int bossHit = 0;
    int bossKill = 0;
};

struct Prices {
    ScoreValues score;
};

/// Reads "prices.json" (its top level `file`).
Prices readPrices(const DataEntry& file);

}  // namespace tumbrix::content
