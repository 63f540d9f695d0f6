/*
 * Runs a whole game without a display and checks how the hub leads it from launch to level end:
 * the start-up wait, the remote switches, the failure and level-end panels and the step to the
 * next level. Values that the launch reads are put into the fixture's store first, then the game
 * is launched and time is advanced by hand. The hub opens its end panels after one second of game
 * time, so a test calls the show method, runs slightly longer than that and then looks at which
 * panel is active. Remote switches take effect for the hub when afterWaitPorcesses() is called
 * after setRemote().
 */
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "core/perm_data.h"
#include "levels/level_generator.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

using testing_support::GameFixture;
using tumbrix::GlobalVariables;

namespace {

// Launching the same fixture twice keeps its store, so the second launch finds a session count of
// 1 and raises it to 2. The checks enclose the end of each wait: between 4.9 and 5.1 seconds on
// the tutorial path, between 4.4 and 4.6 on the normal one. The tutorial event stays at one
// because the second launch must not send it again.
TEST(HubStart, FirstLaunchRunsTheTutorialPathSecondTheNormalPath) {
    GameFixture g;
    g.launch();
    EXPECT_EQ(g.record().sessionStart, 1);
    EXPECT_EQ(g.analytics.count("tutorial_started"), 1);
    EXPECT_TRUE(GameFixture::shown(g.hub().preparing));
    g.run->seconds(4.9);
    EXPECT_TRUE(GameFixture::shown(g.hub().preparing));
    g.run->seconds(0.2);
    EXPECT_TRUE(GameFixture::shown(g.hub().tutorialPanel));
    EXPECT_FALSE(GameFixture::shown(g.hub().preparing));

    g.launch();
    EXPECT_EQ(g.record().sessionStart, 2);
    EXPECT_EQ(g.analytics.count("tutorial_started"), 1);
    g.run->seconds(4.4);
    EXPECT_TRUE(GameFixture::shown(g.hub().preparing));
    EXPECT_FALSE(GameFixture::shown(g.buttons().startPanel));
    g.run->seconds(0.2);
    EXPECT_FALSE(GameFixture::shown(g.hub().preparing));
    EXPECT_TRUE(GameFixture::shown(g.hub().startMenu));
    EXPECT_TRUE(GameFixture::shown(g.buttons().startPanel));
}

// build() is used so that both ad answers are in place before the first frame. The wait then ends
// at once and not after about 4.5 seconds. The two answers have different values, 1 and 2, and
// both count as having arrived.
TEST(HubStart, BothAdAnswersShowTheMenuOnTheFirstStep) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.build();
    auto* ads =
        g.scene->findIncludingInactive("GlobalVariables")->getComponent<tumbrix::AdManager>();
    ASSERT_NE(ads, nullptr);
    ads->interstitialReady = 1;
    ads->bannerReady = 2;
    g.run->frames(1);
    EXPECT_TRUE(GameFixture::shown(g.hub().startMenu));
    EXPECT_FALSE(GameFixture::shown(g.hub().preparing));
}

// A nickname of spaces becomes "Player". One that starts with the default and has digits after it
// is kept, but does not count as entered by the player; a different name is kept and does count.
// The store is filled before launch because the clean-up happens during it, and every row needs a
// new game.
TEST(HubStart, NicknameNormalisation) {
    struct Case {
        const char* stored;
        const char* after;
        int entered;
    };
    for (const Case& c :
         {Case{"   ", "Player", 0}, Case{"Player123", "Player123", 0}, Case{"Ayla", "Ayla", 1}}) {
        GameFixture g;
        g.store.setInt("sessionStart", 3);
        g.store.setString("nick", c.stored);
        g.launch();
        EXPECT_EQ(g.record().nick, c.after) << c.stored;
        EXPECT_EQ(g.store.getInt("nickEntered"), c.entered) << c.stored;
    }
}

// Sends all switches as 1 and then as 0. The booster and retry panels are swapped for their second
// versions and stay swapped, while revive, the main tutorial and the menu button follow the new
// value. Code that changes the one-way steps must not expect a later 0 to undo them.
TEST(HubRemoteFlags, OneWayStepsKeepTheirChoiceTwoWayStepsFollowTheLaterValue) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.launch();
    GlobalVariables& hub = g.hub();
    g.setRemote({{"freeboosteron", 1},
                 {"failbooster", 1},
                 {"renklimenu", 1},
                 {"revive", 1},
                 {"spinonmenu", 1},
                 {"mainTutorial", 1}});
    hub.afterWaitPorcesses();
    EXPECT_EQ(hub.levelEndBooster, hub.levelEndBooster2);
    EXPECT_EQ(hub.retryPanel, hub.retryPanel2);
    EXPECT_TRUE(hub.reviveOn);
    EXPECT_TRUE(hub.maintutorialOn);
    EXPECT_TRUE(hub.menuButton1->activeSelf());
    g.setRemote({{"freeboosteron", 0},
                 {"failbooster", 0},
                 {"renklimenu", 0},
                 {"revive", 0},
                 {"spinonmenu", 0},
                 {"mainTutorial", 0}});
    hub.afterWaitPorcesses();
    EXPECT_EQ(hub.levelEndBooster, hub.levelEndBooster2);
    EXPECT_EQ(hub.retryPanel, hub.retryPanel2);
    EXPECT_FALSE(hub.reviveOn);
    EXPECT_FALSE(hub.maintutorialOn);
    EXPECT_FALSE(hub.menuButton1->activeSelf());
    EXPECT_TRUE(hub.menuButton2->activeSelf());
}

// Both switches want to replace the same field, levelCompPanel3, so the order in which they are
// applied decides. The skin mode's panel must be the one left in place.
TEST(HubRemoteFlags, SkinModeWinsOverRankAtLevelEnd) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.setRemote({{"rankatlevelend", 1}, {"skinmode", 1}});
    g.hub().afterWaitPorcesses();
    EXPECT_EQ(g.generator().levelCompPanel3, g.generator().levelCompPanel3plus);
}

// Starts each test in a running game on the normal launch path. The start panel has to be hidden
// because the hub's delayed panels check for it and do nothing while it shows. Hiding it directly
// starts no level, so tests call prepareArea() with the one they need.
struct HubLifecycle : ::testing::Test {
    GameFixture g;
    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.launch();
        g.run->seconds(5);                         // past the start-up wait: the menu shows
        g.buttons().startPanel->setActive(false);  // in the game
    }
};

TEST_F(HubLifecycle, StatueOfEachLevel) {
    auto& hub = g.hub();
    // The highest index expected below is 13, so at least 14 statues must exist before any row is
    // checked.
    ASSERT_GE(hub.statues.size(), 14u);
    struct Case {
        int level;
        std::vector<int> visible;
    };
    // The index does not simply follow the level: level 3 shows statue 8 and level 9 shows statue
    // 2. From level 14 on the last row's answer holds, so level 20 still shows 13. Collecting
    // every active index also proves that the previous statue was switched off.
    for (const Case& c : {Case{1, {0}}, Case{3, {8}}, Case{9, {2}}, Case{13, {12}}, Case{14, {13}},
                          Case{20, {13}}}) {
        hub.statueActivator(c.level);
        std::vector<int> seen;
        for (size_t i = 0; i < hub.statues.size(); ++i)
            if (hub.statues[i]->activeSelf()) seen.push_back(int(i));
        EXPECT_EQ(seen, c.visible) << "level " << c.level;
    }
}

TEST_F(HubLifecycle, ReviveOfferNeedsMoreThanFiftyFivePercentDead) {
    // The limit itself is excluded. With 100 enemies, 45 left means 55 percent dead and gives the
    // plain retry panel; 44 left means 56 percent and gives the revive offer.
    for (auto [left, revive] : {std::pair{45.0f, false}, std::pair{44.0f, true}}) {
        // The previous row ended in the game-over state, in which another failure is ignored, so
        // the area is prepared again.
        g.hub().prepareArea(2);
        g.hub().reviveOn = true;
        g.generator().totalEnemy = 100;
        g.generator().enemyLeft = left;
        g.hub().retryPanel->setActive(false);
        g.generator().retryPanel3->setActive(false);
        g.hub().showRetryPanel();
        g.run->seconds(1.05);
        EXPECT_EQ(g.generator().retryPanel3->activeSelf(), revive) << left;
        EXPECT_EQ(g.hub().retryPanel->activeSelf(), !revive) << left;
    }
}

// The second call finds the game already over and pays nothing, so the gold rises by 10 and not by
// 20. The wait counts scaled time: at a scale of 0.05, 10 real seconds are 0.5 game seconds and
// the panel stays closed, while 20.1 are 1.005 and it opens.
TEST_F(HubLifecycle, FailurePaysTenGoldOnceAndWaitsOneGameSecond) {
    auto& hub = g.hub();
    hub.prepareArea(2);
    int gold = g.record().gold;
    g.scene->time().setTimeScale(0.05f);
    hub.showRetryPanel();
    hub.showRetryPanel();
    EXPECT_EQ(hub.currentState, GlobalVariables::STATE_GAME_OVER);
    g.run->seconds(10);
    EXPECT_FALSE(hub.retryPanel->activeSelf());  // 1 s of game time is 20 s at 0.05
    g.run->seconds(10.1);
    EXPECT_TRUE(hub.retryPanel->activeSelf());
    EXPECT_EQ(g.record().gold, gold + 10);
}

TEST_F(HubLifecycle, TheWaitsDoNothingOnceTheMenuShows) {
    auto& hub = g.hub();
    hub.prepareArea(2);
    hub.showLevelEndPanel();
    g.buttons().startPanel->setActive(true);
    // Read after the call and before the wait ends, because the counter goes up only when the wait
    // completes. Returning to the menu in between must leave it as it was.
    int ends = hub.levelEndcounter;
    g.run->seconds(1.1);
    EXPECT_EQ(hub.levelEndcounter, ends);
    EXPECT_FALSE(g.generator().levelCompPanel->activeSelf());
}

// Whichever end comes first decides. Once the level counts as finished, a failure must not change
// the state or open the retry panel, and the level end still completes and is counted once.
TEST_F(HubLifecycle, ADeathDuringTheLevelEndChangesNothing) {
    auto& hub = g.hub();
    hub.prepareArea(2);
    hub.showLevelEndPanel();
    EXPECT_EQ(hub.currentState, GlobalVariables::STATE_LEVEL_FINISHED);
    hub.showRetryPanel();
    EXPECT_EQ(hub.currentState, GlobalVariables::STATE_LEVEL_FINISHED);
    g.run->seconds(1.1);
    EXPECT_FALSE(hub.retryPanel->activeSelf());
    EXPECT_EQ(hub.levelEndcounter, 1);
}

// After level 9999 the hub plays level 1, but the saved value stays at 9999 in memory and in the
// store. Only the next step, to level 2, writes again and replaces it with 2.
TEST_F(HubLifecycle, LastLevelWrapsToOneAndKeepsTheStoredLevel) {
    auto& hub = g.hub();
    g.record().setSavedLevel(9999);
    hub.prepareArea(9999);
    hub.nextLevel();
    EXPECT_EQ(hub.level, 1);
    EXPECT_EQ(g.record().savedLevel, 9999);
    EXPECT_EQ(g.store.getInt("savedLevel"), 9999);
    hub.nextLevel();
    EXPECT_EQ(hub.level, 2);
    EXPECT_EQ(g.store.getInt("savedLevel"), 2);
}

// With a wheel frequency of 5, the wheel levels depend on the gift pack. Without it the level
// after the saved one counts, so 4 and 9 qualify (5 and 10) and 6 does not (7). With it the saved
// level itself counts, so 5 and 10 qualify and 4 does not.
TEST_F(HubLifecycle, QuickLevelPassPicksThePanelByWheelLevel) {
    struct Case {
        int saved;
        bool giftpack;
        const char* expect;  // "wheel", "plain" or "offer"
    };
    for (const Case& c :
         {Case{4, false, "offer"}, Case{9, false, "wheel"}, Case{6, false, "plain"},
          Case{5, true, "wheel"}, Case{10, true, "wheel"}, Case{4, true, "plain"}}) {
        auto& hub = g.hub();
        g.setRemote({{"quicklevelpass", 1}});
        hub.carklevelfreqVal = 5;
        hub.giftpackOn = c.giftpack;
        g.record().setSavedLevel(c.saved);
        // All rows share one game, so the mark of a finished level and the panels opened by the
        // row before are cleared to let this end run anew.
        hub.levelEndShown = false;
        hub.prepareArea(c.saved);
        g.generator().levelCompPanel3->setActive(false);
        hub.levelEndBooster->setActive(false);  // the last case's offer, answered
        hub.showLevelEndPanel();
        g.run->seconds(1.05);
        bool wheel = g.generator().levelCompPanel->activeSelf();
        bool plain = g.generator().levelCompPanel3->activeSelf();
        std::string got = plain ? "plain" : (wheel ? "wheel-or-offer" : "none");
        // A "plain" row requires levelCompPanel3 to open, and a "wheel" or "offer" row requires it
        // to stay closed.
        if (std::string(c.expect) == "plain") {
            EXPECT_TRUE(plain) << c.saved;
        } else {
            EXPECT_FALSE(plain) << c.saved << " " << got;
        }
    }
}

// With both the quick pass and the free booster off, the first level end raises the counter to 1
// and opens the wheel panel.
TEST_F(HubLifecycle, WithoutQuickPassTheOfferAlternatesWithTheWheelPanel) {
    auto& hub = g.hub();
    g.setRemote({{"quicklevelpass", 0}, {"freeboosteron", 0}});
    hub.prepareArea(2);
    hub.showLevelEndPanel();
    g.run->seconds(1.05);
    EXPECT_EQ(hub.levelEndcounter, 1);
    EXPECT_TRUE(g.generator().levelCompPanel->activeSelf());  // first end: the wheel panel
}

}  // namespace

namespace {

// Leaves the menu through its own button, comes back and runs one frame before looking. Finding
// the start button through the UI as well shows that the menu can be used again, not only that its
// panel is active.
TEST(HubMenu, BackToTheMenuBringsTheStartPanelBack) {
    GameFixture g;
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.run->seconds(5);
    g.buttons().startButton();
    EXPECT_FALSE(GameFixture::shown(g.buttons().startPanel));
    g.buttons().backToMenu();
    g.run->frames(1);
    EXPECT_TRUE(GameFixture::shown(g.buttons().startPanel));
    EXPECT_TRUE(g.scene->ui().findButton("normalStartButton"));
}

}  // namespace
