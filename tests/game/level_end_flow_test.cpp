// The level-end and failure flows as a player meets them: the panels after a level, the
// booster offers, the gift pack, the retry panels, the rate-us popup and the settings, each
// driven through the buttons of the built game scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "build_settings.h"
#include "combat/enemy_ai.h"
#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/level_generator.h"
#include "online/internet_manager.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"
#include "ui/rate_us_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// The names are child objects of the offer panel, and their order matters: the level table test
// pairs index k here with index k of its reward codes, so "twinspear" at 1 goes with
// REWARD_LEVEL_END_TWINSP. Reordering one list alone breaks that check.
const char* const kPictures[] = {"musta", "twinspear", "protector", "protector2"};

// The helpers form a chain: launch reaches the menu, launchAndStart enters a level, finishLevel or
// failLevel jumps to its outcome without playing it, and declineAndGoOn or goOn follows the panels
// into the next level. A test may launch several times on one fixture; the store, the gold and the
// analytics counts carry over, so checks compare with a value read beforehand.
class LevelEndFlowTest : public ::testing::Test {
  protected:
    GameFixture g;

    // A launch that ends in the menu, with `values` over switches that would send the flow
    // elsewhere (buildings, rate-us levels, ranking, the connectivity guard).
    void launch(const Remote& values = {}) {
        // Raises a missing or zero session count to 1 and keeps a larger one, so a test that
        // stored 3 still launches with 3.
        g.store.setInt("sessionStart", std::max(1, g.store.getInt("sessionStart", 0)));
        g.launch();
        // The switches go in after the scene exists but before the seconds that lead to the menu,
        // so the menu comes up under the values of the test.
        setRemote(values);
        g.run->seconds(4.7);
        ASSERT_TRUE(shown(g.buttons().startPanel)) << "the launch ends in the menu";
    }

    // The map starts from the quiet set on each call and the given values replace equal keys.
    // Values from an earlier call are not in it, so a test has to repeat those it still needs.
    void setRemote(const Remote& values) {
        Remote all = GameFixture::quietSwitches();
        for (const auto& [k, v] : values) all[k] = v;
        g.setRemote(all);
    }

    // Launches and starts `level` with the menu's start button (and, from level 3 on, the
    // start button of the booster and upgrade area it opens).
    void launchAndStart(const Remote& values = {}, int level = 1) {
        // Stored ahead of the launch because the launched game takes its level from the store; the
        // last assertion below checks that the hub did so.
        g.store.setInt("savedLevel", level);
        launch(values);
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        ASSERT_FALSE(shown(g.buttons().startPanel));
        ASSERT_EQ(g.hub().level, level);
    }

    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& button) { return g.click(button); }
    // An empty panel gives an empty result instead of a dereference, so a lookup in a panel that
    // was never set fails at the assertion that uses it.
    ObjRef find(const ObjRef& panel, const char* path) {
        return panel ? panel->find(path) : ObjRef{};
    }

    // The level's last enemy falls: the hub ends the level and opens its panel a second later.
    void finishLevel() {
        g.hub().showLevelEndPanel();
        // The tenth of a second over the hub's one second delay makes sure the panel has opened
        // before a test looks for it.
        g.run->seconds(1.1);
    }
    // The ball's last life is gone: the failure panel opens a second later.
    void failLevel() {
        g.hub().showRetryPanel();
        g.run->seconds(1.1);
    }

    // The level-end panel on screen and its button that declines every reward.
    std::pair<ObjRef, ObjRef> levelEndPanel() {
        // The fields are read afresh on each call because some of them are redirected by the
        // remote switches: with free boosters levelEndBooster is the same object as
        // levelEndBooster2, and in the skin mode levelCompPanel3 is the same as
        // levelCompPanel3plus. A table kept from an earlier launch would also point into a scene
        // that has been replaced.
        GlobalVariables& hub = g.hub();
        LevelGenerator& lg = g.generator();
        const std::pair<ObjRef, const char*> panels[] = {
            {hub.levelEndBooster, "card/noThanks"},    {lg.levelCompPanel, "card/noThanks"},
            {lg.levelCompPanel2, "card/noThanks"},     {lg.levelCompPanel3, "card/continue"},
            {lg.levelCompPanel3plus, "card/continue"}, {lg.levelCompPanel4, "card/continue"},
        };
        // The first panel on screen wins. When two fields name the same panel their button paths
        // agree, so it does not matter which entry matches.
        for (const auto& [panel, path] : panels)
            if (shown(panel)) return {panel, find(panel, path)};
        // An empty pair means that no level-end panel is open, and tests use its first half for
        // just that check.
        return {};
    }

    // Passes the open level-end panel without a video and follows the gift sequence to the
    // next level, through the booster and upgrade screen when it comes up.
    void declineAndGoOn(bool closeUpgradeWithX = false) {
        // A fatal assertion in here ends only this helper, not the test that called it. Callers
        // that must stop as well wrap the call in ASSERT_NO_FATAL_FAILURE.
        auto [panel, decline] = levelEndPanel();
        ASSERT_TRUE(panel) << "a level-end panel is showing";
        ASSERT_TRUE(click(decline)) << panel->name();
        goOn(closeUpgradeWithX);
    }

    // The level-end panel has been answered: follows the gift sequence to the next level.
    void goOn(bool closeUpgradeWithX = false) {
        // The step from an answered panel to what follows is delayed, so the upgrade screen can
        // only be looked for after this wait. When it does not come up, the next level has started
        // without it.
        g.run->seconds(1.1);
        UpgradeManager& upgrade = *g.hub().upgradeManager;
        if (shown(g.buttons().upgradeArea)) {
            ASSERT_TRUE(shown(upgrade.startButtonNextLevel));
            // The screen has two ways out that must both lead to the next level: the close button
            // in its corner and the start button. The caller picks which one is exercised.
            ObjRef go = closeUpgradeWithX ? find(g.buttons().upgradeArea, "card/close")
                                          : upgrade.startButtonNextLevel;
            ASSERT_TRUE(click(go));
            g.run->frames(1);
            EXPECT_FALSE(shown(g.buttons().upgradeArea));
        }
        // In the skin-earn mode a new level can open with a skin offer: turned down too.
        ObjRef skinOffer = g.hub().skinManager->levelEndBoosterSkin;
        if (shown(skinOffer)) {
            ASSERT_TRUE(click(find(skinOffer, "card/noThanks")));
        }
    }

    // Gives the name of the one booster picture on show, or an empty string when there is none.
    // With two on show it records a failure and returns the one later in the table.
    std::string offeredPicture() {
        ObjRef pictures = g.hub().levelEndBooster->child(0)->child(0);
        std::string seen;
        for (const char* name : kPictures) {
            if (!shown(pictures->find(name))) continue;
            EXPECT_TRUE(seen.empty()) << "two pictures: " << seen << " and " << name;
            seen = name;
        }
        return seen;
    }

    // Ends the stored level `level` on an offer turn and reads which booster it offers.
    std::string offerAfter(int level) {
        GlobalVariables& hub = g.hub();
        // The stored level and the hub's level are set together so that any level number can be
        // ended without a new launch. Declining moves both on by one, which is why each call sets
        // them again.
        g.record().setSavedLevel(level);
        hub.level = level;
        hub.levelEndcounter = 1;  // the offer takes every second level end
        finishLevel();
        EXPECT_TRUE(shown(hub.levelEndBooster)) << "level " << level;
        std::string picture = offeredPicture();
        declineAndGoOn();
        EXPECT_FALSE(shown(hub.levelEndBooster));
        return picture;
    }

    int gold() { return g.record().gold; }
    std::vector<std::string> urls() { return g.device.openedUrls(); }
};

// ---- level ends lead to the next level, failures to a retry ----

struct RemoteCase {
    const char* what;
    Remote values;
};

// Each of the seven switch sets gets its own launch and then twelve level ends, from level 2 to
// level 13, all in one run of the scene. That catches a panel or a flag that one level leaves
// behind for the next.
TEST_F(LevelEndFlowTest, EveryFinishedLevelLeadsThroughItsPanelsToTheNext) {
    const RemoteCase cases[] = {
        {"defaults", {}},
        {"plain wheel", {{"spinnerwithbooster", 0}}},
        {"booster wheel", {{"spinnerwithbooster", 1}}},
        {"free boosters", {{"freeboosteron", 1}}},
        {"quick pass", {{"quicklevelpass", 1}}},
        {"quick pass, skins", {{"quicklevelpass", 1}, {"skinmode", 1}}},
        {"quick pass, rank", {{"quicklevelpass", 1}, {"rankatlevelend", 1}}},
    };
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        launchAndStart(c.values, 2);
        for (int level = 2; level <= 13; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            // Gold carries over from level to level and from case to case, so the pay is measured
            // against the amount just before this level ends.
            int before = gold();
            // A skin offered as the level began is answered before the level ends.
            ObjRef skinOffer = g.hub().skinManager->levelEndBoosterSkin;
            if (shown(skinOffer)) {
                auto* ball = g.hub().player->getComponent<PlayerControl>();
                EXPECT_FALSE(ball->movable) << "the ball waits under the offer";
                ASSERT_TRUE(click(find(skinOffer, "card/noThanks")));
                EXPECT_TRUE(ball->movable);
            }
            finishLevel();
            // Levels 3, 6, 9 and 12 leave the upgrade screen by its close button and the others by
            // its start button, so both ways are covered under each switch set.
            declineAndGoOn(level % 3 == 0);
            EXPECT_EQ(g.record().savedLevel, level + 1);
            EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_GAMING);
            EXPECT_EQ(gold(), before + 100) << "declining still pays the level's gold";
            EXPECT_FALSE(levelEndPanel().first) << "nothing of the last level is left open";
            EXPECT_FALSE(shown(g.hub().giftManager->giftPanel));
        }
    }
}

TEST_F(LevelEndFlowTest, APressedContinueComesBackWhenItsPanelOpensAgain) {
    // With the gift pack flow the panel offers the multiplier claim too.
    launchAndStart({{"quicklevelpass", 1}, {"giftpack2", 1}}, 2);
    // The panel and its buttons are kept as references across both level ends, so the second half
    // checks the very objects that the first press has hidden.
    ObjRef panel = g.generator().levelCompPanel3;
    ObjRef cont = find(panel, "card/continue");
    ObjRef claim = g.hub().goldButton;
    finishLevel();
    ASSERT_TRUE(shown(panel));
    ASSERT_TRUE(click(cont));
    EXPECT_FALSE(shown(cont));
    EXPECT_FALSE(shown(claim)) << "no second payment while the first is under way";
    EXPECT_TRUE(shown(g.buttons().goldEffect)) << "the coins burst";
    ObjRef burst = g.buttons().goldEffect;
    // The burst has nine children at rest, and flying coins are added to them as further children.
    // More than nine therefore means coins in flight, and exactly nine means that all of them have
    // been removed.
    EXPECT_GT(burst->childCount(), 9) << "a coin flies to each spot";
    // This one wait covers the flight of the coins and also the delayed step to level 3, which the
    // stored level below confirms.
    g.run->seconds(1.5);
    EXPECT_EQ(burst->childCount(), 9) << "and each coin is gone after its flight and hold";
    ASSERT_EQ(g.record().savedLevel, 3);
    finishLevel();
    ASSERT_TRUE(shown(panel));
    EXPECT_TRUE(shown(cont));
    EXPECT_TRUE(shown(claim));
    // The multiplier claim freezes the needle of the panel on screen.
    EXPECT_TRUE(g.buttons().cursor->isChildOf(panel.get()));
}

struct LevelCompleteCase {
    const char* what;
    Remote values;
    // A pointer to a field rather than an object, because each case launches a new scene. It is
    // resolved with g.generator().*c.panel after the level has ended, when the field holds the
    // panel of the current scene.
    ObjRef LevelGenerator::*panel;
};

// With the quick pass and gift packs the ordinary level end brings in the level-block and gift
// progress and the multiplier bar; the claim under it pays what the bar offers for a video.
TEST_F(LevelEndFlowTest, WithGiftPacksTheQuickPassLevelEndOffersTheMultiplier) {
    const LevelCompleteCase cases[] = {
        {"plain", {{"quicklevelpass", 1}, {"giftpack2", 1}}, &LevelGenerator::levelCompPanel3},
        {"skins",
         {{"quicklevelpass", 1}, {"giftpack2", 1}, {"skinmode", 1}},
         &LevelGenerator::levelCompPanel3plus},
    };
    for (const LevelCompleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        g.store.setInt("consent", 3);  // answered before: the ad network starts
        launchAndStart(c.values, 2);
        // Set before the level ends so that a video is on hand by the time the claim is pressed.
        g.ads.setRewardedReady(true);
        finishLevel();
        ObjRef panel = g.generator().*c.panel;
        ASSERT_TRUE(shown(panel));
        // In the skin case the expected panel is levelCompPanel3plus, so this also checks that
        // levelCompPanel3 has been redirected to it. In the plain case it holds trivially.
        ASSERT_EQ(g.generator().levelCompPanel3, panel);
        // The parts move in after the panel opens, so their places on screen are only tested once
        // they have had time to arrive.
        g.run->seconds(1.5);
        for (const char* part : {"progressArea", "card/progressArea", "card/multiplierPanel"})
            EXPECT_TRUE(g.scene->ui().screenCentre(find(panel, part))) << part << " on screen";
        ObjRef claim = find(panel, "card/multiplierButton");
        // Being shown is not enough for a button to be usable: this asks whether a press at its
        // place would get through to it. The second call only supplies the failure message.
        ASSERT_TRUE(g.scene->ui().reach(claim).reached) << g.scene->ui().reach(claim).landed;

        int before = gold();
        ASSERT_TRUE(click(claim));
        // The needle sweeps until the claim is pressed, so the amount can only be read after the
        // click. It is at least twice the base reward, and it is read again half a second later to
        // prove that the needle has stopped.
        const int offer = g.hub().goldManager->rewardAmountMultip;
        EXPECT_GE(offer, 2 * g.hub().goldManager->rewardAmount);
        const std::string shownOffer =
            find(panel, "card/multiplierPanel/reward/amount")->getComponent<engine::Text>()->text();
        EXPECT_EQ(shownOffer, std::to_string(offer)) << "the bar shows what is paid";
        g.run->seconds(0.5);
        EXPECT_EQ(g.hub().goldManager->rewardAmountMultip, offer) << "the needle stays put";
        // The callbacks come in the order of a watched video: shown, completed, dismissed. The
        // claim has already answered the panel, so goOn takes over from there, not declineAndGoOn.
        g.ads.fireVideoShow();
        g.ads.fireVideoComplete();
        g.ads.fireVideoDismiss();
        ASSERT_NO_FATAL_FAILURE(goOn());
        // The exact sum shows that the multiplied amount is paid in place of the ordinary level
        // gold and not on top of it.
        EXPECT_EQ(gold(), before + offer);
        EXPECT_EQ(g.record().savedLevel, 3);
        EXPECT_FALSE(shown(panel));
    }
}

struct FailCase {
    const char* what;
    Remote values;
    bool revive;
};

TEST_F(LevelEndFlowTest, EveryFailedLevelLeadsToARetryOfTheSameLevel) {
    const FailCase cases[] = {
        {"plain retry", {{"failbooster", 0}}, false},
        {"reward retry", {{"failbooster", 1}}, false},
        {"revive offer", {{"revive", 1}}, true},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        launchAndStart(c.values, 4);
        // Makes the failure look like a near win, with eight of ten enemies beaten. This case then
        // expects the revive panel, retryPanel3, where the other two expect retryPanel.
        if (c.revive) {
            g.generator().totalEnemy = 10;
            g.generator().enemyLeft = 2;
        }
        failLevel();
        ObjRef panel = c.revive ? g.hub().retryPanel3 : g.hub().retryPanel;
        ASSERT_TRUE(shown(panel));
        ObjRef retry = find(panel, "card/retry");
        // The panels do not agree on the name of their retry button, so the second name is tried
        // when the first is not found.
        if (!retry) retry = find(panel, "card/retryButton");
        ASSERT_TRUE(click(retry));
        g.run->frames(1);
        EXPECT_FALSE(shown(panel));
        // Checked in both places, since a failure must neither move the running level on nor write
        // a new one to the store.
        EXPECT_EQ(g.hub().level, 4);
        EXPECT_EQ(g.record().savedLevel, 4);
        EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_GAMING);
    }
}

// The panel is filled anew at each failure. Three rounds show whether the old icon is cleared
// first: without that, a slot would hold two icons in the second round and three in the third.
TEST_F(LevelEndFlowTest, RetryRewardSlotsShowTheirIconsAndKeepTheirButtons) {
    launchAndStart({{"failbooster", 1}}, 4);
    for (int round = 0; round < 3; ++round) {
        failLevel();
        for (const char* slot : {"card/area1", "card/area2"}) {
            ObjRef area = find(g.hub().retryPanel, slot);
            ASSERT_TRUE(area) << slot;
            EXPECT_EQ(area->find("thearea")->childCount(), 1) << slot << " holds one icon";
            EXPECT_TRUE(area->find("face")) << slot << " keeps its button face";
        }
        ASSERT_TRUE(click(find(g.hub().retryPanel, "card/retry")));
        g.run->frames(1);
    }
}

TEST_F(LevelEndFlowTest, TwoRetriesInARowLeaveExactlyOneBonusItem) {
    launchAndStart({{"failbooster", 0}}, 4);
    for (int i = 0; i < 2; ++i) {
        failLevel();
        ASSERT_TRUE(click(find(g.hub().retryPanel, "card/retryButton")));
        g.run->frames(2);
    }
    // Each retry brings a bonus item, so after two retries an item left over from the first would
    // make this 2. Only items on show count, and tagged objects that are hidden are passed over.
    int items = 0;
    for (const ObjRef& o : g.scene->findAllWithTag("bonus")) items += shown(o) ? 1 : 0;
    EXPECT_EQ(items, 1);
}

// ---- level-end booster offers ----

struct OfferCase {
    int level;
    // One entry means a fixed offer for that level. Several entries mean that the offer is drawn
    // among them, and each has to turn up over repeated level ends.
    std::set<std::string> offers;
};

TEST_F(LevelEndFlowTest, WithoutFreeBoostersTheOfferFollowsTheLevelTable) {
    launchAndStart({{"freeboosteron", 0}}, 2);
    const OfferCase cases[] = {
        {2, {"musta"}},
        {4, {"twinspear"}},
        {6, {"protector"}},
        {8, {"protector2"}},
        {3, {"musta", "twinspear"}},
        {10, {"musta", "twinspear", "protector", "protector2"}},
    };
    // Same order as kPictures, which the inner loop below relies on.
    const int codes[] = {AdManager::REWARD_LEVEL_END_MUSTA, AdManager::REWARD_LEVEL_END_TWINSP,
                         AdManager::REWARD_LEVEL_END_PROTECTOR,
                         AdManager::REWARD_LEVEL_END_PROTECTOR2};
    for (const OfferCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::set<std::string> seen;
        // A fixed offer needs only a few repeats, a drawn one needs enough to meet every booster.
        // If four boosters came up equally often, one given booster would stay away for 40 draws
        // with a chance of 0.75 to the 40th power, about 1 in 100,000.
        const int draws = c.offers.size() == 1 ? 3 : 40;
        for (int i = 0; i < draws; ++i) {
            std::string picture = offerAfter(c.level);
            // The reward asked for is the one in the picture.
            for (int k = 0; k < 4; ++k) {
                if (picture == kPictures[k]) {
                    // offerAfter has already declined the offer by now, so this also shows that
                    // the chosen reward outlives the panel. The test of a video completing over
                    // the retry panel builds on that.
                    EXPECT_EQ(g.hub().currentRewardLevelEnd, codes[k]);
                }
            }
            seen.insert(picture);
        }
        // Comparing whole sets works both ways: a booster that never came up fails, and so does
        // one that does not belong to the level.
        EXPECT_EQ(seen, c.offers);
    }
    // Without free boosters the free claim never shows.
    EXPECT_FALSE(shown(g.hub().levelEndBooster->child(0)->find("claim2")));
}

TEST_F(LevelEndFlowTest, TheOfferShowsWhatItGivesAndItsClaimAsksForTheVideo) {
    launchAndStart({{"freeboosteron", 0}}, 4);
    // Offers take every second level end, and a count of 1 makes the coming one an offer turn.
    g.hub().levelEndcounter = 1;
    finishLevel();
    ObjRef offer = g.hub().levelEndBooster;
    ASSERT_TRUE(shown(offer));
    EXPECT_EQ(offer->name(), "levelEndBooster");
    auto* uses = find(offer, "card/booster/uses/text")->getComponent<engine::Text>();
    EXPECT_EQ(uses->text(), "x1");
    ObjRef claim = find(offer, "card/claim");
    EXPECT_TRUE(shown(claim));
    ASSERT_TRUE(click(claim));
    // The press is only followed as far as its event. No video is completed here, so nothing is
    // granted.
    EXPECT_EQ(g.analytics.count("rewarded_panel_booster"), 1);
}

TEST_F(LevelEndFlowTest, WithFreeBoostersLevelFiveOffersOnlyTheFreeClaim) {
    launchAndStart({{"freeboosteron", 1}}, 5);
    GlobalVariables& hub = g.hub();
    // With free boosters on, the hub's panel field points to the second offer panel, so the
    // lookups below read that one.
    ASSERT_EQ(hub.levelEndBooster, hub.levelEndBooster2);
    finishLevel();
    ObjRef offer = hub.levelEndBooster;
    ASSERT_TRUE(shown(offer));
    EXPECT_EQ(offeredPicture(), "musta");
    EXPECT_EQ(find(offer, "card/booster/uses/text")->getComponent<engine::Text>()->text(), "x5");
    ObjRef free = find(offer, "card/claim2");
    EXPECT_TRUE(shown(free));
    EXPECT_FALSE(shown(find(offer, "card/claim")));

    int before = gold();
    ASSERT_TRUE(click(free));
    g.run->frames(1);
    EXPECT_FALSE(shown(offer));
    // The free claim pays the same 100 gold as declining does, with the booster on top.
    EXPECT_EQ(gold(), before + 100);
    EXPECT_EQ(g.record().savedLevel, 6) << "the free claim goes on to the next level";

    // Level 6 ends without an offer; level 7 offers its booster for a video again.
    finishLevel();
    EXPECT_FALSE(shown(offer));
    declineAndGoOn();
    ASSERT_EQ(g.record().savedLevel, 7);
    // The offer counter is left alone in this test, so the pattern of levels 5, 6 and 7 comes from
    // the game itself: a free offer, no offer, then an offer for a video.
    finishLevel();
    ASSERT_TRUE(shown(offer));
    EXPECT_EQ(offeredPicture(), "twinspear");
    EXPECT_TRUE(shown(find(offer, "card/claim")));
    EXPECT_FALSE(shown(find(offer, "card/claim2")));
}

TEST_F(LevelEndFlowTest, FreeClaimGivesFiveLevelsOfTheBoosterAndPlaysTheNextWithIt) {
    launchAndStart({{"freeboosteron", 1}}, 5);
    BoosterManager& boosters = *g.hub().boosterManager;
    Booster* musta = boosters.getABooster(5);
    ASSERT_TRUE(musta);
    // The counts below depend on an empty start: 0 plus 5 granted minus 1 taken by the next level
    // gives 4.
    ASSERT_EQ(musta->remainedLevels, 0);
    finishLevel();
    ASSERT_TRUE(click(find(g.hub().levelEndBooster, "card/claim2")));
    g.run->frames(1);
    // Five levels granted; the next level, which the claim starts, takes the first of them.
    EXPECT_EQ(g.record().savedLevel, 6);
    EXPECT_EQ(musta->remainedLevels, 4);
    // The running count and the stored one must agree, or a restart would give back the level that
    // has just been used.
    EXPECT_EQ(g.store.getInt("paid-musta"), 4);
    EXPECT_TRUE(shown(boosters.inGamemusta));
}

TEST_F(LevelEndFlowTest, OfferVideoCompletingOverTheRetryPanelGrantsAndReplaysTheLevel) {
    launchAndStart({{"failbooster", 0}}, 6);
    GlobalVariables& hub = g.hub();
    // The offer of the last level end chose its booster.
    hub.currentRewardLevelEnd = AdManager::REWARD_LEVEL_END_PROTECTOR;
    failLevel();
    ASSERT_TRUE(shown(hub.retryPanel));
    int before = gold();
    // Calls the handler of a completed video directly, while the failure panel is open. It has to
    // grant the booster and replay level 6, where over a level-end panel it would go on to level
    // 7.
    hub.claimLevelEndBoosterAfterReward();
    g.run->frames(2);
    EXPECT_FALSE(shown(hub.retryPanel));
    EXPECT_FALSE(shown(hub.levelEndBooster));
    EXPECT_EQ(hub.level, 6);
    EXPECT_EQ(g.record().savedLevel, 6);
    EXPECT_EQ(hub.currentState, GlobalVariables::STATE_GAMING);
    EXPECT_EQ(gold(), before) << "a replay, not the level-end gift sequence";
    EXPECT_FALSE(g.scene->findAllWithTag("bonus").empty()) << "a replay brings the bonus item";
}

// ---- the wheels' claim event ----

TEST_F(LevelEndFlowTest, EachWheelsClaimNamesWhereTheWheelIs) {
    // The same wheel sits on three panels, and its claim has to report which one it was pressed
    // on. Each case opens one of those panels and then presses the claim in the same way.
    struct Case {
        const char* where;
        const char* event;
    };
    const Case cases[] = {{"menu", "rewarded_spinner_main"},
                          {"level end", "rewarded_spinner_levelend"},
                          {"level failed", "rewarded_spinner_fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ObjRef panel;
        if (std::string(c.where) == "menu") {
            g.store.setInt("savedLevel", 2);
            ASSERT_NO_FATAL_FAILURE(launch());
            // The menu has two alternative button rows, and the spin button has to be taken from
            // the one on show.
            ObjRef row = shown(g.hub().menuButton1) ? g.hub().menuButton1 : g.hub().menuButton2;
            ASSERT_TRUE(click(row->find("spin")));
            panel = g.buttons().mainSpinner;
        } else {
            // Booster offers are switched off at both ends here, so that the level-end panel and
            // the failure panel come up with their plain wheel.
            ASSERT_NO_FATAL_FAILURE(launchAndStart({{"freeboosteron", 0}, {"failbooster", 0}}, 2));
            if (std::string(c.where) == "level end") {
                finishLevel();
                panel = g.generator().levelCompPanel;
            } else {
                failLevel();
                panel = g.hub().retryPanel;
            }
        }
        g.run->seconds(0.5);
        ASSERT_TRUE(shown(panel));
        g.ads.setRewardedReady(true);
        // The counts run on through the three launches, so the claim is measured as a difference.
        // The fallback event has to stay at zero throughout.
        const int before = g.analytics.count(c.event);
        ASSERT_TRUE(click(panel->findDeep("wheel")->find("claim")));
        EXPECT_EQ(g.analytics.count(c.event), before + 1);
        EXPECT_EQ(g.analytics.count("rewarded_spinner_other"), 0);
    }
}

// ---- booster missions ----

TEST_F(LevelEndFlowTest, APaidMissionRunsOnAfterARestartCountsClearedLevelsAndPays) {
    // A mission bought in an earlier run: two levels for twenty levels of musta (id 5).
    const std::pair<const char*, int> paid[] = {{"missionActive", 1},
                                                {"misboosterLevel", 1},
                                                {"currMissionAch", 2},
                                                {"currentBoosterRewardType", 5},
                                                {"currentBoosterRewardLevel", 20}};
    // Written before the launch, so the game starts up with a mission that is already running, as
    // after a restart.
    for (const auto& [key, value] : paid) g.store.setInt(key, value);
    ASSERT_NO_FATAL_FAILURE(launchAndStart({}, 4));
    BoosterMissionManager& mission = *g.hub().boosterMissionManager;
    Booster& musta = *g.hub().boosterManager->getABooster(5);
    // Whatever musta stock there is at this point serves as the base, so the later checks measure
    // only what the mission adds.
    const int stock = musta.remainedLevels;
    EXPECT_TRUE(mission.missionArea3->activeSelf()) << "the menu showed the running mission";
    EXPECT_EQ(mission.boosterProgressText3.get()->text(), "1/2");

    finishLevel();
    // The counter names the level being worked on, not the levels already cleared. It starts at 1
    // of 2, the first cleared level moves it to 2 of 2, and the second cleared level completes the
    // mission and pays.
    EXPECT_EQ(mission.boosterProgressText3.get()->text(), "2/2");
    EXPECT_EQ(musta.remainedLevels, stock) << "one more level to clear";
    ASSERT_NO_FATAL_FAILURE(declineAndGoOn());
    failLevel();
    // Read from the store while the failure panel is open, so a failure that was counted would
    // show as 3, or as a mission that has already ended.
    EXPECT_EQ(g.store.getInt("misboosterLevel", 0), 2) << "a failed level does not count";
    ASSERT_TRUE(click(find(g.hub().retryPanel, "card/retry")));
    g.run->frames(1);

    finishLevel();
    EXPECT_EQ(musta.remainedLevels, stock + 20) << "the mission paid its booster";
    EXPECT_EQ(g.store.getInt("paid-musta", 0), stock + 20);
    EXPECT_EQ(g.store.getInt("missionActive", 1), 0) << "and ended";
    EXPECT_TRUE(mission.lockedArea3->activeSelf()) << "the menu will offer a new one";
    ASSERT_NO_FATAL_FAILURE(declineAndGoOn());
    // One more cleared level after the payout: a mission that was still counting, or still marked
    // active, would pay its twenty levels again here.
    finishLevel();
    EXPECT_EQ(musta.remainedLevels, stock + 20) << "paid once";
}

// ---- gift pack ----

TEST_F(LevelEndFlowTest, GiftPackPaysAPrizeAndNeverTheSecondProtector) {
    launchAndStart({{"giftpack2", 1}}, 4);
    GlobalVariables& hub = g.hub();
    // The building opens its own reward panel field, and with this switch on that field has to be
    // the gift pack. The loop relies on it when it opens the pack through the building manager.
    ASSERT_EQ(hub.buildingManager->rewardPanel, hub.giftPackPanel);
    std::map<std::string, int> won;
    // The prize is drawn at random, so one round proves little. Forty rounds give each of the four
    // possible prizes room to appear and the second protector many chances to appear wrongly.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The building breaks and opens its reward panel: the closed pack and both buttons.
        hub.buildingManager->rewardPanel->setActive(true);
        g.run->frames(1);
        EXPECT_TRUE(shown(hub.giftPackImage));
        EXPECT_TRUE(shown(hub.giftPackOpenButton));
        EXPECT_TRUE(shown(hub.giftPackloseitButton));
        // The capture surrounds just the one click and is ended again in each round, so a line
        // from an earlier round cannot satisfy the check.
        engine::Log::beginCapture();
        ASSERT_TRUE(click(hub.giftPackOpenButton));
        EXPECT_TRUE(engine::Log::sawLine("***REWARDED_BOOSTER"));
        engine::Log::endCapture();

        int before = gold();
        hub.claimLevelEndGiftPackAfterReward();  // its video completed
        const std::pair<const char*, ObjRef> prizes[] = {{"gold", hub.giftPackGold},
                                                         {"musta", hub.giftPackMusta},
                                                         {"twinspear", hub.giftPacktwinspear},
                                                         {"protector", hub.giftPackProtector},
                                                         {"protector2", hub.giftPackProtector2}};
        // Exactly one prize picture may be on show. The tally in won keeps the result of each
        // round for the checks after the loop.
        int showing = 0;
        for (const auto& [name, picture] : prizes) {
            if (!shown(picture)) continue;
            ++showing;
            won[name] += 1;
        }
        EXPECT_EQ(showing, 1);
        EXPECT_FALSE(shown(hub.giftPackProtector2));
        EXPECT_FALSE(shown(hub.giftPackImage));
        // Only the gold prize changes the gold at this point. A booster prize leaves it as it was,
        // and the level's own 100 comes later, when the level-end panel is declined.
        EXPECT_EQ(gold(), before + (shown(hub.giftPackGold) ? 250 : 0));

        // The pack closes and the level ends as any other.
        g.run->seconds(1.3);
        EXPECT_FALSE(shown(hub.giftPackPanel));
        g.run->seconds(1.0);
        declineAndGoOn();
        // Each round finishes one level, from level 4 on: round 0 leaves level 5 stored and round
        // 39 leaves level 44. Being fatal, it stops the loop as soon as a round fails to move on.
        ASSERT_EQ(g.record().savedLevel, 5 + round);
    }
    for (const char* name : {"gold", "musta", "twinspear", "protector"}) EXPECT_GT(won[name], 0);
    EXPECT_EQ(won["protector2"], 0);
    // What the gold picture promises is what it pays.
    auto* label = hub.giftPackGold->find("text")->getComponent<engine::Text>();
    EXPECT_NE(label->text().find("250"), std::string::npos) << label->text();
}

TEST_F(LevelEndFlowTest, OfflineDeclineBringsTheOfferBackWithTheNotice) {
    launchAndStart({}, 4);
    // The guard is switched on only after the level has started, so the launch and the start of
    // the level run without it.
    setRemote({{"internetprotect", 1}});  // the fixture scene has no network
    GlobalVariables& hub = g.hub();
    hub.levelEndcounter = 1;
    finishLevel();
    ObjRef offer = hub.levelEndBooster;
    ASSERT_TRUE(shown(offer));
    int before = gold();
    ASSERT_TRUE(click(find(offer, "card/noThanks")));
    g.run->frames(1);
    ObjRef notice = hub.internetManager->failPanel;
    EXPECT_TRUE(shown(notice));
    EXPECT_TRUE(shown(offer)) << "the offer is back, so the player can go on once online";
    EXPECT_EQ(gold(), before + 100) << "the gold is paid before the check";
    // The check stops the flow between the payment and the move to the next level, so the gold has
    // changed while the stored level has not.
    EXPECT_EQ(g.record().savedLevel, 4);
    ASSERT_TRUE(click(find(notice, "card/ok")));
    EXPECT_FALSE(shown(notice));
    // Declining again while still offline brings the offer back but pays nothing more.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(click(find(offer, "card/noThanks")));
        g.run->frames(1);
        EXPECT_TRUE(shown(offer));
        ASSERT_TRUE(click(find(notice, "card/ok")));
    }
    // Three declines have now been pressed for one level end, and the total is still the first
    // 100.
    EXPECT_EQ(gold(), before + 100) << "the level-end gold is paid once per level end";

    // Back online (the guard off), declining goes on.
    g.setRemote({{"internetprotect", 0}, {"rateus1", 0}, {"rateus2", 0}, {"rateus3", 0}});
    ASSERT_TRUE(click(find(offer, "card/noThanks")));
    g.run->frames(1);
    EXPECT_FALSE(shown(offer));
    EXPECT_EQ(g.record().savedLevel, 5);
    EXPECT_EQ(gold(), before + 100);
}

// ---- rate-us ----

const Remote kRateUsLevels = {{"rateus1", 3}, {"rateus2", 7}, {"rateus3", 15}};

// Adds the rate-us popup to the level-end helpers. The popup comes between an answered level-end
// panel and the next level, so launchAndFinish stops right where it would be open and leaves it to
// the test to answer it.
class RateUsFlowTest : public LevelEndFlowTest {
  protected:
    bool popupShown() { return shown(g.buttons().rateUsPanel); }
    ObjRef popup(const char* path) { return find(g.buttons().rateUsPanel, path); }
    // A new launch that starts `level` and finishes it.
    void launchAndFinish(int level) {
        launchAndStart(kRateUsLevels, level);
        finishLevel();
        declineAndGoOn();
        g.run->frames(1);
    }
};

TEST_F(RateUsFlowTest, ClosedPopupWaitsForTheNextLaunch) {
    launchAndFinish(3);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(g.record().savedLevel, 3) << "the next level waits for the popup";
    ASSERT_TRUE(click(popup("card/no")));
    EXPECT_FALSE(popupShown());
    // Closing is not an answer: the stored flag stays 0, which allows the popup again in a later
    // launch.
    EXPECT_EQ(g.record().rateus, 0);
    EXPECT_EQ(g.analytics.count("rateus_closed"), 1);
    g.run->seconds(0.5);
    // Levels 4 to 7 in the same launch: no popup, not even on level 7.
    for (int level = 4; level <= 7; ++level) {
        ASSERT_EQ(g.record().savedLevel, level);
        finishLevel();
        declineAndGoOn();
        EXPECT_FALSE(popupShown()) << "level " << level;
    }

    // The same level 7 in a new launch does bring the popup, as the stored flag is still 0.
    launchAndFinish(7);
    EXPECT_TRUE(popupShown());
    // The close button in the corner closes it as well.
    ASSERT_TRUE(click(popup("card/close")));
    EXPECT_FALSE(popupShown());
}

TEST_F(RateUsFlowTest, FivePreselectedStarsOpenTheStorePage) {
    launchAndFinish(3);
    ASSERT_TRUE(popupShown());
    // No star is pressed first, so the rating is the five stars that the popup opens with.
    ASSERT_TRUE(click(popup("card/rate")));
    ASSERT_FALSE(urls().empty());
    EXPECT_EQ(urls().back(), build::kStoreUrl);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(g.record().rateus, 1);
    EXPECT_EQ(g.analytics.count("rateus_clicked"), 1);

    // Level 15 is a rate-us level and this is a new launch, so only the stored rating can keep the
    // popup away.
    launchAndFinish(15);
    EXPECT_FALSE(popupShown()) << "a rated game never asks again";
}

TEST_F(RateUsFlowTest, ThreeStarsOpenTheContactMailAndNeverAskAgain) {
    launchAndFinish(3);
    ASSERT_TRUE(popupShown());
    ASSERT_TRUE(click(popup("card/star3")));
    auto* rate = g.buttons().rateUsPanel->getComponent<RateUsManager>();
    ASSERT_NE(rate, nullptr);
    // The stars and the rate button are separate presses. A star only records the choice, and the
    // rate button acts on it.
    EXPECT_EQ(rate->lastClicked, 3);
    const ObjRef stars[] = {rate->button1, rate->button2, rate->button3, rate->button4,
                            rate->button5};
    // The chosen star and those before it are opaque and the rest are dimmed. With star 3 pressed,
    // indexes 0 to 2 have alpha 1 and indexes 3 and 4 have 0.36.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(stars[i]->getComponent<engine::Image>()->color.a, i < 3 ? 1.0f : 0.36f)
            << "star " << i + 1;
    ASSERT_TRUE(click(popup("card/rate")));
    ASSERT_FALSE(urls().empty());
    EXPECT_EQ(urls().back(), std::string("mailto:") + build::kContactEmail +
                                 "?subject=Contact%20-%20Tumbrix&body=");
    EXPECT_FALSE(popupShown());
    // Stored as 1 just like five stars, since what counts is that the player has answered. A low
    // rating ends the asking too.
    EXPECT_EQ(g.record().rateus, 1);

    // The two remaining rate-us levels, each in a launch of its own, so neither the level nor the
    // launch explains the missing popup.
    for (int level : {7, 15}) {
        launchAndFinish(level);
        EXPECT_FALSE(popupShown()) << "level " << level;
    }
}

// ---- settings and consent ----

TEST_F(LevelEndFlowTest, SettingsTogglesTheSwitchesAndOpensThePages) {
    launch();
    GameButtonManager& gbm = g.buttons();
    ASSERT_TRUE(click(g.hub().menuPanel->find("settingsButton")));
    ASSERT_TRUE(shown(gbm.settingsArea));
    ObjRef sound = find(gbm.settingsArea, "card/sound/toggle");
    ASSERT_TRUE(click(sound));
    EXPECT_EQ(g.record().sound, 0);
    EXPECT_TRUE(shown(gbm.soundsOff));
    ASSERT_TRUE(click(sound));
    EXPECT_EQ(g.record().sound, 1);
    // The default of -1 tells a missing key from a stored 0, so this proves that the toggle wrote
    // the value and did not only change the record.
    EXPECT_EQ(g.store.getInt("sound", -1), 1);
    EXPECT_FALSE(shown(gbm.soundsOff));

    ASSERT_TRUE(click(find(gbm.settingsArea, "card/vibration/toggle")));
    EXPECT_EQ(g.record().vibration, 0);
    EXPECT_TRUE(shown(gbm.vibrationOff));

    ASSERT_TRUE(click(find(gbm.settingsArea, "card/privacy")));
    EXPECT_EQ(urls().back(), std::string(build::kSiteUrl) + build::kPrivacyPath);
    ASSERT_TRUE(click(find(gbm.settingsArea, "card/contact")));
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // rest of the mail link is left open.
    EXPECT_EQ(urls().back().rfind("mailto:", 0), 0u);
    ASSERT_TRUE(click(find(gbm.settingsArea, "card/close")));
    EXPECT_FALSE(shown(gbm.settingsArea));
}

// The ball strikes the nearest enemy of the level, as physics reports the contact.
void strikeAnEnemy(GameFixture& g) {
    std::vector<ObjRef> enemies = g.scene->findAllWithTag("enemy");
    // Google Test's fatal assertions return from the function they are in without a value, so a
    // helper that uses them has to return void.
    ASSERT_FALSE(enemies.empty());
    engine::Collision2D contact;
    contact.gameObject = enemies.front();
    contact.collider = enemies.front()->getComponent<engine::Collider2D>();
    // The contact goes straight into the ball's handler, so the hit does not depend on where the
    // ball is or on a physics step.
    g.hub().player->getComponent<PlayerControl>()->onCollisionEnter(contact);
    g.run->frames(1);
}

// The ball strikes `enemy`, as physics reports the contact.
void strike(GameFixture& g, const ObjRef& enemy) {
    engine::Collision2D contact;
    contact.gameObject = enemy;
    contact.collider = enemy->getComponent<engine::Collider2D>();
    g.hub().player->getComponent<PlayerControl>()->onCollisionEnter(contact);
    g.run->frames(1);
}

// The floating score texts on screen, with their labels.
std::vector<std::string> floatingScores(GameFixture& g) {
    std::vector<std::string> out;
    for (engine::GameObject* root : g.scene->roots()) {
        // An object marked for destruction can still be listed among the roots, so it is skipped.
        // Comparing only the start of the name also accepts names with something added after it.
        if (root->destroyPending() || root->name().rfind("scoreAnim", 0) != 0) continue;
        ObjRef label = root->child(0)->child(0);
        // The label may be a widget text or a text in the world, depending on how the object was
        // built, so both kinds are read.
        if (auto* t = label->getComponent<engine::Text>())
            out.push_back(t->text());
        else if (auto* w = label->getComponent<engine::WorldText>())
            out.push_back(w->text);
    }
    return out;
}

TEST_F(LevelEndFlowTest, HitsCloseTogetherShowOneRunningTotalAndHitsApartTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(launchAndStart({}, 2));
    // The boss takes several hits; any enemy two units away is elsewhere.
    std::vector<ObjRef> bosses = g.scene->findAllWithTag("enemyboss");
    ASSERT_FALSE(bosses.empty());
    ObjRef near = bosses.front(), far;
    // The boss is struck three times in this test, twice at once and once after the wait, so it
    // needs at least three health to be there for the last hit.
    ASSERT_GE(near->getComponent<EnemyAI>()->health, 3);
    for (const ObjRef& e : g.scene->findAllWithTag("enemy")) {
        engine::Vec3 d = e->position() - near->position();
        // Squared distances avoid a root: more than 4 means more than two units apart, with depth
        // left out. The loop does not stop at the first match, so the last one found is used.
        if (d.x * d.x + d.y * d.y > 4) far = e;
    }
    ASSERT_TRUE(far) << "an enemy two units away";
    const int before = g.record().score;
    strike(g, near);
    strike(g, near);
    // Taken from the score itself, so the expected text follows whatever two hits are worth: if
    // they added 20, the one label has to read "+20".
    const int both = g.record().score - before;
    ASSERT_GT(both, 0);
    EXPECT_EQ(floatingScores(g), std::vector<std::string>{"+" + std::to_string(both)})
        << "two hits in a moment read as one total";
    strike(g, far);
    EXPECT_EQ(floatingScores(g).size(), 2u) << "a hit elsewhere has its own text";
    g.run->seconds(0.5);
    strike(g, near);
    // The third hit is at the old place but too late to join the first total. The two earlier
    // texts are still on screen, which makes three.
    EXPECT_EQ(floatingScores(g).size(), 3u) << "the first text has risen away: a new one";
}

TEST_F(LevelEndFlowTest, TheVibrationSwitchGatesEveryPulseOfALevel) {
    struct Case {
        const char* what;
        int stored;
        bool toggleInSettings;
        bool vibrates;
    };
    // The cases separate the stored value from the switch in the settings: the last two start with
    // one value and end with the other, so a pulse that looked only at the value read at launch
    // would give itself away.
    const Case cases[] = {
        {"on", 1, false, true},
        {"stored off", 0, false, false},
        {"switched off in the settings", 1, true, false},
        {"switched on in the settings", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.store.setInt("vibration", c.stored);
        g.store.setInt("savedLevel", 2);
        // The recorder keeps its pulses over all four launches, so both checks work with
        // differences from a count taken just before.
        const size_t atLaunch = g.haptics.pulses().size();
        ASSERT_NO_FATAL_FAILURE(launch());
        EXPECT_EQ(g.haptics.pulses().size() - atLaunch, c.stored == 1 ? 1u : 0u)
            << "the start-up buzz follows the stored switch";
        if (c.toggleInSettings) {
            ASSERT_TRUE(click(g.hub().menuPanel->find("settingsButton")));
            ASSERT_TRUE(click(find(g.buttons().settingsArea, "card/vibration/toggle")));
            ASSERT_TRUE(click(find(g.buttons().settingsArea, "card/close")));
        }
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        // Taken after the launch, the settings and the start button, so a buzz from any of those
        // is not counted as one of the hits.
        const size_t before = g.haptics.pulses().size();
        ASSERT_NO_FATAL_FAILURE(strikeAnEnemy(g));
        ASSERT_NO_FATAL_FAILURE(strikeAnEnemy(g));
        const size_t pulses = g.haptics.pulses().size() - before;
        if (c.vibrates)
            EXPECT_GE(pulses, 2u);
        else
            EXPECT_EQ(pulses, 0u);
    }
}

TEST_F(LevelEndFlowTest, StoredSoundOfTwoIsOnForTheToggleButOffForTheMarkerCheck) {
    g.store.setInt("sound", 2);
    launch();
    GameButtonManager& gbm = g.buttons();
    EXPECT_FALSE(shown(gbm.soundsOff)) << "the start shows the marker only for 0";
    // Opening the area directly leaves the stored 2 in place. Going through the settings button
    // would have turned it into 0 first, and the toggle would then have switched the sound on.
    gbm.settingsArea->setActive(true);  // open without the marker check
    ASSERT_TRUE(click(find(gbm.settingsArea, "card/sound/toggle")));
    EXPECT_EQ(g.record().sound, 0) << "2 counts as on: the toggle turns it off";
    EXPECT_TRUE(shown(gbm.soundsOff));

    // The toggle has just written 0, so the odd value has to be stored again for the second half,
    // which opens the settings through their button.
    g.store.setInt("sound", 2);
    launch();
    ASSERT_TRUE(click(g.hub().menuPanel->find("settingsButton")));
    EXPECT_EQ(g.record().sound, 0) << "opening the settings checks the marker: 2 counts as off";
    EXPECT_EQ(g.store.getInt("sound", -1), 0);
    EXPECT_TRUE(shown(g.buttons().soundsOff));
}

TEST_F(LevelEndFlowTest, ConsentButtonsStoreTheAnswer) {
    // Each answer has its own event name and is given once, so both counts are exactly 1 although
    // they run on across the two launches.
    for (int answer : {1, 0}) {
        launch();
        GameButtonManager& gbm = g.buttons();
        gbm.consentShow();
        ASSERT_TRUE(click(find(gbm.consent, answer ? "card/yes" : "card/no")));
        EXPECT_FALSE(shown(gbm.consent));
        EXPECT_EQ(g.record().consent, answer);
        EXPECT_EQ(g.analytics.count(answer ? "consent_yes" : "consent_no"), 1);
    }
}

}  // namespace
