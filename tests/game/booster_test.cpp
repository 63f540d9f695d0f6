// The booster stock, the slot row of the booster and upgrade area and the booster a level is
// played with, driven through the menu's buttons and the grants other features call.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/armor_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "economy/upgrade_manager.h"
#include "platform/physics/rigidbody2d.h"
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

// Stock and level are written to the fixture's store, then launch() brings the game to the menu,
// from where the tests click buttons or call the booster manager's grant methods. The results are
// read from three places: the manager's live counts, the stored "paid-" values and the objects
// shown on screen. Launching again on the same fixture plays a restart, because the store keeps
// its values; the managers are therefore fetched through the hub at each use and not cached.
class BoosterTest : public ::testing::Test {
  protected:
    GameFixture g;

    // A launch past the tutorial that ends in the menu at `level`.
    void launch(int level) {
        // Raises the stored count to at least 1 but keeps a larger one: 0 becomes 1, 3 stays 3.
        g.store.setInt("sessionStart", std::max(1, g.store.getInt("sessionStart", 0)));
        g.store.setInt("savedLevel", level);
        g.launch();
        g.setRemote({{"buildingon", 0}, {"internetprotect", 0}, {"rateus1", 0}});
        g.run->seconds(4.7);
        // A failed ASSERT leaves only this helper, which has to return void for it; the calling
        // test goes on with the failure recorded.
        ASSERT_TRUE(shown(g.buttons().startPanel));
    }

    BoosterManager& boosters() { return *g.hub().boosterManager; }
    UpgradeManager& upgrades() { return *g.hub().upgradeManager; }
    Booster& kind(int id) { return *boosters().getABooster(id); }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    // An empty reference, such as slotOf() gives for a missing slot, counts as a failed click and
    // never reaches the UI.
    bool click(const ObjRef& b) { return b && g.scene->ui().click(b); }

    void pressMenuStart() {
        ASSERT_TRUE(click(g.hub().normalStartButton));
        g.run->frames(1);
    }
    // The slot of the row showing `id`, or none.
    ObjRef slotOf(int id) {
        // Matches a part of the icon's name, since the name may go on with a "(" suffix. Case
        // keeps the kinds apart: "spearIcon" is not found in "twSpearIcon", nor "protectorIcon" in
        // "protector2Icon".
        for (const ObjRef& slot : boosters().areas) {
            ObjRef holder = slot->find("thearea");
            if (holder->childCount() == 0) continue;
            const std::string icon = holder->child(0)->name();
            if (icon.find(iconName(id)) != std::string::npos) return slot;
        }
        return {};
    }
    // Ids must be 2 to 7, as they index the table after subtracting 2: id 5 reads names[3],
    // "musta". The result completes the "paid-" store key.
    static std::string nameOf(int id) {
        const char* names[] = {"spear", "twspear", "twinknive", "musta", "protector", "protector2"};
        return names[id - 2];
    }
    static std::string iconName(int id) {
        switch (id) {
            case 2:
                return "spearIcon";
            case 3:
                return "twSpearIcon";
            case 4:
                return "twKniveIcon";
            case 5:
                return "mustaIcon";
            case 6:
                return "protectorIcon";
            default:
                return "protector2Icon";
        }
    }
    // The object must carry an Image, which is read without a null test.
    engine::Color tint(const ObjRef& o) { return o->getComponent<engine::Image>()->color; }
};

TEST_F(BoosterTest, TheMenuStartSkipsTheBoosterScreenOnlyForEarlyLevelsWithNoStock) {
    struct Case {
        int level;
        int mustaStock;
        bool direct;
    };
    // Level 2 appears twice to show that stock alone brings up the area, and level 3 shows that
    // the level alone does. Every case writes its stock anew, since the store outlives the
    // relaunch.
    for (Case c : {Case{1, 0, true}, Case{2, 0, true}, Case{3, 0, false}, Case{2, 1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " stock " + std::to_string(c.mustaStock));
        g.store.setInt("paid-musta", c.mustaStock);
        launch(c.level);
        pressMenuStart();
        EXPECT_FALSE(shown(g.hub().startMenu));
        EXPECT_EQ(shown(g.buttons().upgradeArea), !c.direct);
        // A direct start needs both the gaming state and a visible player.
        EXPECT_EQ(g.hub().currentState == GlobalVariables::STATE_GAMING && shown(g.hub().player),
                  c.direct);
        if (!c.direct) {
            EXPECT_TRUE(shown(upgrades().startButton));
            EXPECT_FALSE(shown(upgrades().startButtonNextLevel));
            EXPECT_FALSE(shown(upgrades().startButtonInGame));
        }
    }
}

// Follows one level of stock through a start, a retry and a fresh start. Fuel shows which choice
// was played: 100 after the booster level, then 80 and 60, as each start with the armor costs 20.
TEST_F(BoosterTest, OneLevelOfStockIsPlayedOnceThenTheArmorAndFuelComeBack) {
    g.store.setInt("paid-musta", 1);
    g.store.setInt("currentCharLevel", 2);
    launch(4);
    pressMenuStart();
    ASSERT_TRUE(shown(g.buttons().upgradeArea));
    EXPECT_EQ(tint(boosters().defaultArea), engine::Color(0, 1, 0, 1)) << "the armor is the pick";

    ObjRef slot = slotOf(5);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->find("text")->getComponent<engine::Text>()->text(), "1");
    ASSERT_TRUE(click(slot));
    g.run->frames(1);
    // The slot is looked up again after the click, so the check does not depend on the row keeping
    // the same objects.
    EXPECT_TRUE(shown(slotOf(5)->find("focus")));
    EXPECT_EQ(tint(boosters().defaultArea), engine::Color::white());

    ASSERT_TRUE(click(upgrades().startButton));
    g.run->frames(1);
    EXPECT_TRUE(shown(boosters().inGamemusta));
    // The stock is taken when the level starts, not when it ends, and the stored value follows at
    // once.
    EXPECT_EQ(kind(5).remainedLevels, 0);
    EXPECT_EQ(g.store.getInt("paid-musta"), 0);
    EXPECT_FLOAT_EQ(upgrades().currentFuel, 100) << "a booster level burns no fuel";

    // A retry replays without it: the stock is gone.
    g.buttons().retryWithNoAds();
    g.run->frames(1);
    EXPECT_FALSE(shown(boosters().inGamemusta));
    EXPECT_TRUE(boosters().defaultSelected);
    EXPECT_EQ(kind(5).selected, 1) << "the pick stays, ready for new stock";
    EXPECT_TRUE(g.hub().armorManager->armorEnabled) << "the default choice wears the armor";
    EXPECT_FLOAT_EQ(upgrades().currentFuel, 80) << "and the armor burns the level's fuel";

    // The next start goes through the area again: the armor is the pick and burns fuel.
    g.buttons().backToMenu(false);
    g.run->frames(1);
    pressMenuStart();
    ASSERT_TRUE(shown(g.buttons().upgradeArea));
    EXPECT_EQ(tint(boosters().defaultArea), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(slotOf(5), ObjRef{}) << "no stock, no slot";
    ASSERT_TRUE(click(upgrades().startButton));
    g.run->frames(1);
    EXPECT_FALSE(shown(boosters().inGamemusta));
    EXPECT_FLOAT_EQ(upgrades().currentFuel, 60);
}

TEST_F(BoosterTest, GrantsDuringALevelSwitchTheBoosterOnAtOnce) {
    launch(5);
    pressMenuStart();
    ASSERT_TRUE(click(upgrades().startButton));
    g.run->frames(1);
    boosters().activateInGameMusta(20);
    // One of the 20 granted levels is spent on the level already running, which leaves 19.
    EXPECT_EQ(kind(5).remainedLevels, 19);
    EXPECT_TRUE(shown(boosters().inGamemusta));

    // The bonus item's one use leaves the stock as it was.
    boosters().activateOnceOfMusta();
    EXPECT_EQ(kind(5).remainedLevels, 19);
    EXPECT_TRUE(shown(boosters().inGamemusta));
}

TEST_F(BoosterTest, ALevelEndGrantReplacesTheEarlierPick) {
    g.store.setInt("paid-spear", 3);
    launch(5);
    boosters().select(kind(2));
    ASSERT_EQ(kind(2).selected, 1);
    boosters().activateMustaNoStart(5);
    EXPECT_EQ(kind(5).selected, 1);
    EXPECT_EQ(kind(2).selected, 0);
    // All 5 levels are still there because no level is running to spend one on, unlike a grant
    // made during play.
    EXPECT_EQ(kind(5).remainedLevels, 5);
    // Compares addresses: the selected booster must be the manager's own entry and not an equal
    // copy.
    EXPECT_EQ(boosters().selectedOne, &kind(5));
    EXPECT_FALSE(shown(boosters().inGamemusta)) << "it waits for the next level";
}

TEST_F(BoosterTest, NoPickSurvivesARestartThoughTheFlagWasStored) {
    g.store.setInt("paid-twspear", 4);
    launch(5);
    boosters().select(kind(3));
    ASSERT_EQ(g.store.getInt("paid-twspear-slct"), 1);
    launch(5);
    EXPECT_EQ(kind(3).selected, 0);
    // The stock itself survives the restart; just the pick is dropped.
    EXPECT_EQ(kind(3).remainedLevels, 4);
    EXPECT_TRUE(boosters().isDefaultSelected());
}

TEST_F(BoosterTest, TheRowShowsStockInKindOrderWithOnePlusSlotWhenThereIsRoom) {
    struct Case {
        std::vector<int> ids;  // kinds with stock
        std::vector<std::string> icons;
        bool plus;
    };
    // The first case lists 5 before 3 to show that the row sorts by id. With all six kinds in
    // stock the first four fill the row and no plus slot fits; with none, the plus slot stands
    // alone.
    const Case cases[] = {
        {{5, 3}, {"twSpearIcon", "mustaIcon"}, true},
        {{2, 3, 4, 5, 6, 7}, {"spearIcon", "twSpearIcon", "twKniveIcon", "mustaIcon"}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ids.size()) + " kinds");
        // Clears all six kinds first, or the stock of the previous case would still be in the
        // store.
        for (int id = 2; id <= 7; ++id) g.store.setInt("paid-" + nameOf(id), 0);
        for (int id : c.ids) g.store.setInt("paid-" + nameOf(id), 2);
        launch(5);
        std::vector<std::string> icons;
        int plus = 0;
        for (const ObjRef& slot : boosters().areas) {
            ObjRef holder = slot->find("thearea");
            if (holder->childCount() == 0) continue;
            std::string n = holder->child(0)->name();
            if (n.find("plusArea") != std::string::npos)
                ++plus;
            else
                icons.push_back(n.substr(0, n.find('(')));
        }
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(plus, c.plus ? 1 : 0);
    }
}

TEST_F(BoosterTest, AWeaponRidesWithTheBallAndPointsWhereItFlies) {
    g.store.setInt("paid-spear", 2);
    launch(5);
    boosters().select(kind(2));
    pressMenuStart();
    ASSERT_TRUE(click(upgrades().startButton));
    g.run->frames(1);
    ObjRef spear = boosters().inGameSpear;
    ASSERT_TRUE(shown(spear));
    EXPECT_EQ(spear->tag(), "spear");

    // A fling up and to the right.
    const engine::Vec2 centre{540, 700};
    g.run->press(centre);
    g.run->drag(centre + engine::Vec2{-120, -160}, 5);
    g.run->release();
    g.run->frames(6);
    engine::Vec3 ball = g.hub().player->position();
    engine::Vec3 at = spear->position();
    EXPECT_NEAR(at.x, ball.x, 0.1f);
    EXPECT_NEAR(at.y, ball.y, 0.1f);
    engine::Vec2 v = g.hub().player->getComponent<engine::Rigidbody2D>()->velocity();
    // Turns radians into degrees, to match rotation().
    float heading = std::atan2(v.y, v.x) * 57.2958f;
    // Angles that differ by a full turn are equal, so the shorter way round is compared: a
    // rotation of 350 against a heading of -5 gives 355, and 360 - 355 leaves 5 degrees, within
    // the limit.
    float diff = std::fmod(std::fabs(spear->rotation() - heading), 360.0f);
    EXPECT_LT(std::min(diff, 360 - diff), 10.0f);
}

}  // namespace
