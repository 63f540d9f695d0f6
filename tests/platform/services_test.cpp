#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/services/desktop/desktop_ads.h"
#include "platform/services/desktop/desktop_analytics.h"
#include "platform/services/desktop/desktop_attribution.h"
#include "platform/services/desktop/desktop_device.h"
#include "platform/services/desktop/desktop_haptics.h"
#include "platform/services/desktop/desktop_notifications.h"
#include "platform/services/desktop/desktop_share.h"
#include "platform/services/desktop/desktop_social.h"
#include "platform/services/event_log.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using json = nlohmann::ordered_json;

// A private directory that lives as long as the object. Declare it before whatever writes into it,
// so that it is removed last.
struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_services_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer. If it fails, path stays empty.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A file that cannot be opened yields an empty vector, so callers check the line count before they
// index.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Gives keys in document order. This works because json here is ordered_json, which keeps
// insertion order; plain nlohmann::json would sort the keys and hide a wrong field order.
std::vector<std::string> keysOf(const json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// ---- event log and the SDKs that write to it ----

TEST(EventLogTest, EachSdkWritesOneValidObjectALineWithFieldsInOrder) {
    TempDir dir;
    // Seven milliseconds make the zero padding visible: the stamp must end in .007Z, not .7Z.
    const WallTime at =
        WallTime{} + std::chrono::seconds(1714566896) + std::chrono::milliseconds(7);
    {
        // The log lives in this inner block so that it is destroyed, and its file closed, before
        // the lines are read back below.
        EventLog events(EventLog::fileIn(dir.path.string()));
        events.setClock([at] { return at; });
        DesktopAnalytics analytics(events);
        DesktopAttribution attribution(events);
        DesktopSocial social(events);
        analytics.logEvent("level_7");
        // The parameters mix strings, a fraction and an integer, and one string holds quotes and a
        // newline. Unescaped, that newline would split the record over two lines and break the
        // count of six.
        analytics.logEvent("ad_impression", {{"ad_platform", "mediator"},
                                             {"ad_source", "net \"x\"\n"},
                                             {"ad_format", "rewarded"},
                                             {"value", 0.0125},
                                             {"currency", "USD"},
                                             {"count", 3}});
        attribution.configure({"abcdef123456", "production", "info", true, true});
        attribution.start();
        // The second argument comes back below as the transaction_id parameter.
        attribution.trackEvent("tok123", "tok123");
        // The callback runs inside initialise, so activate_app is already logged when the next
        // call adds its own event.
        social.initialise([&] { social.activate(); });
        social.logAppEvent("Level Complete", {{"level", "7"}});
        // Two analytics, two attribution and two social entries. Configuring attribution and
        // initialising social add none of their own.
        EXPECT_EQ(events.entries().size(), 6u);
    }
    std::vector<std::string> lines = readLines(dir.path / "events.jsonl");
    ASSERT_EQ(lines.size(), 6u);
    const std::pair<std::string, std::string> expected[] = {
        {"analytics", "level_7"},  {"analytics", "ad_impression"}, {"attribution", "start"},
        {"attribution", "tok123"}, {"social", "activate_app"},     {"social", "Level Complete"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        json j = json::parse(lines[i]);  // throws on a bad line
        EXPECT_EQ(keysOf(j), (std::vector<std::string>{"sdk", "name", "params", "at"})) << lines[i];
        EXPECT_TRUE(j["params"].is_object());
        EXPECT_EQ(j["at"], "2024-05-01T12:34:56.007Z");
        EXPECT_EQ(j["sdk"], expected[i].first);
        EXPECT_EQ(j["name"], expected[i].second);
    }
    json impression = json::parse(lines[1]);
    // Parameters must keep the order in which the caller listed them, not an alphabetical one.
    EXPECT_EQ(keysOf(impression["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_format", "value",
                                        "currency", "count"}));
    EXPECT_EQ(impression["params"]["ad_source"], "net \"x\"\n");
    EXPECT_DOUBLE_EQ(impression["params"]["value"].get<double>(), 0.0125);
    // The integer 3 must not turn into 3.0 on its way through the parameter type.
    EXPECT_TRUE(impression["params"]["count"].is_number_integer());
    EXPECT_EQ(json::parse(lines[3])["params"]["transaction_id"], "tok123");
    // The level was passed as a string and must stay one: JSON "7" and 7 do not compare equal.
    EXPECT_EQ(json::parse(lines[5])["params"], json::parse(R"({"level": "7"})"));
}

// An event log that cannot open its file still works as an in-memory log, and two failed writes
// give one complaint rather than two.
TEST(EventLogTest, UnwritablePathKeepsEventsInMemoryAndSaysSoOnce) {
    TempDir dir;
    // Capture starts before the log is constructed, so the complaint is counted whether it comes
    // from the constructor or from the first write.
    Log::beginCapture();
    // The trailing slash names a directory that does not exist, so the path cannot be opened as a
    // file.
    EventLog events((dir.path / "is-a-dir").string() + "/");
    events.write("analytics", "a");
    events.write("analytics", "b");
    auto lines = Log::endCapture();
    EXPECT_FALSE(events.writingFile());
    EXPECT_EQ(events.count("analytics", "b"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("event log") != l.npos; }),
              1);
}

// Covers the epoch, a leap day in a century year, and a time before the epoch. For -1 ms the
// seconds must round down to -1 with 999 ms left over; truncating towards zero would give second 0
// and a negative millisecond part.
TEST(EventLogTest, IsoTimeIsUtcWithMilliseconds) {
    EXPECT_EQ(EventLog::isoTime(WallTime{}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(EventLog::isoTime(WallTime{} + std::chrono::milliseconds(951782400999)),
              "2000-02-29T00:00:00.999Z");
    EXPECT_EQ(EventLog::isoTime(WallTime{} - std::chrono::milliseconds(1)),
              "1969-12-31T23:59:59.999Z");
}

// Events tracked too early are held back, then written right behind the start entry in their
// original order. Index 0 is start, 1 is aaaaaa, 2 is bbbbbb and 3 is cccccc.
TEST(AttributionTest, EventsTrackedBeforeStartAreWrittenAfterStartInOrder) {
    EventLog events;
    DesktopAttribution attribution(events);
    attribution.trackEvent("aaaaaa");
    attribution.trackEvent("bbbbbb", "bbbbbb");
    EXPECT_TRUE(events.entries().empty());
    attribution.configure({"abcdef123456", "production", "info", true, true});
    attribution.start();
    attribution.trackEvent("cccccc");
    std::vector<std::string> names;
    for (const auto& e : events.entries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"start", "aaaaaa", "bbbbbb", "cccccc"}));
    EXPECT_EQ(events.entries()[2].params, (std::vector<EventParam>{{"transaction_id", "bbbbbb"}}));
    // Without a second argument there is no transaction_id at all, rather than an empty one.
    EXPECT_TRUE(events.entries()[1].params.empty());
}

// The two refused calls must leave no trace, so exactly two entries exist at the end: the
// activation made inside the callback and the later event.
TEST(SocialTest, DesktopRefusesEventsBeforeInitialiseAndActivatesAfter) {
    EventLog events;
    DesktopSocial social(events);
    EXPECT_THROW(social.logAppEvent("Level Started", {{"level", "1"}}), std::exception);
    EXPECT_THROW(social.activate(), std::exception);
    bool done = false;
    social.initialise([&] {
        done = true;
        social.activate();
    });
    EXPECT_TRUE(done);
    EXPECT_TRUE(social.isInitialised());
    // The optional value is appended after the caller's parameters under the key _valueToSum.
    social.logAppEvent("Level Started", {{"level", "1"}}, 2.5);
    ASSERT_EQ(events.entries().size(), 2u);
    EXPECT_EQ(events.entries()[0].name, "activate_app");
    EXPECT_EQ(events.entries()[1].params,
              (std::vector<EventParam>{{"level", "1"}, {"_valueToSum", 2.5}}));
}

// failNext(2) makes two calls throw and then lets calls through; failAlways lasts until clear().
// Throwing calls are not recorded, so names() holds just b and d.
TEST(ScriptedServicesTest, FailureSwitchThrowsTheGivenMessageAsManyTimesAsAsked) {
    ScriptedAnalytics analytics;
    analytics.failure().failNext(2, "analytics down");
    for (int i = 0; i < 2; ++i) {
        try {
            analytics.logEvent("a");
            // Reached only if logEvent returned normally. ADD_FAILURE records the miss without
            // throwing, so the catch below does not swallow it.
            ADD_FAILURE() << "no throw";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "analytics down");
        }
    }
    analytics.logEvent("b", {{"n", 1}});
    analytics.failure().failAlways("gone");
    EXPECT_THROW(analytics.logEvent("c"), Error);
    EXPECT_THROW(analytics.logEvent("c"), Error);
    analytics.failure().clear();
    analytics.logEvent("d");
    EXPECT_EQ(analytics.names(), (std::vector<std::string>{"b", "d"}));
    EXPECT_TRUE(analytics.calls()[0].withParams);
    // Two from failNext and two from failAlways; clear() ends the failures but keeps this count.
    EXPECT_EQ(analytics.failure().thrown(), 4);
}

// ---- ads ----

/// Listeners that write what fired, in order.
struct AdJournal {
    std::vector<std::string> seen;
    // The installed listeners hold a pointer to this journal, so it must not be moved or destroyed
    // while the service can still fire them.
    void attach(Ads& ads) {
        AdListeners& l = ads.listeners();
        // Each helper returns a closure with its own copy of the label, since the helper's
        // parameter is gone by the time an ad event fires.
        auto note = [this](std::string s) { return [this, s] { seen.push_back(s); }; };
        auto noteErr = [this](std::string s) {
            return [this, s](const std::string& e) { seen.push_back(s + ":" + e); };
        };
        auto noteAd = [this](std::string s) {
            return [this, s](const AdInfo& ad) {
                // std::to_string prints six decimals, which is why a revenue of 0.015 is expected
                // as 0.015000.
                seen.push_back(s + ":" + ad.networkName + ":" + std::to_string(ad.revenue));
            };
        };
        l.onBannerReady = note("bannerReady");
        l.onBannerFail = noteErr("bannerFail");
        l.onBannerImpression = noteAd("bannerImpression");
        l.onInterstitialReady = note("interReady");
        l.onInterstitialFail = noteErr("interFail");
        l.onInterstitialShow = note("interShow");
        l.onInterstitialClick = note("interClick");
        l.onInterstitialDismiss = note("interDismiss");
        l.onInterstitialImpression = noteAd("interImpression");
        l.onVideoReady = note("videoReady");
        l.onVideoFail = noteErr("videoFail");
        l.onVideoShow = note("videoShow");
        l.onVideoClick = note("videoClick");
        l.onVideoDismiss = note("videoDismiss");
        l.onVideoComplete = note("videoComplete");
        l.onVideoImpression = noteAd("videoImpression");
        l.onRemoteFetchComplete = note("fetched");
        l.onRemoteFetchFail = noteErr("fetchFail");
    }
    // Hands over the entries and leaves the journal empty, so the next check sees only what
    // happened since this one.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

// The scripted service records calls and holds its answers back: loads, shows and ten updates
// produce nothing until the test calls answerConsent, finishStart or one of the fire methods.
TEST(ScriptedAdsTest, CallbacksFireOnlyWhenTheTestFiresThem) {
    ScriptedAds ads;
    AdJournal j;
    j.attach(ads);
    std::vector<std::string> answers;
    ads.checkPrivacyConsent([&](const std::string& t) { answers.push_back(t); });
    AdConfig cfg;
    cfg.userConsent = "1";
    ads.start(cfg, [&](bool ok, const std::string&) { answers.push_back(ok ? "up" : "down"); });
    ads.loadBanner(BannerPosition::Bottom, true);
    ads.loadInterstitial();
    ads.loadRewarded();
    ads.showRewarded();
    for (int i = 0; i < 10; ++i) ads.update(i * 10.0);
    EXPECT_TRUE(j.seen.empty());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(ads.started());
    // No remote value has been set yet, so the caller's fallback of 3 comes back.
    EXPECT_EQ(ads.remoteLongValue("rankRange", 3), 3);

    // The answers arrive in the order the test gives them, and the consent question stops being
    // pending.
    ads.answerConsent("GDPR");
    ads.finishStart(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"GDPR", "up"}));
    EXPECT_FALSE(ads.consentPending());
    ads.setRemoteValue("rankRange", 7);
    EXPECT_EQ(ads.remoteLongValue("rankRange", 3), 7);
    EXPECT_EQ(ads.remoteLongValue("other", 3), 3);

    EXPECT_FALSE(ads.bannerVisible());
    ads.fireBannerReady();
    EXPECT_TRUE(ads.bannerVisible());  // loaded with auto-show
    ads.fireInterstitialReady();
    EXPECT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial();
    EXPECT_FALSE(ads.isInterstitialReady());  // the shown ad is used up
    ads.fireInterstitialShow();
    ads.fireInterstitialImpression({"netA", 0.5, AdFormat::Interstitial});
    ads.fireVideoFail("timeout");
    EXPECT_EQ(j.take(),
              (std::vector<std::string>{"bannerReady", "interReady", "interShow",
                                        "interImpression:netA:0.500000", "videoFail:timeout"}));
    // Calls are logged even when they had no effect, such as showRewarded with no video ready.
    // Updates and state queries are left out of the list.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"checkPrivacyConsent", "start", "loadBanner",
                                                     "loadInterstitial", "loadRewarded",
                                                     "showRewarded", "showInterstitial"}));
    EXPECT_EQ(ads.config()->userConsent, "1");
}

// Runs the simulated ads on a hand-moved clock. A test calls make() first, then usually startUp(),
// and then moves time with step().
class DesktopAdsTest : public ::testing::Test {
  protected:
    static constexpr double kLatency = 1.0;

    // A fill rate of 0 or 1 makes loads fail or succeed without chance. The update at the end
    // gives the simulator the current time before anything is requested.
    void make(double fill, bool autoClose = false) {
        AdSimSettings s;
        s.fillRate = fill;
        s.latency = kLatency;
        s.interstitialSeconds = 5;
        s.rewardedSeconds = 15;
        s.autoClose = autoClose;
        s.remoteValues = {{"rankRange", 7}};
        ads = std::make_unique<DesktopAds>(s);
        journal.attach(*ads);
        ads->update(t);
    }
    /// Starts the SDK and lets the remote values arrive; leaves the clock at `t`.
    void startUp() {
        ads->update(t);
        ads->start(AdConfig{}, [this](bool ok, const std::string&) {
            journal.seen.push_back(ok ? "initialized" : "initFailed");
        });
        // The first step answers the start request and the second brings the remote values, so two
        // latencies pass and the clock goes from 100 to 102. The journal is emptied by the check
        // below.
        step(kLatency);
        step(kLatency);
        ASSERT_TRUE(ads->started());
        EXPECT_EQ(journal.take(), (std::vector<std::string>{"initialized", "fetched"}));
    }
    // step(0) moves no time but still runs an update, which delivers callbacks queued since the
    // last one.
    void step(double dt) {
        t += dt;
        ads->update(t);
    }

    std::unique_ptr<DesktopAds> ads;
    AdJournal journal;
    // Starting away from zero shows up code that takes time 0 for the present.
    double t = 100;
};

// Loads requested at 102 must still be silent at 102.99 and answer at 103, in the order they were
// requested.
TEST_F(DesktopAdsTest, NoFillReportsFailureOnlyAfterTheLatency) {
    make(0);
    startUp();
    ads->loadBanner(BannerPosition::Bottom, true);
    ads->loadInterstitial();
    ads->loadRewarded();
    step(kLatency - 0.01);
    EXPECT_TRUE(journal.seen.empty());
    step(0.01);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"bannerFail:no fill", "interFail:no fill",
                                                        "videoFail:no fill"}));
    EXPECT_FALSE(ads->isInterstitialReady());
    EXPECT_FALSE(ads->bannerVisible());
}

// Follows a 15-second rewarded video. Ready at 103, it has 0.5 seconds left at 117.5 and completes
// at 118, yet the overlay waits for closeOverlay() before it goes away and the dismissal is
// reported.
TEST_F(DesktopAdsTest, FullRewardedVideoLoadsShowsCompletesThenDismisses) {
    make(1);
    startUp();
    ads->loadRewarded();
    step(kLatency);
    EXPECT_TRUE(ads->isRewardedReady());
    ads->showRewarded();
    // Showing uses up the loaded ad, so another load is needed before the next show.
    EXPECT_FALSE(ads->isRewardedReady());
    EXPECT_TRUE(ads->overlayVisible());
    EXPECT_EQ(ads->overlayKind(), AdFormat::Rewarded);
    step(0);
    EXPECT_DOUBLE_EQ(ads->overlaySecondsLeft(), 15);
    step(14.5);
    EXPECT_DOUBLE_EQ(ads->overlaySecondsLeft(), 0.5);
    EXPECT_EQ(journal.seen.size(), 3u);  // ready, show, impression; not complete yet
    step(0.5);
    EXPECT_TRUE(ads->overlayVisible());  // stays up until closed
    EXPECT_TRUE(ads->closeOverlay());
    EXPECT_FALSE(ads->overlayVisible());
    step(0);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"videoReady", "videoShow",
                                                        "videoImpression:simnet:0.015000",
                                                        "videoComplete", "videoDismiss"}));
}

// A rewarded video may be closed before its end, here after 3 of 15 seconds, but then earns no
// completion.
TEST_F(DesktopAdsTest, VideoClosedEarlyIsDismissedWithoutCompletion) {
    make(1);
    startUp();
    ads->loadRewarded();
    step(kLatency);
    ads->showRewarded();
    step(3);
    ASSERT_TRUE(ads->overlayCanClose());
    EXPECT_TRUE(ads->closeOverlay());
    // Runs far past the 15 seconds, so a completion still scheduled for the closed video would
    // show up.
    step(30);
    std::vector<std::string> seen = journal.take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "videoComplete"), 0);
    EXPECT_EQ(seen.back(), "videoDismiss");
}

// Unlike a rewarded video, an interstitial refuses to close until its 5 seconds are over:
// closeOverlay() returns false at 4.5 and true at 5. A click during the countdown is reported
// without closing it.
TEST_F(DesktopAdsTest, InterstitialClosesOnlyAfterItsCountdown) {
    make(1);
    startUp();
    ads->loadInterstitial();
    step(kLatency);
    ads->showInterstitial();
    step(4.5);
    EXPECT_FALSE(ads->overlayCanClose());
    EXPECT_FALSE(ads->closeOverlay());
    ads->clickOverlay();
    step(0.5);
    EXPECT_TRUE(ads->closeOverlay());
    step(0);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"interReady", "interShow",
                                                        "interImpression:simnet:0.006000",
                                                        "interClick", "interDismiss"}));
}

// With autoClose the overlay goes when the 15 seconds end, with no closeOverlay() call, and
// completion still comes before dismissal.
TEST_F(DesktopAdsTest, AutoCloseCompletesAndDismissesByItself) {
    make(1, /*autoClose=*/true);
    startUp();
    ads->loadRewarded();
    step(kLatency);
    ads->showRewarded();
    step(15);
    EXPECT_FALSE(ads->overlayVisible());
    step(0);
    std::vector<std::string> seen = journal.take();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "videoComplete");
    EXPECT_EQ(seen.back(), "videoDismiss");
}

// A load requested inside a fail callback must wait for the next update even with no latency. If
// it were answered in the same update, the retrying listener would keep that update busy forever.
// One failure per frame gives counts of 1, 2 and 3.
TEST_F(DesktopAdsTest, ReloadFromAFailListenerWaitsForTheNextUpdate) {
    make(0);
    startUp();
    ads->settings().latency = 0;
    int fails = 0;
    ads->listeners().onInterstitialFail = [&](const std::string&) {
        ++fails;
        ads->loadInterstitial();  // the game retries at once
    };
    ads->loadInterstitial();
    for (int frame = 1; frame <= 3; ++frame) {
        step(0.016);
        EXPECT_EQ(fails, frame);
    }
}

// A load with no start behind it fails after the latency. One made while a start is pending waits
// for its outcome: started at 101, the SDK answers at 102 and the loads at 103, together with the
// remote fetch.
TEST_F(DesktopAdsTest, LoadsBeforeStartAreAnsweredAfterItAndFailWithoutIt) {
    make(1);
    ads->loadInterstitial();  // never started
    step(kLatency);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"interFail:ad SDK is not started"}));

    // An empty callback is accepted here; the outcome shows through the loads instead.
    ads->start(AdConfig{}, {});
    ads->loadBanner(BannerPosition::Bottom, false);
    ads->loadInterstitial();
    step(kLatency);
    EXPECT_TRUE(journal.seen.empty());  // start is answering now; the loads wait behind it
    step(kLatency);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"bannerReady", "interReady", "fetched"}));
    EXPECT_FALSE(ads->bannerVisible());  // loaded without auto-show
    ads->showBanner();
    EXPECT_TRUE(ads->bannerVisible());
    ads->hideBanner();
    EXPECT_FALSE(ads->bannerVisible());
    // The banner was shown and hidden between two updates, so no impression is counted for it.
    step(0);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{}));  // hidden before it was seen
}

// The remote value passes through three states: the fallback 3 before start and during the fetch,
// 7 once fetched, and the fallback again after shutdown. An unknown key gives its fallback even
// when the fetch is done.
TEST_F(DesktopAdsTest, RemoteValuesAnswerOnlyOnceStartedAndFetched) {
    make(1);
    EXPECT_EQ(ads->remoteLongValue("rankRange", 3), 3);
    ads->start(AdConfig{}, {});
    step(kLatency);
    EXPECT_TRUE(ads->started());
    EXPECT_EQ(ads->remoteLongValue("rankRange", 3), 3);  // fetch still on its way
    step(kLatency);
    EXPECT_EQ(ads->remoteLongValue("rankRange", 3), 7);
    EXPECT_EQ(ads->remoteLongValue("missing", -1), -1);
    ads->shutdown();
    EXPECT_EQ(ads->remoteLongValue("rankRange", 3), 3);
}

TEST_F(DesktopAdsTest, ConsentAnswerAndFailedStartAreDelivered) {
    make(1);
    // Settings may be changed after construction, as long as this is done before the calls that
    // use them.
    ads->settings().consentType = "GDPR";
    ads->settings().startSucceeds = false;
    std::string answer;
    ads->checkPrivacyConsent([&](const std::string& type) { answer = type; });
    ads->start(AdConfig{}, [this](bool ok, const std::string& e) {
        journal.seen.push_back(std::string(ok ? "up" : "down:") + e);
    });
    // Requested while the start is still pending. The start fails first, then one latency later
    // the load fails with the reason that the SDK is not started.
    ads->loadRewarded();
    step(kLatency);
    EXPECT_EQ(answer, "GDPR");
    EXPECT_FALSE(ads->started());
    step(kLatency);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"down:simulated start failure",
                                                        "videoFail:ad SDK is not started"}));
}

// An exception from one listener is logged by the simulator and does not reach update(). The
// interstitial's callback still runs, and the banner still becomes visible and earns its
// impression.
TEST_F(DesktopAdsTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    make(1);
    startUp();
    ads->listeners().onBannerReady = [] { throw Error("boom"); };
    ads->loadBanner(BannerPosition::Bottom, true);
    ads->loadInterstitial();
    Log::beginCapture();
    step(kLatency);
    step(0);
    EXPECT_TRUE(Log::sawLine("boom"));
    Log::endCapture();
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"interReady", "bannerImpression:simnet:0.000400"}));
    EXPECT_TRUE(ads->bannerVisible());
}

// ---- device, share, notifications, haptics ----

TEST(DeviceTest, OnlyWebAndMailLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Schemes match in any letter case, and something must follow them: a host after the double
    // slash, a recipient after mailto. Spaces and line breaks are refused anywhere. A text such as
    // --help has no scheme and would reach the opener as an option.
    const Case cases[] = {
        {"https://example.test/tumbrix/privacy", true},
        {"HTTP://example.test", true},
        {"mailto:help@example.test?subject=Tumbrix%20feedback", true},
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:/example.test", false},
        {"https://", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nx", false},
        {"--help", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopDevice::urlAllowed(c.url), c.allowed) << c.url;
}

// The URL is full of characters that a shell would interpret, and must come out unchanged as a
// single argv element. A refused URL gives an empty command.
TEST(DeviceTest, OpenCommandKeepsTheUrlAsOneArgument) {
    const std::string url = "https://example.test/$(touch%20x);`id`&a=1|b'\"";
    EXPECT_EQ(DesktopDevice::openCommand(url), (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(DesktopDevice::openCommand("file:///etc/passwd").empty());

    DesktopDevice device;
    std::vector<std::vector<std::string>> launched;
    // Replaces the real launch, so the test starts no browser and sees the exact argument list.
    device.launcher = [&](const std::vector<std::string>& argv, std::string&) {
        launched.push_back(argv);
        return true;
    };
    Log::beginCapture();
    device.openUrl("ftp://example.test/file");
    EXPECT_TRUE(Log::sawLine("openUrl refused"));
    Log::endCapture();
    // Refusal happens before the launcher is called, not merely in the log.
    EXPECT_TRUE(launched.empty());
    device.openUrl(url);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
}

TEST(DeviceTest, SpawnRunsTheProgramDirectlyWithoutAShell) {
    TempDir dir;
    // A shell would split this at ';' and run the second command.
    const fs::path odd = dir.path / "a;touch b $(touch c)";
    std::string error;
    ASSERT_TRUE(DesktopDevice::spawnDetached({"touch", odd.string()}, error)) << error;
    // The child is detached and cannot be waited for, so its result is polled for up to 500 × 10
    // ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(odd));
    // The directory must hold this one oddly named file. Through a shell, touch would have created
    // a file named just "a" here.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{odd.filename().string()}));

    // A program that cannot be found is reported to the caller through the return value and the
    // error text, although the launch is detached.
    EXPECT_FALSE(DesktopDevice::spawnDetached({"tumbrix-no-such-program"}, error));
    EXPECT_FALSE(error.empty());
}

// On the desktop, sharing means copying: the text reaches the clipboard hook once, with its line
// breaks intact. The quit hook is checked on the same device.
TEST(DeviceTest, ShareCopiesTheTextThroughTheClipboardHook) {
    DesktopDevice device;
    std::vector<std::string> clipboard;
    device.clipboardHook = [&](const std::string& text) { clipboard.push_back(text); };
    DesktopShare share(device);
    share.share("", "My Tumbrix ranking is #0 worldwide.\n\nTry it now: \nhttps://x.test");
    EXPECT_EQ(clipboard,
              (std::vector<std::string>{
                  "My Tumbrix ranking is #0 worldwide.\n\nTry it now: \nhttps://x.test"}));
    int quits = 0;
    device.quitHook = [&] { ++quits; };
    device.quit();
    EXPECT_EQ(quits, 1);
}

TEST(NotificationsTest, DesktopSchedulesOnRegisteredChannelsAndDeliversOnTheClock) {
    // A fixed moment 18250 days after the epoch. The service's clock captures this variable by
    // reference, so adding to it below moves the service's time.
    WallTime now = WallTime{} + std::chrono::hours(24 * 365 * 50);
    DesktopNotifications n([&] { return now; });
    Notification fuel;
    fuel.title = "Tumbrix";
    fuel.text = "Fuel is ready! Come and use your armor now!";
    fuel.fireTime = now + std::chrono::seconds(10800);
    // The channel must be registered first; sending to an unknown one throws instead of dropping
    // the notification.
    EXPECT_THROW(n.send(fuel, "0"), Error);
    NotificationChannel channel;
    channel.id = "0";
    channel.name = "Default Channel";
    channel.importance = 4;
    n.registerChannel(channel);
    int id = n.send(fuel, "0");
    EXPECT_EQ(Notifications::statusName(n.status(id)), "Scheduled");
    Log::beginCapture();
    // One second short of the 10800 must deliver nothing. The next second makes it due exactly,
    // and the second update there must not deliver it again.
    now += std::chrono::seconds(10799);
    n.update();
    EXPECT_FALSE(Log::sawLine("Fuel is ready"));
    now += std::chrono::seconds(1);
    n.update();
    n.update();
    EXPECT_EQ(Log::countLines("notification: Tumbrix: Fuel is ready!"), 1);
    Log::endCapture();
    EXPECT_EQ(n.status(id), NotificationStatus::Delivered);
    // Cancelling also forgets notifications already delivered, so the old id becomes Unknown.
    n.cancelAll();
    EXPECT_EQ(n.status(id), NotificationStatus::Unknown);
    EXPECT_TRUE(n.sent().empty());
}

// Covers the other way to deliver: takeDue() returns what is due and marks it delivered without a
// call to update(). Scheduling and delivery each leave one entry in the event log.
TEST(NotificationsTest, DesktopRecordsEachNotificationAndHandsItOverOnceWhenDue) {
    WallTime now = WallTime{} + std::chrono::hours(24 * 365 * 50);
    // The service is given a pointer to this log, so the log is declared first and outlives it.
    EventLog events;
    DesktopNotifications n;
    n.setClock([&] { return now; });
    n.setEventLog(&events);
    NotificationChannel channel;
    channel.id = "0";
    n.registerChannel(channel);
    Notification fuel;
    fuel.title = "Tumbrix";
    fuel.text = "Fuel is ready! Come and use your armor now!";
    fuel.fireTime = now + std::chrono::seconds(60);
    n.send(fuel, "0");
    EXPECT_EQ(events.count("notifications", "scheduled"), 1);
    // Nothing is due yet, and asking early must not use the notification up.
    EXPECT_TRUE(n.takeDue().empty());
    now += std::chrono::seconds(60);
    std::vector<Notification> due = n.takeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].text, fuel.text);
    EXPECT_TRUE(n.takeDue().empty()) << "handed over once";
    EXPECT_EQ(events.count("notifications", "delivered"), 1);
    EXPECT_NE(events.entries().back().line.find("Fuel is ready!"), std::string::npos);
}

// A refused pulse must not be counted. The sum in rumbled could not reveal a pulse of length 0, so
// pulses() staying at 1 is what proves it.
TEST(HapticsTest, DesktopLogsEachPulseAndRefusesNonPositiveLengths) {
    DesktopHaptics h;
    int rumbled = 0;
    h.rumble = [&](int ms) { rumbled += ms; };
    Log::beginCapture();
    h.vibrate(150);
    EXPECT_TRUE(Log::sawLine("haptic 150 ms"));
    Log::endCapture();
    EXPECT_THROW(h.vibrate(0), Error);
    EXPECT_EQ(h.pulses(), 1);
    EXPECT_EQ(rumbled, 150);
}

}  // namespace
