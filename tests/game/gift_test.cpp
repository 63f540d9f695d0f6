// The after-level decision chain, the level-end gold and the retry panel's reward slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/game_content.h"
#include "content/gift_panels.h"
#include "core/perm_data.h"
#include "economy/gift_manager.h"
#include "economy/gift_open_action.h"
#include "economy/reward_button_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "online/internet_manager.h"
#include "online/rank_manager.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/button.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

// A started game in its first level, with the remote switches that would pull the chain
// elsewhere (building popups, rate-us levels) turned off.
class GiftFlowTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order of declaration, so http must stay above g: the scene
    // inside g holds a plain pointer to it.
    engine::Http http;  // outlives the scene
    GameFixture g;

    // The order matters. The stored session count of 3 has to be there before build(), so that
    // this launch takes the normal path and not the first-launch tutorial, and the http pointer
    // goes in before the first frame runs. A rankRange of 1000 keeps the ranking out of the way,
    // because the low levels used here are not multiples of it. Tests that want the ranking or
    // popup control set those fields again themselves.
    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.build();
        g.scene->services().http = &http;
        g.run->seconds(4.6);  // the start-up wait ends in the menu
        ASSERT_TRUE(GameFixture::shown(g.buttons().startPanel));
        remote({});
        g.buttons().startButton();
        g.hub().popupcontrolOn = false;
        g.hub().rankRange = 1000;
    }

    // Remote values on top of the switches this fixture keeps off.
    void remote(std::map<std::string, long long> values) {
        std::map<std::string, long long> all = {
            {"buildingon", 0}, {"rateus1", 0}, {"rateus2", 0}, {"rateus3", 0}};
        // A caller's value replaces the default with the same key, so remote({{"rateus1", 4}})
        // sends rateus1 as 4 and still sends the other three switches as 0.
        for (auto& [k, v] : values) all[k] = v;
        g.setRemote(all);
    }

    GiftManager& gifts() { return *g.hub().giftManager; }
    UpgradeManager& upgrade() { return *g.hub().upgradeManager; }
    bool upgradeScreen() { return GameFixture::shown(g.buttons().upgradeArea); }
    // The rank is due until the rank screen consumes the mark and opens.
    bool rankDueOrShown() {
        // Both stages are accepted because the mark is cleared when the screen opens: after one
        // frame the ranking may be pending, asking for a nickname or already showing the
        // scoreboard.
        RankManager& r = *g.hub().rankManager;
        return r.showRank || GameFixture::shown(r.nickArea) || GameFixture::shown(r.scoreboardArea);
    }
};

// Follows gifts().count through three finished levels. The first flow moves from level 1 to 2, the
// second stops at the upgrade screen and puts the count back to 0, and the third goes straight on
// again, from 3 to 4. Gold is paid at the start of the sequence, so the second flow pays its 100
// even though the level has not moved yet.
TEST_F(GiftFlowTest, WithoutPopupControlEverySecondLevelShowsTheBoosterAndUpgradeScreen) {
    ASSERT_EQ(g.record().savedLevel, 1);
    int gold = g.record().gold;

    gifts().showGiftWithGold();
    EXPECT_EQ(g.record().gold, gold + 100);
    EXPECT_EQ(g.record().savedLevel, 2) << "the first finished level goes straight on";
    EXPECT_FALSE(upgradeScreen());

    // Switched on by hand so that the later check proves the upgrade screen closes it.
    g.generator().levelCompPanel3->setActive(true);
    gifts().showGiftWithGold();
    EXPECT_EQ(g.record().gold, gold + 200);
    EXPECT_EQ(g.record().savedLevel, 2) << "the second waits on the upgrade screen";
    EXPECT_TRUE(upgradeScreen());
    // The upgrade screen has three start buttons for different places it can be opened from. Only
    // the one that leads to the next level may show here.
    EXPECT_TRUE(GameFixture::shown(upgrade().startButtonNextLevel));
    EXPECT_FALSE(GameFixture::shown(upgrade().startButton));
    EXPECT_FALSE(GameFixture::shown(upgrade().startButtonInGame));
    EXPECT_FALSE(GameFixture::shown(g.generator().levelCompPanel3));
    EXPECT_EQ(gifts().count, 0);

    // Its start button moves on; the count started again.
    g.buttons().nextLevel(0);
    EXPECT_EQ(g.record().savedLevel, 3);
    gifts().showGiftWithGold();
    EXPECT_EQ(g.record().savedLevel, 4);
    EXPECT_FALSE(upgradeScreen());
}

// One row of the ranking rule: due when savedLevel divided by rankRange leaves no remainder. 20
// with 10 is due and 25 with 10 is not. A range of -1 divides every level, so 7 is due, while a
// range of 0 must give "not due" and may not reach the division, which is undefined for 0 in C++.
struct RankCase {
    int savedLevel;
    int rankRange;
    bool due;
};

TEST_F(GiftFlowTest, RankIsDueOnMultiplesOfTheRangeAndOverridesTheUpgradeScreen) {
    const RankCase cases[] = {
        {20, 10, true}, {21, 10, false}, {25, 10, false}, {30, 10, true},
        {12, 4, true},  {7, -1, true},   {5, 0, false},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.savedLevel) + " range " +
                     std::to_string(c.rankRange));
        // The saved level and the hub's current level are set together so that the chain sees one
        // consistent level whichever of them a step reads.
        g.record().setSavedLevel(c.savedLevel);
        g.hub().level = c.savedLevel;
        g.hub().rankRange = c.rankRange;
        // The cases share one game, so the mark and the panels left open by the previous row are
        // cleared first. Otherwise an upgrade screen from a row that was not due would still be
        // showing in the next one.
        g.hub().rankManager->showRank = false;
        g.hub().rankManager->closeNickArea();
        g.hub().rankManager->closeScoreBoardArea();
        g.buttons().closeUpgradeArea();
        gifts().count = 1;  // this flow would be the upgrade screen's turn

        gifts().showGiftPanelProcess();
        g.run->frames(1);
        EXPECT_EQ(rankDueOrShown(), c.due);
        EXPECT_EQ(upgradeScreen(), !c.due);
        // The next level waits for the ranking's dialog and starts once it is closed.
        EXPECT_EQ(g.record().savedLevel, c.savedLevel);
        // Rows that are not due end on the upgrade screen, which has no ranking dialog to close.
        if (!c.due) continue;
        RankManager& r = *g.hub().rankManager;
        ASSERT_TRUE(GameFixture::shown(r.nickArea));
        // Closing the nickname dialog is what lets the held sequence continue, for example from
        // level 20 to 21.
        ASSERT_TRUE(g.click(r.nickArea->findDeep("closeNickButton")));
        g.run->seconds(0.5);
        EXPECT_EQ(g.record().savedLevel, c.savedLevel + 1);
    }
}

// Each interstitial step writes one "popup2" line and raises showInterstitialCount, so the log and
// the counter are checked against each other. Three flows in a row show an ad and move on, the
// fourth falls through to the upgrade screen, which sets the counter to 0, and the fifth shows an
// ad again with the counter at 1.
TEST_F(GiftFlowTest, AtMostThreeInterstitialsInARowUntilAnotherStepResetsTheRun) {
    g.hub().popupcontrolOn = true;
    // A start level of 1 and a waiting period of 0 open the other two gates, so that only the
    // limit of three can stop the step.
    g.record().startAdLevel = 1;
    g.record().adFreqInSec = 0;
    engine::Log::beginCapture();
    for (int flow = 1; flow <= 3; ++flow) {
        SCOPED_TRACE("flow " + std::to_string(flow));
        // Made ready again before every flow, so a missing ad can never be the reason that the
        // step is skipped.
        g.ads.setInterstitialReady(true);
        int before = engine::Log::countLines("popup2");
        int level = g.record().savedLevel;
        gifts().showGiftWithGold();
        EXPECT_EQ(engine::Log::countLines("popup2"), before + 1);
        EXPECT_EQ(gifts().showInterstitialCount, flow);
        EXPECT_EQ(g.record().savedLevel, level + 1);
    }
    // The fourth cannot take the interstitial step; the count says upgrade screen.
    g.ads.setInterstitialReady(true);
    gifts().showGiftWithGold();
    EXPECT_EQ(engine::Log::countLines("popup2"), 3);
    EXPECT_EQ(gifts().showInterstitialCount, 0);
    EXPECT_TRUE(upgradeScreen());

    // Reset by that step, the run may start again.
    g.buttons().nextLevel(0);
    g.ads.setInterstitialReady(true);
    gifts().showGiftWithGold();
    EXPECT_EQ(engine::Log::countLines("popup2"), 4);
    EXPECT_EQ(gifts().showInterstitialCount, 1);
    engine::Log::endCapture();
}

// The first row opens every gate and each later row closes exactly one of them, so a failing row
// names the condition that broke. A new condition needs a new row that differs from the first in
// one field.
struct AdGateCase {
    const char* what;
    bool ready;
    int startAdLevel;
    int freq;
    bool interstitialJustShown;
};

TEST_F(GiftFlowTest, InterstitialStepNeedsAReadyAdTheStartLevelAndTheWaitingPeriod) {
    g.hub().popupcontrolOn = true;
    const AdGateCase cases[] = {
        {"all hold", true, 1, 20, false},
        {"no ad ready", false, 1, 20, false},
        {"level below the start level", true, 50, 20, false},
        {"inside the waiting period", true, 1, 20, true},
    };
    for (const AdGateCase& c : cases) {
        SCOPED_TRACE(c.what);
        g.ads.setInterstitialReady(c.ready);
        g.record().startAdLevel = c.startAdLevel;
        g.record().adFreqInSec = c.freq;
        // With a waiting period of 20, a time of 60 is past it and lets the ad through, while 0 is
        // still inside it.
        g.record().setInterstitialTime(c.interstitialJustShown ? 0 : 60);
        // Both counters restart for each row, so the limit of three in a row and the upgrade
        // screen's turn cannot decide the result.
        gifts().showInterstitialCount = 0;
        gifts().count = 0;
        engine::Log::beginCapture();
        gifts().showGiftPanelProcess();
        bool taken = engine::Log::sawLine("popup2");
        engine::Log::endCapture();
        // c is a reference into the array, so comparing addresses tells whether this is the first
        // row, the one where the ad is expected.
        EXPECT_EQ(taken, &c == &cases[0]);
    }
}

// popupShown tells whether the panel must be open after the sequence has run, and popup3 whether
// that run must log "popup3". The log line belongs to the popup control path: at level 4 the panel
// opens either way, but without popup control it opens with no such line.
struct RateUsCase {
    bool popupControl;
    int savedLevel;
    bool popupShown;
    bool popup3;
};

TEST_F(GiftFlowTest, RateUsOpensOnItsLevelAtOnceOrAfterMovingOnWithPopupControl) {
    remote({{"rateus1", 4}});
    const RateUsCase cases[] = {
        {false, 4, true, false},
        {false, 5, false, false},
        {true, 4, true, true},
        {true, 5, false, false},
    };
    for (const RateUsCase& c : cases) {
        SCOPED_TRACE(std::string(c.popupControl ? "popup control" : "no popup control") +
                     ", level " + std::to_string(c.savedLevel));
        g.hub().popupcontrolOn = c.popupControl;
        g.record().setSavedLevel(c.savedLevel);
        g.hub().level = c.savedLevel;
        // The answer, the panel and the pending mark all carry over between rows, so each one is
        // put back before the sequence runs.
        g.record().rateUsClicked = false;
        g.buttons().rateUsPanel->setActive(false);
        gifts().rateUsShouldBeShown = false;
        gifts().count = 0;
        engine::Log::beginCapture();
        gifts().showGiftPanelProcess();
        EXPECT_EQ(engine::Log::sawLine("popup3"), c.popup3);
        engine::Log::endCapture();
        EXPECT_EQ(GameFixture::shown(g.buttons().rateUsPanel), c.popupShown);
        // The popup comes first; the next level starts when it is closed.
        if (c.popupShown) {
            EXPECT_EQ(g.record().savedLevel, c.savedLevel);
            // Answering "no" closes the panel and releases the sequence, which then goes from
            // level 4 to 5. Rows without the popup have moved on already and need no click.
            ASSERT_TRUE(g.click(g.buttons().rateUsPanel->findDeep("no")));
            g.run->seconds(0.5);
        }
        EXPECT_EQ(g.record().savedLevel, c.savedLevel + 1);
        if (c.popupControl) {
            EXPECT_FALSE(gifts().rateUsShouldBeShown);
        }
    }
}

// Refusing the offer joins the same path as an ordinary level end: the offer closes, 100 gold is
// added and level 2 becomes the saved level.
TEST_F(GiftFlowTest, DecliningTheBoosterOfferStillPaysTheLevelEndGold) {
    GlobalVariables& hub = g.hub();
    hub.levelEndBooster->setActive(true);
    int gold = g.record().gold;
    hub.noThanksLevelEndBooster();
    EXPECT_EQ(g.record().gold, gold + 100);
    EXPECT_FALSE(GameFixture::shown(hub.levelEndBooster));
    EXPECT_EQ(g.record().savedLevel, 2);
}

// Fixes the order of steps in a decline when the connection check is on. The gold is added first,
// then the check fails, and the sequence stops with both the offer and the failure panel on
// screen. The level therefore stays at 1 although the gold has gone up.
TEST_F(GiftFlowTest, OfflineDeclinePaysTheGoldAndShowsTheOfferAgain) {
    remote({{"internetprotect", 1}});
    // Answers every request made through http with a network error, so the check fails without
    // using a real connection.
    http.setScripted([](const engine::HttpRequestSpec&) {
        engine::ScriptedReply down;
        down.networkError = true;
        return down;
    });
    GlobalVariables& hub = g.hub();
    hub.levelEndBooster->setActive(true);
    int gold = g.record().gold;
    hub.noThanksLevelEndBooster();
    EXPECT_EQ(g.record().gold, gold + 100) << "paid before the check";
    // The check's answer comes back through the frame loop, so a few frames have to run before the
    // panels are looked at.
    g.run->frames(3);
    EXPECT_TRUE(GameFixture::shown(hub.levelEndBooster));
    EXPECT_TRUE(GameFixture::shown(hub.internetManager->failPanel));
    EXPECT_EQ(g.record().savedLevel, 1) << "the flow waits for a connection";
}

// The button disappears and the gold effect starts within the call itself, while the payment
// waits. The checks at 0.9 and 1.1 seconds enclose the one-second delay: no gold before it, then
// 100 gold and the next level.
TEST_F(GiftFlowTest, DelayedClaimHidesTheButtonAndPaysASecondLater) {
    ObjRef claim = g.scene->createObject("claim");
    int gold = g.record().gold;
    gifts().showGiftWithGoldDelay(claim);
    EXPECT_FALSE(claim->activeSelf());
    EXPECT_TRUE(g.buttons().goldEffect->activeSelf());
    g.run->seconds(0.9);
    EXPECT_EQ(g.record().gold, gold);
    g.run->seconds(0.2);
    EXPECT_EQ(g.record().gold, gold + 100);
    EXPECT_EQ(g.record().savedLevel, 2);
}

// Two bare objects take the place of the panels, since only their active state matters here. The
// argument 10 selects the outcome that closes both and goes on to the next level.
TEST_F(GiftFlowTest, NextLevelRewardHidesBothGiftPanelsAndMovesOn) {
    ObjRef gift = g.scene->createObject("gift");
    ObjRef after = g.scene->createObject("after");
    gifts().giftPanel = gift;
    gifts().afterGiftPanel = after;
    gifts().showAfterGiftPanel(10);
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_FALSE(after->activeSelf());
    EXPECT_EQ(g.record().savedLevel, 2);
}

TEST_F(GiftFlowTest, RewardButtonsLogTheirChoiceAndReplaceTheEarlierAction) {
    RewardButtonManager& rewards = *g.hub().rewardButtonManager;
    rewards.initAreas();
    // Filling the slots again must swap the click handler and not add another. With two handlers,
    // one press would run both the old and the new choice.
    rewards.initAreas();  // a second retry panel
    ASSERT_TRUE(rewards.area1Button);
    ASSERT_EQ(rewards.area1Button->onClick.count(), 1u);
    g.hub().showRetryPanel();  // its own pick of the two rewards
    // The retry panel opens after one second of game time, so the buttons can be clicked only
    // after this wait. The handler count must still be 1 after this third filling.
    g.run->seconds(1.1);
    ASSERT_EQ(rewards.area1Button->onClick.count(), 1u);
    engine::Log::beginCapture();
    EXPECT_TRUE(g.click(rewards.area1Button.gameObject()));
    EXPECT_TRUE(g.click(rewards.area2Button.gameObject()));
    std::vector<std::string> lines = engine::Log::endCapture();
    std::vector<std::string> picks;
    // A pressed slot logs "1->" followed by its choice. rfind with position 0 tests for that
    // prefix, and substr(3) drops its three characters to leave the name that also ends the
    // analytics event.
    for (const std::string& l : lines)
        if (l.rfind("1->", 0) == 0) picks.push_back(l.substr(3));
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_NE(picks[0], picks[1]);
    EXPECT_EQ(g.analytics.count("ext_rtr_" + picks[0]), 1);
    EXPECT_EQ(g.analytics.count("ext_rtr_" + picks[1]), 1);
}

// Uses the panels from the content builders to check that their buttons are wired to the manager.
// "lose" skips the second panel and goes to level 2, and "continue" on the second panel goes to
// level 3.
TEST_F(GiftFlowTest, GiftPanelButtonsLeaveTheSequenceForTheNextLevel) {
    content::GameContent c(*g.scene, testing_support::shippedData());
    c.popupCanvas = c.ui.canvas("gifts", 5);
    gifts().giftPanel = content::buildGiftPanel(c);
    gifts().afterGiftPanel = content::buildAfterGiftPanel(c);
    ASSERT_FALSE(gifts().giftPanel->activeSelf()) << "built hidden";
    ASSERT_FALSE(gifts().afterGiftPanel->activeSelf());

    gifts().giftPanel->setActive(true);
    ObjRef lose = gifts().giftPanel->findDeep("lose");
    ASSERT_TRUE(lose);
    ASSERT_TRUE(g.click(lose));
    EXPECT_FALSE(gifts().giftPanel->activeSelf());
    EXPECT_FALSE(gifts().afterGiftPanel->activeSelf());
    EXPECT_EQ(g.record().savedLevel, 2);

    gifts().afterGiftPanel->setActive(true);
    ASSERT_TRUE(g.click(gifts().afterGiftPanel->findDeep("continue")));
    EXPECT_FALSE(gifts().afterGiftPanel->activeSelf());
    EXPECT_EQ(g.record().savedLevel, 3);
}

TEST(GiftOpenActionTest, EachShowPopsThePiecesInFromNothingPastFullSize) {
    engine::Scene scene;
    engine::HeadlessRunner run{scene};
    ObjRef panel = scene.createObject("panel");
    ObjRef piece = scene.createObject("piece", panel);
    // The panel is off while the component is added and given its list, so the first activation in
    // the loop already finds the piece to animate.
    panel->setActive(false);
    panel->addComponent<GiftOpenAction>()->appearAnimationObjects = {piece};
    run.frames(1);
    // The second round matters because the piece ends the first one at full size: showing the
    // panel again has to bring it back to 0. The scale is read before any frame runs, so the reset
    // must happen during activation. It then peaks near 1.1 at 0.3 seconds and rests at exactly 1
    // by 0.65.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE("show " + std::to_string(show + 1));
        panel->setActive(true);
        EXPECT_FLOAT_EQ(piece->localScale().x, 0);
        run.seconds(0.3);
        EXPECT_NEAR(piece->localScale().x, 1.1f, 0.03f);
        EXPECT_GT(piece->localScale().x, 1.0f);
        run.seconds(0.35);
        EXPECT_FLOAT_EQ(piece->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(piece->localScale().y, 1.0f);
        panel->setActive(false);
    }
}

// The two retry slots alone, built as the game builds them.
class RewardSlotsTest : public ::testing::Test {
  protected:
    // scene comes first because run and c are built from it, and members are initialised in the
    // order of their declaration.
    engine::Scene scene;
    engine::HeadlessRunner run{scene};
    content::GameContent c{scene, testing_support::shippedData()};
    RewardButtonManager* rewards = nullptr;
    content::RewardIconTemplates icons;

    // Wires by hand the fields that RewardButtonManager reads: two slots, their buttons and seven
    // icon templates, one for each choice. Adding a choice means adding its template here and
    // raising the expected 7 in the test of all choices.
    RewardSlotsTest() {
        ObjRef canvas = c.ui.canvas("popup", 1);
        ObjRef card = c.ui.rect(canvas, {.name = "card", .size = {900, 900}});
        rewards = scene.createObject("rewards")->addComponent<RewardButtonManager>();
        rewards->area1 = content::buildRewardSlot(c, "area1", card, {-200, 90});
        rewards->area2 = content::buildRewardSlot(c, "area2", card, {200, 90});
        rewards->area1Button = rewards->area1->getComponent<engine::Button>();
        rewards->area2Button = rewards->area2->getComponent<engine::Button>();
        icons = content::buildRewardIconTemplates(c);
        rewards->shieldPrefab = icons.shield;
        rewards->spearPrefab = icons.spear;
        rewards->twSpearPrefab = icons.twSpear;
        rewards->twKnivePrefab = icons.twKnive;
        rewards->musta = icons.musta;
        rewards->protector = icons.protector;
        rewards->protector2 = icons.protector2;
        run.frames(1);
    }

    // The one icon in a slot, after the frame's destroys.
    ObjRef iconIn(ObjRef slot) {
        // Old icons leave at the end of the frame, so callers run one frame after initAreas() or
        // the holder would count both old and new. EXPECT is used because ASSERT cannot be used in
        // a function that returns a value; the empty reference makes the caller's own ASSERT stop
        // the test.
        ObjRef holder = slot->find("thearea");
        EXPECT_EQ(holder->childCount(), 1);
        return holder->childCount() == 1 ? holder->child(0) : ObjRef{};
    }
};

// The icon's name identifies the choice. Fixed seeds from 1 to 300 make the draws repeatable, and
// with seven choices that is about 43 appearances of each in a slot if the draw is even, enough
// for both sets to fill up.
TEST_F(RewardSlotsTest, TheTwoSlotsNeverShowTheSameChoiceAndEveryChoiceComesUp) {
    std::set<std::string> seen1, seen2;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        scene.random().seed(seed);
        rewards->initAreas();
        run.frames(1);
        ObjRef a = iconIn(rewards->area1);
        ObjRef b = iconIn(rewards->area2);
        ASSERT_TRUE(a && b);
        ASSERT_NE(a->name(), b->name());
        seen1.insert(a->name());
        seen2.insert(b->name());
    }
    EXPECT_EQ(seen1.size(), 7u);
    EXPECT_EQ(seen2.size(), 7u);
}

TEST_F(RewardSlotsTest, IconsTakeTheMarkersPlaceAndScaleAndTheButtonKeepsItsFace) {
    ObjRef item = rewards->area1->find("item");
    // A scale other than 1 shows that the icon copies the marker's scale and does not just keep
    // its own.
    item->setLocalScale(0.8f);
    rewards->initAreas();
    run.frames(1);
    ObjRef icon = iconIn(rewards->area1);
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->position().x, item->position().x, 0.01);
    EXPECT_NEAR(icon->position().y, item->position().y, 0.01);
    EXPECT_FLOAT_EQ(icon->localScale().x, 0.8f);
    EXPECT_TRUE(rewards->area1->find("face")) << "refills empty only the icon container";
    EXPECT_TRUE(rewards->area1->find("label"));
}

}  // namespace
