// Attribution, social and play-time events of the built game on scripted SDKs.

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_accounts.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "core/global_variables.h"
#include "platform/services/event_param.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using testing_support::GameFixture;
using namespace tumbrix;
namespace acc = tumbrix::accounts;

// The store and the scripted SDKs belong to the fixture, so what they recorded in one launch is
// still there after the next one. The tests that launch twice rely on that.
class EventsTest : public ::testing::Test {
  protected:
    GameFixture g;

    // Writes the session count on every call, so calling it twice does not advance the count. A
    // test that needs the count to grow must call g.launch() itself for the second start.
    void launch(int sessions = 3) {
        g.store.setInt("sessionStart", sessions);
        g.launch();
    }
    EventController& events() { return *g.hub().eventController; }
    // Counts only events where both token and transaction id match; each comparison adds 0 or 1.
    // An empty transaction picks out events that were sent without an id.
    int tracked(const std::string& token, const std::string& transaction) {
        int n = 0;
        for (const auto& t : g.attribution.tracked())
            n += t.token == token && t.transactionId == transaction;
        return n;
    }
};

TEST_F(EventsTest, MilestoneLevelsGoOncePerInstallAdvancesEveryTime) {
    launch();
    events().trackLevel(10);
    events().trackLevel(10);
    events().trackLevel(11);
    // Levels 10, 10 and 11 make three advances without an id, while the level 10 milestone below
    // went out once.
    EXPECT_EQ(tracked(acc::kTokenLevelAdvance, ""), 3);
    EXPECT_EQ(tracked(acc::kTokenLevel10, acc::kTokenLevel10), 1) << "its token is its own id";
    // This stored mark is what carries the once-only rule over to a later launch.
    EXPECT_EQ(g.store.getInt(std::string("TRACEREVENT_") + acc::kTokenLevel10, 0), 1);

    // A later launch of the same install still knows it was sent.
    launch();
    events().trackLevel(10);
    EXPECT_EQ(g.attribution.count(acc::kTokenLevel10), 1);
    for (int level : {5, 20, 50, 100}) events().trackLevel(level);
    for (const char* token :
         {acc::kTokenLevel5, acc::kTokenLevel20, acc::kTokenLevel50, acc::kTokenLevel100})
        EXPECT_EQ(g.attribution.count(token), 1) << token;
}

TEST_F(EventsTest, OnceOnlyEventThatFailsIsTriedAgain) {
    launch();
    // Only the first send fails. The mark may be stored only after a successful send, or the event
    // would be lost for good. Of the three calls the first fails, the second sends and marks, and
    // the third is held back, which leaves a count of 1.
    g.attribution.failure().failNext(1, "offline");
    events().trackTutorialCompleted();
    EXPECT_FALSE(g.store.has(std::string("TRACEREVENT_") + acc::kTokenTutorial));
    events().trackTutorialCompleted();
    events().trackTutorialCompleted();
    EXPECT_EQ(g.attribution.count(acc::kTokenTutorial), 1);
    EXPECT_TRUE(g.store.has(std::string("TRACEREVENT_") + acc::kTokenTutorial));
    events().trackAllEggsCollected();
    events().trackAllEggsCollected();
    EXPECT_EQ(g.attribution.count(acc::kTokenAllEggs), 1);
}

TEST_F(EventsTest, AttributionStartsInProductionBeforeTheFirstFrame) {
    launch();
    ASSERT_TRUE(g.attribution.config());
    const engine::AttributionConfig& c = *g.attribution.config();
    EXPECT_EQ(c.appToken, acc::kAttributionAppToken);
    EXPECT_EQ(c.appToken.size(), 12u);
    EXPECT_EQ(c.environment, "production");
    EXPECT_EQ(c.logLevel, "info");
    EXPECT_TRUE(c.allowSuppressLogLevel);
    EXPECT_TRUE(c.sendInBackground);
    EXPECT_EQ(g.attribution.starts(), 1);
}

TEST_F(EventsTest, SocialSdkIsStartedThenActivated) {
    // Holding the initialisation open makes an activation that comes too early visible as a
    // non-zero count.
    g.social.holdInitialise(true);
    launch();
    EXPECT_EQ(g.social.initialiseCalls(), 1);
    EXPECT_EQ(g.social.activations(), 0);
    g.social.finishInitialise();
    EXPECT_EQ(g.social.activations(), 1);
    // Already running: activated at once.
    launch();
    EXPECT_EQ(g.social.initialiseCalls(), 1);
    EXPECT_EQ(g.social.activations(), 2);
}

TEST_F(EventsTest, LevelEventsCarryTheLevelAsText) {
    launch();
    SocialEventsManager& social = *g.hub().socialEventsManager;
    // The launch may have logged events of its own, so the four new ones are found relative to
    // this size.
    size_t from = g.social.events().size();
    social.LogLevelStartedEvent("4");
    social.LogLevelRestartEvent("4");
    social.LogLevelFailedEvent("4");
    social.LogLevelCompleteEvent("4");
    const char* names[] = {"Level Started", "Level Restart", "Level Failed", "Level Complete"};
    ASSERT_EQ(g.social.events().size(), from + 4);
    for (int i = 0; i < 4; ++i) {
        const auto& e = g.social.events()[from + i];
        EXPECT_EQ(e.name, names[i]);
        EXPECT_EQ(e.params, std::vector<engine::EventParam>{engine::EventParam("level", "4")});
        EXPECT_FALSE(e.valueToSum);
    }
    g.social.failure().failAlways("down");
    social.LogLevelCompleteEvent("5");  // logged, not thrown
}

TEST_F(EventsTest, AppStartCountsLaunches) {
    launch(0);
    g.run->seconds(5.1);  // the tutorial's wait runs out
    EXPECT_EQ(g.analytics.count("app_start_1"), 1);
    // Not launch(), which would write the session count again and make this start number 1 once
    // more.
    g.launch();
    g.run->seconds(4.6);
    EXPECT_EQ(g.analytics.count("app_start_2"), 1);
}

TEST_F(EventsTest, PlayTimeCountsRealSecondsWhateverTheTimeScale) {
    launch();
    g.setRemote({{"timeevent", 1}});
    g.run->seconds(4.6);  // the remote values apply: the timer starts
    // At this scale 239.5 real seconds are only about 12 scaled ones, so a timer running on scaled
    // time would be far from 240 when the event is expected.
    g.scene->time().setTimeScale(0.05f);
    // Stops half a second short of the mark; the next second crosses it, and 60 more cross 300.
    g.run->seconds(239.5);
    EXPECT_EQ(g.analytics.count("game_time_240"), 0);
    g.run->seconds(1.0);
    EXPECT_EQ(g.analytics.count("game_time_240"), 1);
    g.run->seconds(60);
    EXPECT_EQ(g.analytics.count("game_time_300"), 1);
}

TEST_F(EventsTest, NoPlayTimeEventsWhenSwitchedOff) {
    launch();
    g.setRemote({{"timeevent", 0}});
    g.run->seconds(250);
    // With position 0, rfind tests the start of the name only, so 0 means the prefix is there and
    // any other result, npos included, means it is not.
    for (const auto& name : g.analytics.names()) EXPECT_NE(name.rfind("game_time_", 0), 0u);
}

}  // namespace
