// The ads manager on the scripted ad SDK: consent, start-up, the interstitial frequency rule,
// load retries, the revenue and count events, and the grant of every reward code.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "economy/gold_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

// Runs the game against a scripted ad SDK: a test launches the game, fires the SDK's answers by
// hand, lets some frames pass and then reads the recorded SDK calls, analytics events and stored
// values. Nothing is answered unless the test fires it, so the order of the fire calls is the
// scenario.
class AdManagerTest : public ::testing::Test {
  public:
    GameFixture g;

    AdManager& ads() { return *g.hub().adManager; }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& button) { return g.click(button); }

    // A returning player outside any consent region; the SDK starts and both ad kinds load.
    void launchStarted(int sessions = 3) {
        // Must be stored before the launch, which adds itself to the count: the default 3 makes
        // this the fourth start, well past the first-launch tutorial.
        g.store.setInt("sessionStart", sessions);
        g.launch();
        g.ads.answerConsent("NONE");
        g.ads.finishStart(true);
        g.ads.fireBannerReady();
        g.ads.fireInterstitialReady();
        g.ads.fireVideoReady();
        // The start-up wait is checked per frame, so the answers above need frames to take effect.
        g.run->frames(2);
    }

    // The player waits until `button` can be pressed (the start screen may still cover it).
    bool reachable(const ObjRef& button) {
        // The limit turns a button that stays covered into a false result, which fails the
        // caller's ASSERT_TRUE instead of hanging the run.
        return g.run->until([&] { return g.scene->ui().reach(button).reached; }, 60 * 10);
    }

    // The player watches a ready video for `code` to its end and closes it.
    void watch(int code) {
        // Without a ready video showRewarded only requests a load, so readiness has to come first.
        // The three callbacks then follow the order of a real viewing: show, complete, dismiss.
        g.ads.setRewardedReady(true);
        ads().showRewarded(code);
        g.ads.fireVideoShow();
        g.ads.fireVideoComplete();
        g.ads.fireVideoDismiss();
        g.run->frames(2);
    }

    // A key that was never written reads as 0, so an absent grant and a zero count compare equal.
    int stored(const char* key) { return g.store.getInt(key, 0); }
    // The tank plus its spare cans.
    float fuel() {
        // A can counts as 100, so 50 in the tank with one spare gives 150. Comparing sums makes a
        // grant measurable whether it lands in the tank or in the cans.
        UpgradeManager& u = *g.hub().upgradeManager;
        return u.currentFuel + 100.0f * float(u.bidon);
    }
    // Filled by a case's arrange step and read by its check, which are separate lambdas and share
    // only the fixture.
    float fuelBefore = 0;
    std::string offeredSkin;
};

TEST_F(AdManagerTest, ConsentRegionAsksFirstAndStartsWithTheAnswer) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    ASSERT_TRUE(g.ads.consentPending());
    // Unlike "NONE", this answer opens the consent panel, and both the SDK start and the ad loads
    // are held until the player chooses.
    g.ads.answerConsent("GDPR applies");
    EXPECT_TRUE(shown(g.buttons().consent));
    EXPECT_EQ(g.ads.count("start"), 0);
    // Counts cannot be negative, so a zero sum proves that neither load was requested.
    EXPECT_EQ(g.ads.count("loadBanner") + g.ads.count("loadInterstitial"), 0);

    // The panel may be shown while something still covers it; clicking before the button is
    // reachable would fail.
    ASSERT_TRUE(reachable(g.buttons().consent->findDeep("yes")));
    ASSERT_TRUE(click(g.buttons().consent->findDeep("yes")));
    EXPECT_FALSE(shown(g.buttons().consent));
    EXPECT_EQ(g.store.getInt("consent", -1), 1);
    ASSERT_TRUE(g.ads.config());
    // The choice is stored as the number 1 but handed to the SDK as the text "1".
    EXPECT_EQ(g.ads.config()->userConsent, std::optional<std::string>("1"));
    EXPECT_EQ(g.analytics.count("consent_yes"), 1);
    // Exactly one load of each kind shows that the answer triggered the start once and not twice.
    for (const char* load : {"loadBanner", "loadInterstitial", "loadRewarded"})
        EXPECT_EQ(g.ads.count(load), 1) << load;
    EXPECT_EQ(g.ads.config()->android.appId.size(), 36u);

    // The next launch does not ask again.
    g.ads.clearCalls();
    // Launches again on the same store, so the saved answer is what lets the SDK start without a
    // question.
    g.launch();
    EXPECT_EQ(g.ads.count("checkPrivacyConsent"), 0);
    EXPECT_EQ(g.ads.count("start"), 1);
    EXPECT_EQ(g.ads.config()->userConsent, std::optional<std::string>("1"));
}

TEST_F(AdManagerTest, DecliningStillCountsAsAnAnswer) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.ads.answerConsent("CCPA");
    ASSERT_TRUE(reachable(g.buttons().consent->findDeep("no")));
    ASSERT_TRUE(click(g.buttons().consent->findDeep("no")));
    // The default of -1 tells a stored refusal, 0, from a key that was never written.
    EXPECT_EQ(g.store.getInt("consent", -1), 0);
    EXPECT_EQ(g.ads.config()->userConsent, std::optional<std::string>("0"));
    // A stored 0 must count as an answer here; treating it as "not set" would bring the panel
    // back.
    g.launch();
    EXPECT_FALSE(shown(g.buttons().consent));
    EXPECT_FALSE(g.ads.consentPending());
}

TEST_F(AdManagerTest, OutsideConsentRegionsStoresThreeAndSendsNoConsent) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.ads.answerConsent("NONE");
    EXPECT_FALSE(shown(g.buttons().consent));
    EXPECT_EQ(g.store.getInt("consent", -1), 3);
    ASSERT_TRUE(g.ads.config());
    // The optional stays empty, which is different from sending "0" for a refusal.
    EXPECT_FALSE(g.ads.config()->userConsent);
    g.launch();
    EXPECT_EQ(g.ads.config()->userConsent, std::nullopt) << "3 is never sent as an answer";
}

TEST_F(AdManagerTest, FirstLaunchLoadsTheBannerHiddenLaterOnesShowIt) {
    g.launch();  // sessionStart becomes 1: the tutorial
    g.ads.answerConsent("NONE");
    EXPECT_FALSE(g.ads.bannerAutoShow());
    EXPECT_EQ(g.ads.bannerPosition(), engine::BannerPosition::Bottom);
    // Needs no second consent answer, because the first launch stored one.
    g.launch();
    EXPECT_TRUE(g.ads.bannerAutoShow()) << "the second launch shows it once loaded";
}

TEST_F(AdManagerTest, StartUpWaitEndsOnceBothAdKindsHaveAnswered) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.ads.answerConsent("NONE");
    // Only the banner has answered at this point, so the preparing screen has to stay for the
    // frames that follow.
    g.ads.fireBannerFail();  // a failure is an answer too
    g.run->frames(3);
    EXPECT_TRUE(shown(g.hub().preparing)) << "the interstitial has not answered yet";
    g.ads.fireInterstitialReady();
    g.run->frames(1);
    EXPECT_FALSE(shown(g.hub().preparing));
    EXPECT_TRUE(shown(g.buttons().startPanel));
    // So little time has passed that the two answers, and not a long time-out, must have ended the
    // wait.
    EXPECT_LT(g.scene->time().unscaledTime(), 0.2);
}

TEST_F(AdManagerTest, RemoteValuesApplyAgainOneSecondAfterTheSdkStarted) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    g.ads.answerConsent("NONE");
    // Set before the SDK has started, so the first pass must ignore it and keep 20.
    g.ads.setRemoteValue("intfreq", 33);
    g.ads.fireBannerReady();
    g.ads.fireInterstitialReady();
    g.run->frames(2);
    // The event name carries the session count: 3 stored plus this launch gives 4. Its count tells
    // how often the remote values were applied.
    EXPECT_EQ(g.analytics.count("app_start_4"), 1);
    EXPECT_EQ(g.record().adFreqInSec, 20) << "not started: remote configuration's default";

    g.ads.finishStart(false, "no network");  // applied again even after a failed start
    // This step and the next one bracket the one-second delay: nothing new at 0.9 s, the second
    // pass by 1.1 s.
    g.run->seconds(0.9);
    EXPECT_EQ(g.analytics.count("app_start_4"), 1);
    // Marked as started inside the delay, so that the second pass finds the ad network's 33 where
    // the first one got 20.
    g.ads.setStarted(true);
    g.run->seconds(0.2);
    EXPECT_EQ(g.analytics.count("app_start_4"), 2);
    EXPECT_EQ(g.record().adFreqInSec, 33) << "the ad network's value wins once it has started";
    EXPECT_EQ(g.hub().remoteDataManager->getData("intStart"), 2);
}

TEST_F(AdManagerTest, RemoteReadsAskTheAdNetworkOnceItHasStarted) {
    g.store.setInt("sessionStart", 3);
    g.launch();
    RemoteDataManager& data = *g.hub().remoteDataManager;
    // The two sources hold different values for one key, 3 and 7, so the result shows which of
    // them was asked.
    g.remote.setValue("rankRange", 3LL);
    g.ads.setRemoteValue("rankRange", 7);
    EXPECT_EQ(data.getData("rankRange"), 3) << "the ad SDK has not started";
    g.ads.answerConsent("NONE");
    g.ads.finishStart(true);
    EXPECT_EQ(data.getData("rankRange"), 7);
    EXPECT_EQ(data.getData("intfreq"), 20) << "keys it does not hold keep their value";
}

TEST_F(AdManagerTest, InterstitialFollowsLevelReadinessAndFrequency) {
    // One call of the interstitial check: the inputs of the rule and whether an ad must appear.
    struct Case {
        int level;
        bool ready;
        int secondsSinceLast;
        bool shows;
    };
    // Each refusal breaks a single condition. With a start level of 2 and a frequency of 20 s, the
    // pair 19 and 20 at level 2 pins both limits as inclusive.
    const Case cases[] = {
        {1, true, 500, false},  // below "intStart"
        {2, true, 19, false},   // too soon
        {2, true, 20, true},   {5, false, 500, false}, {3, true, 100, true},
    };
    launchStarted();
    for (const Case& c : cases) {
        g.hub().level = c.level;
        g.ads.setInterstitialReady(c.ready);
        // Moves the last ad back in time instead of running the clock forward, so the cases can
        // share one launch.
        g.record().interstitialTime =
            g.scene->time().now() - std::chrono::seconds(c.secondsSinceLast);
        // The recorded calls add up across cases, so each one has to begin from an empty list.
        g.ads.clearCalls();
        // The capture encloses only this one call, so lines from the launch or other cases cannot
        // satisfy the search below.
        engine::Log::beginCapture();
        ads().showInterstitialWithCheck();
        std::vector<std::string> lines = engine::Log::endCapture();
        EXPECT_EQ(g.ads.count("showInterstitial"), c.shows ? 1 : 0)
            << "level " << c.level << " after " << c.secondsSinceLast << " s";
        // The match is on the whole line, including its trailing space.
        bool notShown = std::find(lines.begin(), lines.end(), "**** NOT SHOWN! ") != lines.end();
        EXPECT_EQ(notShown, !c.shows);
    }
}

TEST_F(AdManagerTest, BeforeTheRemoteValuesTheFirstCheckWaitsNinetySeconds) {
    g.store.setInt("sessionStart", 3);
    g.launch();  // no ad answer: remote values are not applied yet
    ASSERT_EQ(g.record().adFreqInSec, 90);
    g.ads.setInterstitialReady(true);
    // 15 + 74 = 89 s, one short of the 90 s wait; the 1.1 s added further down makes 90.1 s.
    g.run->seconds(74);  // launch counts as 15 s after the last ad
    g.hub().level = 1;
    g.ads.clearCalls();
    // Pinned again after the long run, so that values applied meanwhile cannot change the rule
    // under test. The start level of 1 lets level 1 pass, which leaves time as the only obstacle.
    g.record().adFreqInSec = 90;
    g.record().startAdLevel = 1;
    ads().showInterstitialWithCheck();
    EXPECT_EQ(g.ads.count("showInterstitial"), 0);
    g.run->seconds(1.1);
    ads().showInterstitialWithCheck();
    EXPECT_EQ(g.ads.count("showInterstitial"), 1);
}

TEST_F(AdManagerTest, FailedLoadsRetryThreeTimesThenWait) {
    launchStarted();
    g.ads.clearCalls();
    // The first three failures each request another load; the fourth requests none and puts the
    // try count back to 0, which is why four failures give three loads.
    for (int i = 0; i < 4; ++i) g.ads.fireInterstitialFail();
    EXPECT_EQ(g.ads.count("loadInterstitial"), 3);
    EXPECT_EQ(ads().interTry, 0);
    EXPECT_EQ(ads().interstitialReady, 2);
    for (int i = 0; i < 4; ++i) g.ads.fireVideoFail();
    EXPECT_EQ(g.ads.count("loadRewarded"), 3);
    EXPECT_EQ(ads().rewardedTry, 0);

    // A dismissal loads again unless one is ready.
    g.ads.clearCalls();
    // No interstitial is ready after the failures, so this dismissal loads one. The second
    // dismissal comes after a ready one, and the count stays at 1.
    g.ads.fireInterstitialDismiss();
    EXPECT_EQ(g.ads.count("loadInterstitial"), 1);
    g.ads.fireInterstitialReady();
    g.ads.fireInterstitialDismiss();
    EXPECT_EQ(g.ads.count("loadInterstitial"), 1);
    g.ads.fireBannerFail();
    EXPECT_EQ(g.ads.count("loadBanner"), 0) << "banners are never retried";
}

TEST_F(AdManagerTest, ImpressionsLogTheirRevenue) {
    launchStarted();
    // Drops the events of the launch so that the three impressions are the whole list.
    g.analytics.clear();
    // Each format gets its own source and revenue, so a value reported under the wrong format
    // would show up.
    g.ads.fireBannerImpression({"netA", 0.0004, engine::AdFormat::Banner});
    g.ads.fireInterstitialImpression({"netB", 0.01, engine::AdFormat::Interstitial});
    g.ads.fireVideoImpression({"netC", 0.02, engine::AdFormat::Rewarded});
    // An ASSERT, because the loop below indexes the first three calls and must not run past a
    // shorter list.
    ASSERT_EQ(g.analytics.calls().size(), 3u);
    const char* formats[] = {"banner", "interstitial", "rewarded"};
    const char* sources[] = {"netA", "netB", "netC"};
    const double values[] = {0.0004, 0.01, 0.02};
    for (int i = 0; i < 3; ++i) {
        const auto& call = g.analytics.calls()[i];
        EXPECT_EQ(call.name, "ad_impression");
        using P = engine::EventParam;
        // Compared as a whole vector, so the order, names and value types of the parameters matter
        // as well as their contents.
        std::vector<P> expected = {P("ad_platform", "simnet"), P("ad_source", sources[i]),
                                   P("ad_format", formats[i]), P("value", values[i]),
                                   P("currency", "USD")};
        EXPECT_EQ(call.params, expected);
    }
    // Comes last because every analytics call fails from here on; the test passes if the exception
    // does not escape the impression callback.
    g.analytics.failure().failAlways("analytics down");
    g.ads.fireBannerImpression();  // swallowed
}

TEST_F(AdManagerTest, ShownAdsCountInThisRunOnly) {
    launchStarted();
    g.analytics.clear();
    g.ads.fireInterstitialShow();
    EXPECT_EQ(g.store.getInt("intcomp", 0), 1);
    EXPECT_EQ(g.analytics.count("int_cnt1"), 1);
    EXPECT_EQ(g.analytics.count("interstitial_shown"), 1);
    watch(99);
    watch(99);
    EXPECT_EQ(g.store.getInt("rewardedcomp", 0), 2);
    // The numbered events carry the running total, so two videos send rwd_cnt_1 and rwd_cnt_2 once
    // each, while rwd_completed goes out both times.
    EXPECT_EQ(g.analytics.count("rwd_cnt_1"), 1);
    EXPECT_EQ(g.analytics.count("rwd_cnt_2"), 1);
    EXPECT_EQ(g.analytics.count("rwd_completed"), 2);
    EXPECT_EQ(g.analytics.count("rwd_lvl_completed_" + std::to_string(g.record().savedLevel)), 2);
    // One interstitial and two videos make three tracked tokens.
    EXPECT_EQ(g.attribution.tracked().size(), 3u) << "interstitial and rewarded tokens";

    // The same store is launched again. Testing for the keys themselves shows that the launch
    // removes them, since a stored 0 would still be present.
    launchStarted();
    EXPECT_FALSE(g.store.has("intcomp"));
    EXPECT_FALSE(g.store.has("rewardedcomp"));
}

TEST_F(AdManagerTest, NoVideoReadyLoadsOneAndGrantsNothing) {
    launchStarted();
    g.ads.setRewardedReady(false);
    g.ads.clearCalls();
    // A revive would change this state, so finding it untouched afterwards proves that nothing was
    // granted.
    g.hub().currentState = GlobalVariables::STATE_GAME_OVER;
    ads().showRewarded(AdManager::REWARD_TYPE_REVIVE);
    EXPECT_EQ(ads().currentRequest, AdManager::REWARD_TYPE_REVIVE);
    // Comparing the whole call list also rules out a show request or a second load.
    EXPECT_EQ(g.ads.calls(), std::vector<std::string>{"loadRewarded"});
    EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_GAME_OVER);

    // A video closed before its end grants nothing and the next one loads.
    g.ads.setRewardedReady(true);
    ads().showRewarded(AdManager::REWARD_TYPE_REVIVE);
    g.ads.clearCalls();
    // Dismissed with no completion before it, which is the only difference from the steps in
    // watch.
    g.ads.fireVideoDismiss();
    EXPECT_EQ(g.ads.calls(), std::vector<std::string>{"loadRewarded"});
    EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_GAME_OVER);
    EXPECT_EQ(g.analytics.count("revive"), 0);
}

TEST_F(AdManagerTest, CompletedVideoResetsTheInterstitialWait) {
    launchStarted();
    g.hub().level = 5;
    // With 500 s passed, level 5 and an ad ready, the check would show an interstitial; only the
    // completed video's reset of this time can hold it back.
    g.record().interstitialTime = g.scene->time().now() - std::chrono::seconds(500);
    watch(99);
    g.ads.setInterstitialReady(true);
    g.ads.clearCalls();
    ads().showInterstitialWithCheck();
    EXPECT_EQ(g.ads.count("showInterstitial"), 0);
}

// Every reward code and what its completed video grants.
TEST_F(AdManagerTest, EveryRewardCodeGrantsItsReward) {
    using Check = std::function<void(AdManagerTest&, int code)>;
    // Codes that should have the same effect share a row. `what` only labels failures, and both
    // functions may be null: no arrange means no preparation, no check is handled in the loop.
    struct Case {
        std::vector<int> codes;
        const char* what;
        std::function<void(AdManagerTest&)> arrange;
        Check check;
    };
    // For rewards that act on a running level; the frames let the start take effect before the
    // video.
    auto inLevel = [](AdManagerTest& t) {
        t.g.buttons().startButton();
        t.g.run->frames(2);
    };
    // Booster ids of the level-end offers.
    auto boosterId = [](int code) {
        switch (code) {
            case AdManager::REWARD_LEVEL_END_MUSTA:
                return 5;
            case AdManager::REWARD_LEVEL_END_TWINSP:
                return 3;
            case AdManager::REWARD_LEVEL_END_PROTECTOR:
                return 6;
            // Within the row that uses this lambda, only REWARD_LEVEL_END_PROTECTOR2 gets here.
            default:
                return 7;
        }
    };

    const Case cases[] = {
        {{AdManager::REWARD_TYPE_RETRY, 3, 34, 0}, "nothing", nullptr, nullptr},
        {{AdManager::REWARD_TYPE_DOUBLEREWARD},
         "multiplied gold, then the gifts",
         [](AdManagerTest& t) { t.g.hub().goldManager->rewardAmountMultip = 150; },
         [](AdManagerTest& t, int) { EXPECT_EQ(t.g.record().gold, 150); }},
        {{AdManager::REWARD_TYPE_SHIELD_RETRY, AdManager::REWARD_TYPE_SPEAR_RETRY,
          AdManager::REWARD_TYPE_TWINSPEAR_RETRY, AdManager::REWARD_TYPE_TWINKNIVE_RETRY,
          AdManager::REWARD_TYPE_MUSTA_RETRY, AdManager::REWARD_TYPE_PROTECTOR_RETRY,
          AdManager::REWARD_TYPE_PROTECTOR2_RETRY},
         "the level restarts",
         inLevel,
         [](AdManagerTest& t, int) {
             // Events are cleared after the arrange step, so the single retry event must come from
             // the reward and not from starting the level.
             EXPECT_EQ(t.g.analytics.count("retry_lvl_" + std::to_string(t.g.hub().level)), 1);
         }},
        {{AdManager::REWARD_TYPE_SHIELD_NEXT_LEVEL, AdManager::REWARD_TYPE_SPEAR_NEXT_LEVEL,
          AdManager::REWARD_TYPE_TWINSPEAR_NEXT_LEVEL, AdManager::REWARD_TYPE_TWINKNIVE_NEXT_LEVEL,
          AdManager::REWARD_TYPE_MUSTA_NEXT_LEVEL, AdManager::REWARD_TYPE_PROTECTOR_NEXT_LEVEL,
          AdManager::REWARD_TYPE_PROTECTOR2_NEXT_LEVEL},
         "the next level",
         inLevel,
         [](AdManagerTest& t, int) { EXPECT_EQ(t.stored("savedLevel"), 2); }},
        {{AdManager::REWARD_TYPE_FUEL, AdManager::REWARD_MAIN_GAS},
         "60 fuel",
         [](AdManagerTest& t) { t.fuelBefore = t.fuel(); },
         [](AdManagerTest& t, int code) {
             EXPECT_FLOAT_EQ(t.fuel(), t.fuelBefore + 60);
             // Both codes grant the same fuel, but the popup is checked just for the main screen's
             // code.
             if (code != AdManager::REWARD_MAIN_GAS) return;
             ObjRef button = t.g.buttons().mainRewardGasButton;
             EXPECT_TRUE(button->parent()->find("mainRewardGasUpPrefab")) << "the +FUEL popup";
         }},
        {{AdManager::REWARD_TYPE_SPINNER},
         "the wheel's gold, then the gifts",
         [](AdManagerTest& t) { t.ads().spinReward = 77; },
         [](AdManagerTest& t, int) {
             EXPECT_EQ(t.g.record().gold, 77);
             // The spinner pays out without restarting the level, unlike the retry rewards.
             EXPECT_EQ(t.g.analytics.count("retry_lvl_1"), 0);
         }},
        {{AdManager::REWARD_TYPE_INGAMEBONUS, AdManager::REWARD_TYPE_INGAMEBOOSTER},
         "one level of musta, at once",
         inLevel,
         [](AdManagerTest& t, int code) {
             // The two codes give the same booster and differ in the event they log and, for the
             // second, in the hidden start bar.
             const char* event =
                 code == AdManager::REWARD_TYPE_INGAMEBONUS ? "bonus_earned" : "ingame_booster_btn";
             EXPECT_EQ(t.g.analytics.count(event), 1);
             EXPECT_TRUE(shown(t.g.hub().boosterManager->inGamemusta));
             if (code == AdManager::REWARD_TYPE_INGAMEBOOSTER) {
                 EXPECT_FALSE(shown(t.g.hub().levelStartBar));
             }
         }},
        {{AdManager::REWARD_LEVEL_END_MUSTA, AdManager::REWARD_LEVEL_END_TWINSP,
          AdManager::REWARD_LEVEL_END_PROTECTOR, AdManager::REWARD_LEVEL_END_PROTECTOR2},
         "the offered booster, played in the next level",
         nullptr,
         [boosterId](AdManagerTest& t, int code) {
             Booster* b = t.g.hub().boosterManager->getABooster(boosterId(code));
             ASSERT_TRUE(b);
             // The booster stays selected although its one level is already used up: 1 granted, 1
             // played, 0 left.
             EXPECT_EQ(b->selected, 1);
             EXPECT_EQ(b->remainedLevels, 0) << "granted one level, which the next level used";
             EXPECT_EQ(t.stored("savedLevel"), 2);
         }},
        {{AdManager::REWARD_LEVEL_END_GAS},
         "the wheel's fuel",
         [](AdManagerTest& t) { t.fuelBefore = t.fuel(); },
         [](AdManagerTest& t, int) { EXPECT_FLOAT_EQ(t.fuel(), t.fuelBefore + 60); }},
        {{AdManager::REWARD_IN_GAME_GAS},
         "a level's fuel during play",
         [](AdManagerTest& t) {
             t.g.buttons().startButton();
             t.g.run->frames(2);
             // Read after the level has begun, so fuel changed by starting it stays out of the
             // difference.
             t.fuelBefore = t.fuel();
         },
         [](AdManagerTest& t, int) { EXPECT_FLOAT_EQ(t.fuel(), t.fuelBefore + 20); }},
        {{AdManager::REWARD_CASTLE_MUSTA},
         "three levels of musta",
         nullptr,
         [](AdManagerTest& t, int) { EXPECT_EQ(t.stored("paid-musta"), 3); }},
        {{AdManager::REWARD_TYPE_REVIVE},
         "the ball lives again",
         [](AdManagerTest& t) {
             t.g.buttons().startButton();
             // Forces the game-over state directly, so the case does not depend on the ball
             // actually dying.
             t.g.hub().currentState = GlobalVariables::STATE_GAME_OVER;
         },
         [](AdManagerTest& t, int) {
             EXPECT_EQ(t.g.hub().currentState, GlobalVariables::STATE_GAMING);
             EXPECT_EQ(t.g.analytics.count("revive"), 1);
             EXPECT_EQ(t.g.analytics.count("revive_1"), 1);
         }},
        {{AdManager::REWARD_TYPE_LEVELENDGIFTPACK},
         "gold or one booster level",
         nullptr,
         [](AdManagerTest& t, int) {
             int boosters =
                 t.stored("paid-musta") + t.stored("paid-twspear") + t.stored("paid-protector");
             // Either outcome is accepted, but not both or neither: 250 gold with no booster
             // level, or no gold with exactly one level across the three boosters.
             EXPECT_TRUE((t.g.record().gold == 250 && boosters == 0) ||
                         (t.g.record().gold == 0 && boosters == 1));
         }},
        {{AdManager::REWARD_TYPE_INGAME_GOLDBUTTON},
         "100 gold",
         nullptr,
         [](AdManagerTest& t, int) { EXPECT_EQ(t.g.record().gold, 100); }},
        {{AdManager::REWARD_TYPE_SKINGOLDEARN},
         "the skin menu's gold",
         nullptr,
         [](AdManagerTest& t, int) { EXPECT_EQ(t.g.record().gold, 300); }},
    };

    for (const Case& c : cases) {
        for (int code : c.codes) {
            // Adds the code and its label to each failure message, since all the cases run through
            // the same lines.
            SCOPED_TRACE(std::string("code ") + std::to_string(code) + ": " + c.what);
            // An empty store puts gold, boosters and the saved level back to their beginnings,
            // which the checks rely on when they compare with fixed amounts such as 150 gold or
            // level 2.
            g.store.deleteAll();
            launchStarted();
            if (c.arrange) c.arrange(*this);
            // The comparison relies on the level-end codes lying between these two. The hub has to
            // hold the current offer before the video completes.
            if (code >= AdManager::REWARD_LEVEL_END_MUSTA &&
                code <= AdManager::REWARD_LEVEL_END_GAS)
                g.hub().currentRewardLevelEnd = code;
            // These are taken after the arrange step, so they differ from the later values only by
            // what the video did.
            int goldBefore = g.record().gold;
            int levelBefore = stored("savedLevel");
            float fuelAtStart = fuel();
            g.analytics.clear();
            watch(code);
            // Holds for every code, including those that grant nothing, because watching to the
            // end is counted apart from the reward.
            EXPECT_EQ(g.analytics.count("rwd_completed"), 1);
            // The row without a check is the one that grants nothing, recognised by its first
            // code; gold, level and fuel must then equal the values read before the video.
            if (c.check) {
                c.check(*this, code);
            } else if (c.codes.front() == AdManager::REWARD_TYPE_RETRY) {
                EXPECT_EQ(g.record().gold, goldBefore);
                EXPECT_EQ(stored("savedLevel"), levelBefore);
                EXPECT_FLOAT_EQ(fuel(), fuelAtStart);
            }
        }
    }
}

}  // namespace
