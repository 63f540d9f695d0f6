// A long autoplay from a fresh install meets the long-running goals: a building falls, the
// first collectable set is completed and a skin unlocks, each kept in the stored record.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/autopilot.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using tumbrix::Autopilot;
using tumbrix::LevelResult;

TEST(MetaAutoplay, FreshInstallBreaksABuildingCompletesASetAndUnlocksASkin) {
    GameFixture g;
    g.launch();
    std::vector<LevelResult> results;
    Autopilot pilot(*g.scene, 30, [&](const LevelResult& r) { results.push_back(r); });
    pilot.attach();
    g.run->until([&] { return pilot.done(); }, 60 * 60 * 200);
    // Thirty levels cleared; a failed try on the way (a retry) is part of play, not a fault.
    ASSERT_EQ(std::count_if(results.begin(), results.end(),
                            [](const LevelResult& r) { return r.result == "cleared"; }),
              30);
    EXPECT_GE(g.store.getInt("collectedFlags", 0), 1) << "a building was knocked down";
    EXPECT_GE(g.store.getInt("clctbl:egg:collected", 0), 10) << "the egg set is complete";
    EXPECT_EQ(g.analytics.count("clctbl_fin_egg"), 1);
    EXPECT_EQ(g.store.getInt("leafy", 0), 1) << "the first skin unlocked on reaching level 7";
}

}  // namespace
