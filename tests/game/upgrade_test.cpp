// The character level bought with gold, the fuel tank and its cans, and the recovery
// countdown, driven through the upgrade area's buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "combat/armor_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/fuel_recover_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "online/network_manager.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// Each test owns one GameFixture. A test seeds g.store first and then calls launch(). The tests
// that loop launch several times on the same fixture, so each round writes again the stored values
// that the round before may have changed.
class UpgradeTest : public ::testing::Test {
  protected:
    GameFixture g;

    void launch(const Remote& values = {}) {
        // Raises a missing or zero sessionStart to 1 and keeps a larger stored value. It has to be
        // in the store before g.launch() starts the game.
        g.store.setInt("sessionStart", std::max(1, g.store.getInt("sessionStart", 0)));
        g.launch();
        // The defaults go in first and the caller's values are laid over them, so a test that
        // passes one of these three keys overrides the 0.
        Remote all = {{"buildingon", 0}, {"internetprotect", 0}, {"rateus1", 0}};
        for (const auto& [k, v] : values) all[k] = v;
        g.setRemote(all);
        // The start panel is expected after 4.7 seconds of play. A failed ASSERT returns from
        // launch() alone; the test body carries on after the call.
        g.run->seconds(4.7);
        ASSERT_TRUE(shown(g.buttons().startPanel));
    }
    // Needs the start panel that launch() waits for. The extra frame lets the click take effect
    // before the area is checked.
    void openArea() {
        ASSERT_TRUE(click(g.scene->ui().findButton("upgrade")));
        g.run->frames(1);
        ASSERT_TRUE(shown(g.buttons().upgradeArea));
    }

    UpgradeManager& up() { return *g.hub().upgradeManager; }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& b) { return g.click(b); }
    std::string text(const ObjRef& o) { return o->getComponent<engine::Text>()->text(); }
    int gold() { return g.record().gold; }
    // Walks the whole scene tree with an explicit stack and counts objects by part of their name,
    // so a name with something added before or after still matches. Hidden objects count as well,
    // since nothing here asks whether they are shown.
    int popups() {
        int n = 0;
        std::vector<engine::GameObject*> todo(g.scene->roots().begin(), g.scene->roots().end());
        while (!todo.empty()) {
            engine::GameObject* o = todo.back();
            todo.pop_back();
            if (o->name().find("notEnoughGoldPrefab") != std::string::npos) ++n;
            for (engine::GameObject* k : o->children()) todo.push_back(k);
        }
        return n;
    }
};

// At level 1 a call to applyFuelUsage() leaves the tank at 100. The upgrade area still opens with
// the fuel block and the blocked buttons on view.
TEST_F(UpgradeTest, ANewPlayerHasAFullTankAndBurnsNoFuelBeforeTheFirstUpgrade) {
    launch();
    EXPECT_EQ(up().currentCharLevel, 1);
    EXPECT_FLOAT_EQ(up().currentFuel, 100);
    up().applyFuelUsage();
    EXPECT_FLOAT_EQ(up().currentFuel, 100);
    openArea();
    EXPECT_TRUE(shown(up().fuelupBlock));
    EXPECT_TRUE(shown(up().blockButtons));
    EXPECT_EQ(text(up().charLevelTxt), "LVL 1");
    EXPECT_EQ(text(up().priceTxt), "500") << "armorlvl2";
}

// The tank starts at 0, so the 100 afterwards can only come from the upgrade. Gold goes from 520
// to 20, which pins the price at 500.
TEST_F(UpgradeTest, UpgradingTakesThePriceAndRefillsTheTank) {
    g.store.setInt("gold", 520);
    g.store.setFloat("currentFuel", 0);
    launch();
    openArea();
    ASSERT_TRUE(click(up().upgradeButton));
    g.run->frames(1);
    EXPECT_EQ(up().currentCharLevel, 2);
    // The store is checked beside the field, because the next launch reads the level from there.
    EXPECT_EQ(g.store.getInt("currentCharLevel"), 2);
    EXPECT_EQ(gold(), 20);
    EXPECT_FLOAT_EQ(up().currentFuel, 100);
    EXPECT_FALSE(shown(up().fuelupBlock));
    EXPECT_EQ(text(up().charLevelTxt), "LVL 2");
    EXPECT_EQ(g.analytics.count("upgrade_to_2"), 1);

    // The next level costs 500 too; 20 gold is not enough and nothing changes.
    ASSERT_TRUE(click(up().upgradeButton));
    g.run->frames(1);
    EXPECT_EQ(up().currentCharLevel, 2);
    EXPECT_EQ(gold(), 20);
    // Exactly one popup also proves that the first, paid upgrade raised none.
    EXPECT_EQ(popups(), 1);
}

TEST_F(UpgradeTest, AtTheLastArmorTheUpgradeButtonIsGone) {
    g.store.setInt("currentCharLevel", 14);
    launch();
    openArea();
    EXPECT_FALSE(shown(up().upgradeButton));
    g.store.setInt("gold", 100000);
    // With the button hidden a click cannot reach this path, so the method is called directly: the
    // level must hold at 14 there too, not just in the interface.
    up().upgrade();
    EXPECT_EQ(up().currentCharLevel, 14);
}

// Five uses at level 3 take the tank from 100 to 0, which is 20 a use on average. With one can in
// store the same five uses end at 100 and the can is spent.
TEST_F(UpgradeTest, FiveArmoredLevelsEmptyTheTankAndACanRefillsIt) {
    for (int cans : {0, 1}) {
        SCOPED_TRACE(std::to_string(cans) + " cans");
        g.store.setInt("currentCharLevel", 3);
        g.store.setFloat("currentFuel", 100);
        g.store.setInt("bidon", cans);
        launch();
        for (int i = 0; i < 5; ++i) up().applyFuelUsage();
        if (cans == 0) {
            EXPECT_FLOAT_EQ(up().currentFuel, 0);
            EXPECT_EQ(up().focus->getComponent<engine::Image>()->color, engine::Color(1, 0, 0, 1));
            EXPECT_TRUE(up().nofuel->activeSelf());
        } else {
            EXPECT_FLOAT_EQ(up().currentFuel, 100);
            EXPECT_EQ(up().bidon, 0);
            EXPECT_EQ(text(up().bidonTxt), "0");
        }
        // Whatever the round ended with must also be in the store: 0 without a can, 100 with one.
        EXPECT_FLOAT_EQ(g.store.getFloat("currentFuel"), up().currentFuel);
    }
}

TEST_F(UpgradeTest, TheArmorSwitchStopsFuelUseAndHidesTheArmor) {
    g.store.setInt("currentCharLevel", 2);
    launch();
    openArea();
    ArmorManager& armor = *g.hub().armorManager;
    ASSERT_TRUE(click(up().disableButton));
    g.run->frames(1);
    EXPECT_FALSE(armor.armorEnabled);
    // The label names what the next click will do, so it reads ENABLE while the armor is off.
    EXPECT_EQ(text(up().disableButton->child(0)), "ENABLE ARMOR");
    // Every armor prefab has to be hidden, not only the one for the current level.
    for (const Armor& a : armor.armors) EXPECT_FALSE(shown(a.prefab));
    up().applyFuelUsage();
    EXPECT_FLOAT_EQ(up().currentFuel, 100);
    ASSERT_TRUE(click(up().disableButton));
    g.run->frames(1);
    EXPECT_TRUE(armor.armorEnabled);
    EXPECT_EQ(text(up().disableButton->child(0)), "DISABLE ARMOR");
}

// A refill that passes 100 turns 100 units into one can and leaves the rest in the tank. An ad
// gives 60: from 50 that makes 110, so one can and 10 left. A tank already above 100 gains nothing
// from the ad.
TEST_F(UpgradeTest, AddedFuelOverflowsIntoACan) {
    struct Case {
        const char* op;
        float before;
        float after;
        int cans;
    };
    // The oneLevel refill adds 20, so 90 becomes 110 and leaves 10 with a can. From 130, full and
    // half end as if they had started at 100: 200 leaves 100 and 150 leaves 50, each with one can.
    // Reaching exactly 100 from 0 makes no can.
    const Case cases[] = {
        {"ad", 50, 10, 1},     {"ad", 100, 60, 1},      {"ad", 30, 90, 0},
        {"ad", 120, 120, 0},   {"oneLevel", 90, 10, 1}, {"full", 100, 100, 1},
        {"full", 130, 100, 1}, {"half", 130, 50, 1},    {"full", 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " from " + std::to_string(c.before));
        g.store.setInt("currentCharLevel", 2);
        g.store.setFloat("currentFuel", c.before);
        g.store.setInt("bidon", 0);
        launch();
        std::string op = c.op;
        if (op == "ad") up().fillFuelByAd();
        if (op == "oneLevel") up().fillFuelByAdOneLevel();
        if (op == "full") up().fullFuelFull();
        if (op == "half") up().fullFuelHalf();
        EXPECT_FLOAT_EQ(up().currentFuel, c.after);
        EXPECT_EQ(up().bidon, c.cans);
        EXPECT_EQ(g.store.getInt("bidon"), c.cans);
    }
}

// A price of 150 buys 20 units, 50 to 70, and leaves 1050 gold. A price of 1000 buys 100 units: 50
// becomes 150, which is one can and 50 in the tank.
TEST_F(UpgradeTest, BuyingFuelCostsThePriceAndGivesWhatThePriceBuys) {
    struct Case {
        int price;
        float after;
        int cans;
    };
    // At the full price a whole tank goes in; what overflows becomes a can.
    for (Case c : {Case{150, 70, 0}, Case{1000, 50, 1}}) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        g.store.setInt("currentCharLevel", 2);
        g.store.setFloat("currentFuel", 50);
        g.store.setInt("bidon", 0);
        g.store.setInt("gold", 1200);
        launch({{"fuelPriceVal", c.price}});
        openArea();
        ASSERT_EQ(up().fuelPrice, c.price);
        EXPECT_EQ(text(up().panel->find("fuelup/gold")), std::to_string(c.price));
        ASSERT_TRUE(click(up().purchaseFuelButton));
        g.run->frames(1);
        EXPECT_EQ(gold(), 1200 - c.price);
        EXPECT_FLOAT_EQ(up().currentFuel, c.after);
        EXPECT_EQ(up().bidon, c.cans);
    }
    // Short of gold, the video button takes the place of the gold one.
    g.store.setInt("gold", 10);
    launch();
    openArea();
    EXPECT_FALSE(shown(up().purchaseFuelButton));
    EXPECT_TRUE(shown(up().fuelAdButton));
    // The gold button is hidden, so the purchase is called directly. It must leave the 10 gold
    // alone and raise the popup.
    up().purchaseFuel();
    EXPECT_EQ(gold(), 10);
    EXPECT_EQ(popups(), 1);
}

TEST_F(UpgradeTest, AnEmptyTankCountsDownToItsRecovery) {
    g.store.setInt("currentCharLevel", 2);
    g.store.setFloat("currentFuel", 0);
    launch({{"recoverfuelcdwn", 1}, {"recoverfueltime", 10800}});
    NetworkManager& net = *g.hub().networkManager;
    // These two fields are set by hand in place of a server answer. They must be set before
    // refreshFuel(), because without a server time no deadline is stored.
    net.dateOk = true;
    // The stored deadline keeps whole seconds; a server time on a whole second counts exactly.
    net.currentTime = std::chrono::time_point_cast<std::chrono::seconds>(engine::WallClock::now());
    up().refreshFuel();
    EXPECT_TRUE(up().recoverFuelCountdown->activeSelf());
    EXPECT_FALSE(up().needsFuel->activeSelf());
    ASSERT_TRUE(g.store.has("nextFuelRecoverTime"));
    auto* clock = g.hub().fuelRecoverManager->countDownText.get();
    // 10800 seconds are three hours, and the clock already reads one second less when it is first
    // checked.
    EXPECT_EQ(clock->text(), "02:59:59");
    // A little more than one second, so that the clock is surely past its next step.
    g.run->seconds(1.05);
    EXPECT_EQ(clock->text(), "02:59:58");
}

// The recovery takes 3 seconds and the run lasts 4. The tank ends at the remote recoverfuelBy of
// 70 rather than full, and the stored deadline is removed so that the countdown is over.
TEST_F(UpgradeTest, TheRecoveryFillsTheTankWhenTheTimeRunsOut) {
    g.store.setInt("currentCharLevel", 2);
    g.store.setFloat("currentFuel", 0);
    launch({{"recoverfuelcdwn", 1}, {"recoverfueltime", 3}, {"recoverfuelBy", 70}});
    NetworkManager& net = *g.hub().networkManager;
    net.dateOk = true;
    net.currentTime = engine::WallClock::now();
    up().refreshFuel();
    g.run->seconds(4);
    EXPECT_FLOAT_EQ(up().currentFuel, 70);
    EXPECT_FALSE(g.store.has("nextFuelRecoverTime"));
    EXPECT_FALSE(up().recoverFuelCountdown->activeSelf());
}

// The run of 5 seconds is longer than the 3 second recovery, yet the tank stays empty. The
// countdown object is on view, but no deadline is written.
TEST_F(UpgradeTest, WithoutServerTimeTheCountdownNeverStarts) {
    g.store.setInt("currentCharLevel", 2);
    g.store.setFloat("currentFuel", 0);
    launch({{"recoverfuelcdwn", 1}, {"recoverfueltime", 3}});
    up().refreshFuel();
    g.run->seconds(5);
    EXPECT_FLOAT_EQ(up().currentFuel, 0);
    EXPECT_TRUE(up().recoverFuelCountdown->activeSelf());
    EXPECT_FALSE(g.store.has("nextFuelRecoverTime"));
}

}  // namespace

namespace {

// Taking away a price of -1000 would turn 5000 gold into 6000, and INT_MIN cannot be negated in an
// int. Both have to act as a price of 0: the level rises and the gold stays. The level is put back
// to 1 each round because the previous one left it at 2.
TEST_F(UpgradeTest, ANegativeRemotePriceNeverPaysThePlayer) {
    for (long long price : {-1000LL, static_cast<long long>(INT_MIN)}) {
        SCOPED_TRACE(price);
        g.store.setInt("gold", 5000);
        g.store.setInt("currentCharLevel", 1);
        launch({{"armorlvl2", price}});
        openArea();
        ASSERT_TRUE(click(up().upgradeButton));
        g.run->frames(1);
        EXPECT_EQ(up().currentCharLevel, 2);
        EXPECT_EQ(gold(), 5000);
        EXPECT_EQ(g.store.getInt("gold"), 5000);
    }
}

// A stored level of -7 is raised to 1 and a can count of INT_MIN to 0 at launch. Adding 5 cans to
// INT_MAX - 1 would overflow the int, so the count has to stop at INT_MAX.
TEST_F(UpgradeTest, StoredLevelsAndCansOutOfRangeAreHeldToIt) {
    g.store.setInt("currentCharLevel", -7);
    g.store.setInt("bidon", INT_MIN);
    launch();
    EXPECT_EQ(up().currentCharLevel, 1);
    EXPECT_EQ(up().bidon, 0);
    up().bidon = INT_MAX - 1;
    up().currentFuel = 50;
    up().addBidon(5);
    EXPECT_EQ(up().bidon, INT_MAX);
}

}  // namespace

namespace {

// INT_MIN comes out as unlock level 0 and INT_MAX as INT_MAX - 1. With bounds this far apart,
// careless int arithmetic on their difference would overflow, so the percentage is checked to stay
// within 0 to 100.
TEST_F(UpgradeTest, SkinUnlockLevelsAtTheIntEndsKeepTheProgressInRange) {
    g.store.setInt("savedLevel", 5);
    launch({{"skinlvl2n", INT_MIN}, {"skinlvl3n", INT_MAX}, {"skinlvl18n", INT_MAX}});
    SkinManager& skins = *g.hub().skinManager;
    EXPECT_EQ(skins.skinModels.at(1).unlockLevel, 0);
    EXPECT_EQ(skins.skinModels.at(2).unlockLevel, INT_MAX - 1);
    for (int ahead : {0, 1}) {
        int percent = skins.calculatePercent(ahead);
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    EXPECT_FALSE(skins.isProperToShow(0));
}

}  // namespace
