#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/autopilot.h"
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
    ASSERT_EQ(results.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(results[i].level, i + 1);
        EXPECT_EQ(results[i].result, "cleared") << "level " << results[i].level;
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
    Autopilot pilot(*g.scene, 30, [&](const LevelResult& r) { results.push_back(r); });
    pilot.onLevelStart = [&](int) {
        tumbrix::LevelGenerator& gen = g.generator();
        size_t level = subtreeSize(gen.spawnAreaEnvironment) + subtreeSize(gen.spawnAreaEnemies) +
                       subtreeSize(gen.spawnAreaBullets);
        persistent.push_back(g.scene->liveObjectCount() - level);
    };
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 200);
    ASSERT_EQ(results.size(), 30u);
    ASSERT_GE(persistent.size(), 30u);
    // The first failure adds the retry panel's reward icons; after that the count must stay
    // flat: the later half may not rise above the earlier half.
    size_t half = persistent.size() / 2;
    size_t early = *std::max_element(persistent.begin(), persistent.begin() + half);
    size_t late = *std::max_element(persistent.begin() + half, persistent.end());
    EXPECT_LE(late, early + 4);
}

}  // namespace
