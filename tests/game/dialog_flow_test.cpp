// Dialogs and play as a player meets them: dialogs that open on their own come one at a time
// and never over a running level, full-screen ads pause the game, the menu's wheel pays and
// stays in the menu, the privacy question comes before the tutorial, and leaving a level
// takes the play screen with it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/gift_manager.h"
#include "economy/score_manager.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "online/rank_manager.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// Every test goes through the same steps on g: write saved settings to the store, launch, click or
// tap, let time pass with g.run, then read the result from the hub, the saved record and the
// panels. Time moves only when a test asks for it, so each wait below has to cover the delay of
// the step before it.
class DialogFlowTest : public ::testing::Test {
  protected:
    GameFixture g;

    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& button) { return g.click(button); }

    // A later launch that ends in the menu at `level`, with the switches that would send the
    // level end elsewhere turned off and `values` over them.
    void launchToMenu(int level, const Remote& values = {}) {
        // Both values are written before the launch so that start-up already finds them. The tests
        // that want a first launch call g.launch() directly and skip this helper.
        g.store.setInt("sessionStart", 2);
        g.store.setInt("consent", 3);  // asked on an earlier launch: the ad network starts
        ASSERT_NO_FATAL_FAILURE(g.launchToMenu(level, values));
    }
    // A fatal assertion only leaves the function it stands in, so each nested call is wrapped, and
    // callers have to wrap this helper the same way or they would run on after a failed launch.
    void launchAndStart(int level, const Remote& values = {}) {
        ASSERT_NO_FATAL_FAILURE(launchToMenu(level, values));
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        ASSERT_EQ(g.hub().currentState, GlobalVariables::STATE_GAMING);
    }
    // The level's last enemy falls: its panel opens a second later.
    void finishLevel() {
        g.hub().showLevelEndPanel();
        g.run->seconds(1.1);
    }
    // Several panels can end a level, so this returns the first one on screen, or an empty
    // reference when none is. Callers assert on the result before searching inside it.
    ObjRef levelEndPanel() {
        LevelGenerator& lg = g.generator();
        for (const ObjRef& p :
             {g.hub().levelEndBooster, lg.levelCompPanel, lg.levelCompPanel2, lg.levelCompPanel3})
            if (shown(p)) return p;
        return {};
    }
    // Which of `dialogs` are on screen.
    std::vector<std::string> open(const std::vector<ObjRef>& dialogs) {
        // The names come back in the order of the list passed in, not in draw order. Comparing the
        // result with a one-element vector therefore proves two things at once: the expected
        // dialog is up and none of the others is.
        std::vector<std::string> names;
        for (const ObjRef& d : dialogs)
            if (shown(d)) names.push_back(d->name());
        return names;
    }
    // Position of `o` in the interface's draw order (later is drawn over earlier).
    int drawIndex(const ObjRef& o) {
        // The index is a running count over the visited nodes, and -1 means that the object has no
        // node in the interface.
        int i = 0, found = -1;
        g.scene->ui().forEachNode([&](const engine::UiNode& n) {
            if (n.object == o.get()) found = i;
            ++i;
        });
        return found;
    }
    // The point is meant for g.run->tap, which presses a place on the screen rather than a chosen
    // button, so whatever lies on top there gets the press. An object without a node gives {0, 0}.
    engine::Vec2 centreOf(const ObjRef& o) {
        engine::Vec2 c{};
        g.scene->ui().forEachNode([&](const engine::UiNode& n) {
            if (n.object == o.get()) c = {n.world.x + n.world.w / 2, n.world.y + n.world.h / 2};
        });
        return c;
    }
};

// One way the ranking can open: the saved nickname flag going in, the dialog expected for it, and
// the name of the button that closes that dialog.
struct RankingCase {
    const char* what;
    bool nickEntered;
    const char* dialog;  // "nickArea" or "scoreboardArea"
    const char* close;
};

TEST_F(DialogFlowTest, RankingAfterALevelEndHoldsTheNextLevelUntilItIsClosed) {
    const RankingCase cases[] = {
        {"no nickname yet", false, "nickArea", "closeNickButton"},
        {"nickname entered", true, "scoreboardArea", "closeScoreBoardButton"},
    };
    for (const RankingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is written as 0 or 1 in both cases, before the launch, so the second case
        // doesn't inherit the value of the first.
        g.store.setInt("nickEntered", c.nickEntered ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(launchAndStart(2, {{"rankRange", 1}}));
        finishLevel();
        ObjRef panel = levelEndPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(click(panel->findDeep("noThanks")));
        g.run->seconds(1.5);

        RankManager& rank = *g.hub().rankManager;
        // The dialog is looked up after the launch because the panels belong to the rank manager
        // of the running game. That is why the table holds names and not references.
        ObjRef dialog = std::string(c.dialog) == "nickArea" ? rank.nickArea : rank.scoreboardArea;
        ASSERT_TRUE(shown(dialog));
        // Three idle seconds give a level that starts by itself time to show. The saved level must
        // still be 2 afterwards.
        g.run->seconds(3);
        EXPECT_EQ(g.record().savedLevel, 2) << "no level runs under the ranking";
        EXPECT_NE(g.hub().currentState, GlobalVariables::STATE_GAMING);
        EXPECT_FALSE(shown(panel)) << "one dialog at a time";

        // Closing the dialog is what lets the game move on: the saved level goes from 2 to 3 and
        // play begins without another press.
        ASSERT_TRUE(click(dialog->findDeep(c.close)));
        g.run->seconds(0.5);
        EXPECT_FALSE(shown(dialog));
        EXPECT_EQ(g.record().savedLevel, 3);
        EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_GAMING);
        EXPECT_TRUE(shown(g.hub().player));
    }
}

TEST_F(DialogFlowTest, DialogsOfOneLevelEndComeOneAtATimeInOrder) {
    // The egg set needs one more egg; the ranking is due after every level.
    g.store.setInt("clctbl:egg:collected", 1);
    // With one egg saved and a set size of 2, the single egg collected below completes the set, so
    // the reward panel, the level-end panel and the ranking all fall due at the same level end.
    ASSERT_NO_FATAL_FAILURE(launchAndStart(2, {{"collectable_egg", 2}, {"rankRange", 1}}));
    CollectableManager& sets = *g.hub().collectableManager;
    sets.init();
    g.run->seconds(15.2);
    // A hand-made enemy gives the collectable manager a place to generate the item, so the test
    // doesn't depend on which enemies the level holds.
    ObjRef enemy = g.scene->createObject("enemy1");
    enemy->setTag("enemy");
    sets.generateItem(enemy);
    g.run->seconds(1.1);
    // The item is collected by a direct call instead of a ball hit. front() needs the item to be
    // in the scene already, so generateItem has to come first.
    sets.collectItem(g.scene->findAllWithTag("collectable").front());

    RankManager& rank = *g.hub().rankManager;
    LevelGenerator& lg = g.generator();
    const std::vector<ObjRef> dialogs = {sets.collectRewardPanel, g.hub().levelEndBooster,
                                         lg.levelCompPanel,       lg.levelCompPanel3,
                                         rank.nickArea,           rank.scoreboardArea};
    finishLevel();
    EXPECT_EQ(open(dialogs), std::vector<std::string>{"collectRewardPanel"});
    ASSERT_TRUE(click(sets.collectRewardPanel->findDeep("claimReward")));
    // Two frames are enough here: once the reward is claimed, the level-end panel follows without
    // another one-second wait.
    g.run->frames(2);
    ObjRef panel = levelEndPanel();
    ASSERT_TRUE(panel) << "the level-end panel follows the set";
    EXPECT_EQ(open(dialogs), std::vector<std::string>{panel->name()});
    ASSERT_TRUE(click(panel->findDeep("noThanks")));
    g.run->seconds(1.5);
    // No nickname was saved in this test, so the ranking asks for one instead of showing the
    // scoreboard.
    EXPECT_EQ(open(dialogs), std::vector<std::string>{"nickArea"});
    ASSERT_TRUE(click(rank.nickArea->findDeep("closeNickButton")));
    g.run->seconds(0.5);
    EXPECT_TRUE(open(dialogs).empty());
    EXPECT_EQ(g.record().savedLevel, 3);
}

// One kind of full-screen ad as a pair of callbacks to fire. Plain function pointers are enough
// because the lambdas in the table capture nothing.
struct AdCase {
    const char* what;
    void (*shows)(engine::ScriptedAds&);
    void (*closes)(engine::ScriptedAds&);
};

TEST_F(DialogFlowTest, PlayAndTheTimeBonusStandStillUnderAFullScreenAd) {
    const AdCase cases[] = {
        {"interstitial", [](engine::ScriptedAds& a) { a.fireInterstitialShow(); },
         [](engine::ScriptedAds& a) { a.fireInterstitialDismiss(); }},
        {"rewarded video", [](engine::ScriptedAds& a) { a.fireVideoShow(); },
         [](engine::ScriptedAds& a) {
             a.fireVideoComplete();
             a.fireVideoDismiss();
         }},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(launchAndStart(2));
        ScoreManager& score = *g.hub().scoreManager;
        g.run->seconds(2.5);
        // Both values are taken in the middle of play, just before the ad opens, so any change
        // during the ad shows up as a difference from them.
        const int bonus = score.bonus;
        const double gameTime = g.scene->time().time();
        c.shows(g.ads);
        // The runner's seconds pass while the scene's own clock must stand still. Six seconds is
        // long enough for several bonus steps to be lost if the countdown went on under the ad.
        g.run->seconds(6);
        EXPECT_EQ(score.bonus, bonus) << "the bonus waits";
        EXPECT_DOUBLE_EQ(g.scene->time().time(), gameTime) << "play waits";
        c.closes(g.ads);
        g.run->seconds(2.1);
        // Exactly two steps are lost in the 2.1 seconds after closing. If the six seconds of the
        // ad were caught up afterwards, the bonus would be lower than this.
        EXPECT_EQ(score.bonus, bonus - 2 * ScoreManager::kBonusStep) << "and goes on after it";
        EXPECT_GT(g.scene->time().time(), gameTime + 2);
    }
}

TEST_F(DialogFlowTest, MenuSpinPaysAndStaysInTheMenu) {
    ASSERT_NO_FATAL_FAILURE(launchToMenu(2));
    // The menu has two button rows and either may be the one on screen, so the spin button is
    // taken from the visible row.
    ObjRef row = shown(g.hub().menuButton1) ? g.hub().menuButton1 : g.hub().menuButton2;
    ASSERT_TRUE(click(row->find("spin")));
    ObjRef wheel = g.buttons().mainSpinner;
    ASSERT_TRUE(shown(wheel));
    g.ads.setRewardedReady(true);
    g.run->seconds(0.5);
    ASSERT_TRUE(click(wheel->findDeep("claim")));
    g.run->seconds(0.6);
    // The callbacks below stand for the ad that this request opened, so the test stops here unless
    // exactly one rewarded ad was asked for.
    ASSERT_EQ(g.ads.count("showRewarded"), 1);
    // Gold and prize are read before the ad reports completion, because that is when the payment
    // falls due. Comparing with gold + prize afterwards catches a missing payment as well as a
    // double one.
    const int gold = g.record().gold;
    const int prize = g.hub().adManager->spinReward;
    ASSERT_GT(prize, 0);
    g.ads.fireVideoShow();
    g.ads.fireVideoComplete();
    g.ads.fireVideoDismiss();
    g.run->seconds(2);

    EXPECT_EQ(g.record().gold, gold + prize);
    EXPECT_TRUE(shown(g.buttons().startPanel)) << "back in the menu";
    EXPECT_FALSE(shown(wheel));
    EXPECT_EQ(g.record().savedLevel, 2) << "no level skipped";
    EXPECT_FALSE(shown(g.hub().levelStartBar));
    EXPECT_FALSE(shown(g.hub().player));
    EXPECT_FALSE(shown(g.hub().giftManager->giftPanel));
}

TEST_F(DialogFlowTest, PrivacyQuestionComesBeforeTheTutorialAndOnTopOfIt) {
    // First launch in a consent region: the question is up before the start-up wait ends.
    g.launch();
    ASSERT_TRUE(g.ads.consentPending());
    g.ads.answerConsent("GDPR");
    ObjRef consent = g.buttons().consent;
    TutorialManager& tutorial = *g.hub().tutorialManager;
    // Seven seconds is longer than the 5.5 after which the next test finds the tutorial running,
    // so only the open question can be holding it back here.
    g.run->seconds(7);
    ASSERT_TRUE(shown(consent));
    EXPECT_FALSE(tutorial.initDone) << "the tutorial waits for the answer";
    EXPECT_FALSE(shown(g.hub().tutorialPanel));

    ASSERT_TRUE(click(consent->findDeep("yes")));
    g.run->seconds(0.5);
    EXPECT_TRUE(tutorial.initDone);
    EXPECT_TRUE(shown(g.hub().tutorialPanel));
}

TEST_F(DialogFlowTest, PrivacyQuestionArrivingDuringTheTutorialIsOnTopAndTakesThePresses) {
    g.launch();
    g.run->seconds(5.5);  // the ad network is slow to say which rules apply
    TutorialManager& tutorial = *g.hub().tutorialManager;
    ASSERT_TRUE(tutorial.initDone);
    g.ads.answerConsent("GDPR");
    ObjRef consent = g.buttons().consent;
    ASSERT_TRUE(shown(consent));
    // A higher index is drawn later, so the question has to come after both the text and the hand
    // of the tutorial.
    EXPECT_GT(drawIndex(consent), drawIndex(tutorial.holdText)) << "drawn over the banner";
    EXPECT_GT(drawIndex(consent), drawIndex(tutorial.holdAnim)) << "drawn over the hand";

    // Presses on the dialog are not practice flings.
    g.run->tap(centreOf(consent->findDeep("text")));
    g.run->tap(centreOf(consent->findDeep("yes")));
    EXPECT_FALSE(shown(consent));
    EXPECT_EQ(tutorial.releaseCount, 0);
    g.run->frames(1);
    // The counter-check: with the dialog gone, an ordinary tap counts as one release. This shows
    // that the zero above came from the dialog taking the presses and not from a counter that
    // never moves.
    g.run->tap({540, 500});
    EXPECT_EQ(tutorial.releaseCount, 1);
}

TEST_F(DialogFlowTest, LeavingALevelTakesThePlayScreenWithIt) {
    ASSERT_NO_FATAL_FAILURE(launchAndStart(2));
    GameButtonManager& b = g.buttons();
    ASSERT_TRUE(shown(b.infoCanvas));
    ASSERT_TRUE(click(b.infoCanvas->find("pauseButton")));
    ASSERT_TRUE(shown(b.quitpanel));
    ASSERT_TRUE(click(b.quitpanel->findDeep("yes")));
    g.run->seconds(0.5);
    EXPECT_TRUE(shown(b.startPanel));
    EXPECT_FALSE(shown(b.infoCanvas)) << "no score panel or pause button over the menu";
}

TEST_F(DialogFlowTest, FinishingTheTutorialTakesThePlayScreenWithIt) {
    g.launch();
    g.run->seconds(5.5);
    TutorialManager& tutorial = *g.hub().tutorialManager;
    ASSERT_TRUE(tutorial.initDone);
    // Each tap counts as one practice release, and the third one sets the tutorial's end flag.
    for (int i = 0; i < 3; ++i) g.run->tap({540, 500});
    ASSERT_TRUE(tutorial.end);
    // The kill is reported by a direct call, so no enemy has to be hit to finish the tutorial.
    tutorial.checkTutorialEnd();  // the first kill
    g.run->seconds(1.2);
    // Either menu panel will do, since the point of the test is that the play screen is gone.
    EXPECT_TRUE(shown(g.buttons().startPanel) || shown(g.hub().startMenu));
    EXPECT_FALSE(shown(g.buttons().infoCanvas));
}

}  // namespace
