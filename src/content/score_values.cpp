/*
 * Reads four whole numbers by key, passing 0 and 1000000 with each, and calls finish once all have
 * been read.
 */
#include "content/score_values.h"

#include "content/data_entry.h"

namespace tumbrix::content {

ScoreValues readScoreValues(const DataEntry& file) {
    ScoreValues v;
    v.enemyHit = file.whole("enemyHit", 0, 1000000);
    v.enemyKill = file.whole("enemyKill", 0, 1000000);
    v.bossHit = file.whole("bossHit", 0, 1000000);
    v.bossKill = file.whole("bossKill", 0, 1000000);
    file.finish();
    return v;
}

}  // namespace tumbrix::content
