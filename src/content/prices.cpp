/*
 * Turns the opened price data into a Prices value, reading the score amounts from a nested entry,
 * which is finished before the file itself.
 */
#include "content/prices.h"

#include "content/data_entry.h"

namespace tumbrix::content {

Prices readPrices(const DataEntry& file) {
    Prices p;
    DataEntry score = file.item("score", "score");
    p.score.enemyHit = score.whole("enemyHit", 0, 1000000);
    p.score.enemyKill = score.whole("enemyKill", 0, 1000000);
    p.score.bossHit = score.whole("bossHit", 0, 1000000);
    p.score.bossKill = score.whole("bossKill", 0, 1000000);
    score.finish();
    file.finish();
    return p;
}

}  // namespace tumbrix::content
