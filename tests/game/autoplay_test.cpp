#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/services/desktop/desktop_ads.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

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

// Objects of the reward icons under `o` (the holders named "thearea" keep them).
size_t rewardIconParts(const engine::GameObject* o) {
    if (o->name() == "thearea") return subtreeSize(o->ref()) - 1;
    size_t n = 0;
    for (const engine::GameObject* c : o->children()) n += rewardIconParts(c);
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
        // The retry panels' reward icons are drawn anew for each failure, and icons differ in
        // their number of parts: they are not what piles up.
        for (engine::GameObject* root : g.scene->roots()) level += rewardIconParts(root);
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

// On the desktop ad network that always fills, the autopilot watches the videos it is offered
// and never presses anything while one covers the screen; with no fill it sees none and plays
// on. Either way every gold change is booked, so the bookings add up to the stored gold.
class AutoplayVideos : public ::testing::TestWithParam<double> {};

TEST_P(AutoplayVideos, TakesTheOffersANetworkFillsAndPressesNothingUnderAnAd) {
    const double fill = GetParam();
    engine::AdSimSettings sim;
    sim.fillRate = fill;
    sim.latency = 0.5;
    sim.rewardedSeconds = 3;
    sim.autoClose = true;
    engine::DesktopAds network(sim);
    GameFixture g;
    g.adNetwork = &network;
    g.launch();
    // A press (every press is a pointer event) counts as made under an ad when the ad was
    // there as the frame began (the press that opens one is not).
    bool adUp = false;
    int underAds = 0;
    g.scene->input().setObserver([&](const engine::InputEvent&) { underAds += adUp; });
    Autopilot pilot(*g.scene, 6, {});
    g.scene->setFrameHook([&] {
        adUp = network.overlayVisible();
        pilot.frame();
    });
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 40);
    ASSERT_EQ(pilot.levelsCleared(), 6);
    EXPECT_EQ(underAds, 0);
    int watched = g.analytics.count("rwd_completed");
    if (fill > 0) {
        EXPECT_GE(watched, 3) << "a wheel or booster offer ends every level";
        EXPECT_EQ(pilot.videosSeen(), watched);
    } else {
        EXPECT_EQ(watched, 0);
        EXPECT_EQ(pilot.videosSeen(), 0);
    }
    int booked = 0;
    bool wheel = false;
    for (const tumbrix::GoldFlow& f : pilot.goldFlows()) {
        booked += f.amount;
        wheel = wheel || f.what == "wheel";
    }
    EXPECT_EQ(booked, g.record().gold);  // a fresh install starts with none
    EXPECT_EQ(wheel, fill > 0);
}

INSTANTIATE_TEST_SUITE_P(Fill, AutoplayVideos, ::testing::Values(1.0, 0.0));

// A returning player with gold to spare and no booster in stock buys a pack from the start
// bar's shop and plays the level with it; the price is booked as spent on boosters.
TEST(Autoplay, GoldToSpareBuysAPackOfBoostersBeforeALevel) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.store.setInt("savedLevel", 4);
    g.store.setInt("gold", 9000);
    g.launch();
    std::vector<LevelResult> results;
    Autopilot pilot(*g.scene, 1, [&](const LevelResult& r) { results.push_back(r); });
    pilot.setVideos(false);
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 10);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().booster, "musta");
    std::vector<int> spent;
    for (const tumbrix::GoldFlow& f : pilot.goldFlows())
        if (f.what == "boosters") spent.push_back(f.amount);
    EXPECT_EQ(spent, std::vector<int>{-g.buttons().packPrice});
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
    pilot.setVideos(false);
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 10);
    EXPECT_EQ(g.hub().upgradeManager->currentCharLevel, 2);
    EXPECT_GE(g.record().gold, 900) << "nothing was bought";
}

}  // namespace

namespace {

// A full-screen ad over the level-end panel: the autopilot presses nothing under it, waits
// for the ad's countdown, closes it with its X and then answers the panel.
TEST(Autoplay, FullScreenAdIsClosedWithItsXAndNothingUnderItIsPressed) {
    engine::AdSimSettings s;
    s.latency = 0;
    s.interstitialSeconds = 2;
    engine::DesktopAds network{s};
    GameFixture g;
    g.adNetwork = &network;
    g.store.setInt("sessionStart", 3);
    g.store.setInt("savedLevel", 2);
    g.launch();
    g.run->seconds(4.6);
    ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
    g.hub().showLevelEndPanel();
    g.run->seconds(1.1);
    engine::ObjRef decline = g.scene->ui().findButton("noThanks");
    ASSERT_TRUE(g.scene->ui().reach(decline).reached) << "the level-end panel shows";
    engine::ObjRef panel = decline->parent()->parent();

    network.loadInterstitial();
    g.run->frames(2);
    network.showInterstitial();
    g.run->frames(1);
    ASSERT_TRUE(network.overlayVisible());
    EXPECT_FALSE(g.scene->ui().reach(decline).reached);
    Autopilot pilot(*g.scene, 100, {});
    pilot.setVideos(false);  // so "No, thanks" is what it answers the panel with
    pilot.attach();
    g.run->seconds(1.5);
    EXPECT_TRUE(network.overlayVisible()) << "the X closes it only once its countdown is over";
    EXPECT_TRUE(GameFixture::shown(panel)) << "nothing under the ad was pressed";

    ASSERT_TRUE(g.run->until([&] { return !network.overlayVisible(); }, 60 * 2))
        << "the autopilot presses the X";
    EXPECT_TRUE(GameFixture::shown(panel)) << "the press on the X reached nothing beneath";
    EXPECT_TRUE(g.run->until([&] { return !GameFixture::shown(panel); }, 60 * 5))
        << "then the panel is answered";
}

}  // namespace
