#pragma once
// Score points of hits and kills, read from the data file "score.json".

namespace tumbrix::content {

class DataEntry;

/// Score points a hit or a kill is worth before the score manager's multipliers.
struct ScoreValues {
    int enemyHit = 0;
    int enemyKill = 0;
    int bossHit = 0;
    int bossKill = 0;
};

/// Reads "score.json" (its top level `file`).
ScoreValues readScoreValues(const DataEntry& file);

}  // namespace tumbrix::content
