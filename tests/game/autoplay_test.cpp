#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;
using tumbrix::Autopilot;
using tumbrix::LevelResult;

namespace {

size_t subtreeSize(const engine::ObjRef& root) {
    if (!root) return 0;
    size_t n = 1;
    for (const engine::GameObject* c : root->children()) n += subtreeSize(c->ref());
    return n;
}

TEST(Autoplay, FreshInstallPlaysTheTutorialThenClearsLevelsOneToFive) {
    GameFixture g;
    g.launch();
    std::vector<LevelResult> results;
    Autopilot pilot(*g.scene, 5, [&](const LevelResult& r) { results.push_back(r); });
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 30);
    EXPECT_EQ(g.analytics.count("tutorial_started"), 1);
    ASSERT_EQ(pilot.levelsCleared(), 5);
    EXPECT_FALSE(pilot.stuck());
    // The easy first levels take one try each.
    ASSERT_EQ(results.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(results[i].level, i + 1);
        EXPECT_EQ(results[i].result, "cleared") << "level " << results[i].level;
        EXPECT_EQ(results[i].attempt, 1);
    }
    EXPECT_EQ(g.record().savedLevel, 5);  // the fifth level's end panel is showing
}

// Long run with deaths and retries: nothing throws, and what outlives a level does not pile up.
TEST(Autoplay, ThirtyLevelsRunWithoutGrowingTheScene) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.launch();
    std::vector<LevelResult> results;
    std::vector<size_t> persistent;
    bool sinceFailure = false;
    Autopilot pilot(*g.scene, 30, [&](const LevelResult& r) { results.push_back(r); });
    pilot.onLevelStart = [&](int) {
        tumbrix::LevelGenerator& gen = g.generator();
        size_t level = subtreeSize(gen.spawnAreaEnvironment) + subtreeSize(gen.spawnAreaEnemies) +
                       subtreeSize(gen.spawnAreaBullets);
        // The first failure adds the retry panel's reward icons: count from there on.
        bool failed = std::any_of(results.begin(), results.end(),
                                  [](const LevelResult& r) { return r.result != "cleared"; });
        if (failed && !sinceFailure) persistent.clear();
        sinceFailure = failed;
        persistent.push_back(g.scene->liveObjectCount() - level);
    };
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 200);
    ASSERT_EQ(pilot.levelsCleared(), 30);
    ASSERT_GE(results.size(), 30u);
    ASSERT_GE(persistent.size(), 8u);
    // The count must stay flat: the later half may not rise above the earlier half.
    size_t half = persistent.size() / 2;
    size_t early = *std::max_element(persistent.begin(), persistent.begin() + half);
    size_t late = *std::max_element(persistent.begin() + half, persistent.end());
    EXPECT_LE(late, early + 4);
}

// What a run leaves: its tries and the stored record.
struct RunTrace {
    std::vector<std::string> lines;
    std::vector<long long> stored;
};

RunTrace playSeeded(unsigned long long seed, int levels) {
    GameFixture g;
    g.build();
    g.scene->random().seed(seed);
    g.run->frames(1);
    RunTrace trace;
    Autopilot pilot(*g.scene, levels, [&](const LevelResult& r) {
        trace.lines.push_back(std::to_string(r.level) + " " + r.result + " " +
                              std::to_string(r.attempt) + " " + std::to_string(r.frames) + " " +
                              std::to_string(r.score) + " " + std::to_string(r.gold) + " " +
                              r.booster + " " + r.cause);
    });
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 60);
    for (const char* key :
         {"gold", "hiscore", "savedLevel", "sessionStart", "currentCharLevel", "bidon", "rateus"})
        trace.stored.push_back(g.store.getInt(key, -1));
    trace.stored.push_back(std::llround(g.store.getFloat("currentFuel", -1) * 100));
    trace.stored.push_back(g.record().score);
    return trace;
}

TEST(Autoplay, AFixedSeedPlaysTheSameRunTwice) {
    RunTrace a = playSeeded(11, 8);
    RunTrace b = playSeeded(11, 8);
    ASSERT_GE(a.lines.size(), 8u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.stored, b.stored);
    EXPECT_EQ(a.stored[2], 8);  // the eighth level's end was reached and stored
}

}  // namespace

namespace {

// Prices at the int limit: the autopilot's sums of a price and the fuel price must not wrap
// (a wrapped sum reads as affordable and the pilot presses what it cannot buy).
TEST(Autoplay, PricesAtTheIntLimitAreNeverTakenForAffordable) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.store.setInt("savedLevel", 3);
    g.store.setInt("currentCharLevel", 2);
    g.store.setFloat("currentFuel", 5);
    g.store.setInt("gold", 900);
    g.launch();
    std::map<std::string, long long> remote = {{"fuelPriceVal", INT_MAX}, {"internetprotect", 0}};
    for (int level = 2; level <= 14; ++level) remote["armorlvl" + std::to_string(level)] = INT_MAX;
    g.setRemote(remote);
    Autopilot pilot(*g.scene, 1, [](const LevelResult&) {});
    pilot.videos = false;
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 10);
    EXPECT_EQ(g.hub().upgradeManager->currentCharLevel, 2);
    EXPECT_GE(g.record().gold, 900) << "nothing was bought";
}

}  // namespace
