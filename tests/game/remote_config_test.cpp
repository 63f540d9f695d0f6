/*
 * Checks how remote settings become the integers the game reads. The manager registers defaults
 * with the SDK, waits for the dependency check, fetches and activates, and the data component's
 * getData turns whatever value then applies into an int. The first tests drive this over a
 * scripted SDK, answering the dependency check and the fetch by hand so each stage can be
 * inspected. The later ones put the same two components over the desktop SDK, which takes values
 * from a file, a URL or the current run and delivers its callbacks from update(). Log text counts
 * as behaviour here, so many tests open a capture just before the step they check and close it
 * straight after.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "online/remove_data.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/net/http.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/desktop/desktop_remote_config.h"
#include "platform/services/remote_config.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using tumbrix::RemoteConfigManager;
using tumbrix::RemoteDataManager;

// The hub object with the two remote components, over a scripted SDK.
class RemoteTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse. The scene receives the addresses
    // of rc and store, so both must be declared before it, and the runner and hub need the scene
    // in turn.
    engine::ScriptedRemoteConfig rc;
    engine::Store store{":memory:"};
    engine::Scene scene{engine::Services{.store = &store, .remoteConfig = &rc}};
    engine::HeadlessRunner run{scene};
    engine::ObjRef hub = scene.createObject("hub");
    // Adding the component is enough to register the defaults: the first test reads them without
    // running a frame.
    RemoteConfigManager* manager = hub->addComponent<RemoteConfigManager>();
    RemoteDataManager* data = hub->addComponent<RemoteDataManager>();

    // Runs start-up up to a pending fetch.
    void startUp() {
        // The first frame leaves the manager waiting on the dependency check, and answering it
        // issues the fetch within the same call. A failed ASSERT here returns only from startUp,
        // so the calling test would still carry on.
        run.frames(1);
        ASSERT_TRUE(rc.dependencyCheckPending());
        rc.answerDependencies();
        ASSERT_EQ(rc.pendingFetches(), 1);
    }
};

struct KeyDefault {
    const char* key;
    int value;
};

TEST_F(RemoteTest, EveryKeyReadsItsDefaultBeforeAnyFetch) {
    const KeyDefault sample[] = {
        {"rateus1", 3},
        {"rateus2", 15},
        {"rateus3", 25},
        {"enemyhealthadd", 0},
        {"collectable_prd", 15},
        {"collectable_egg", 10},
        {"collectable_key", 35},
        {"collectable_nal", 70},
        {"collectable_star", 90},
        {"easystep1", 1},
        {"recoverfuelcdwn", 0},
        {"recoverfueltime", 10800},
        {"recoverfuelBy", 70},
        {"goldedPurchases", 0},
        {"buildingon", 1},
        {"freeboosteron", 0},
        {"timeevent", 1},
        {"renklimenu", 0},
        {"spinnerwithbooster", 1},
        {"gasrewardedmenu", 0},
        {"fuelgbuttonOn", 0},
        {"easyFirst5", 0},
        {"failbooster", 1},
        {"intfreq", 20},
        {"hidebanner", 0},
        {"backtomenuad", 1},
        {"internetprotect", 0},
        {"agressionbaron", 0},
        {"newmenu", 1},
        {"mixedLevelsAfter20", 1},
        {"rankRange", 5},
        {"halffuel", 0},
        {"castlebooster", 0},
        {"easy4", 1},
        {"nohardafter20", 1},
        {"quicklevelpass", 0},
        {"rankatlevelend", 0},
        {"popupcontrol", 0},
        {"carklevelfreq", 5},
        {"easypackV1", 0},
        {"revive", 0},
        {"fuelPriceVal", 150},
        {"startbuttonbarv2", 1},
        {"giftpack2", 0},
        {"intStart", 2},
        {"skinmode", 0},
        {"spinonmenu", 0},
        {"skinmenureward", 300},
        {"mainTutorial", 0},
    };
    for (const KeyDefault& k : sample) {
        EXPECT_EQ(data->getData(k.key), k.value) << k.key;
        // Zero defaults read like unknown keys: the key itself must be registered.
        EXPECT_EQ(rc.defaults().count(k.key), 1u) << k.key;
    }

    // The series starts at level 2, hence the n - 2 index: armorlvl2 is armor[0] = 500 and
    // armorlvl14 is armor[12] = 2500.
    const int armor[] = {500, 500, 500, 600, 600, 600, 700, 700, 900, 1000, 1200, 2000, 2500};
    for (int n = 2; n <= 14; ++n)
        EXPECT_EQ(data->getData("armorlvl" + std::to_string(n)), armor[n - 2]) << n;
    // Both skin tables hold 17 entries for skins 2 to 18. For example, skinlvl10n is skinLevel[8]
    // = 80 and skinlvl10price is skinPrice[8] = 1400.
    const int skinLevel[] = {7,  14,  21,  30,  40,  50,  60,  70, 80,
                             90, 100, 110, 125, 140, 155, 170, 200};
    const int skinPrice[] = {500,  600,  700,  800,  900,  1000, 1200, 1300, 1400,
                             1500, 1600, 2000, 2100, 2200, 2300, 2400, 2500};
    for (int n = 2; n <= 18; ++n) {
        EXPECT_EQ(data->getData("skinlvl" + std::to_string(n) + "n"), skinLevel[n - 2]) << n;
        EXPECT_EQ(data->getData("skinlvl" + std::to_string(n) + "price"), skinPrice[n - 2]) << n;
    }
    // Nothing beyond the series and nothing unlisted.
    EXPECT_EQ(data->getData("armorlvl15"), 0);
    EXPECT_EQ(data->getData("skinlvl19n"), 0);
    EXPECT_EQ(data->getData("armorlvl1"), 0);
    // The total is 49 single keys, 13 armour levels and 17 skins with two keys each: 49 + 13 + 34
    // = 96. Adding or dropping a default in the manager means changing this number as well as the
    // tables above.
    EXPECT_EQ(rc.defaults().size(), 96u);
    EXPECT_EQ(manager->defaults.size(), rc.defaults().size());
}

TEST_F(RemoteTest, GetDataTruncatesAndLetsTheAdNetworkWin) {
    // setValue makes a value readable at once, with no fetch or activation, unlike stageValue in
    // the tests below.
    rc.setValue("plus", 2.9);
    rc.setValue("minus", -2.9);
    rc.setValue("text", std::string("abc"));
    rc.setValue("numericText", std::string("41"));
    rc.setValue("rankRange", 3LL);
    rc.setValue("huge", 1e12);

    struct Case {
        const char* key;
        int32_t expected;
    };
    // Fractions are cut toward zero, so -2.9 gives -2 where rounding down would give -3. Text that
    // is not a number reads as 0, 1e12 is held at INT32_MAX instead of wrapping, and the set
    // rankRange of 3 beats its default of 5.
    const Case plain[] = {{"plus", 2},         {"minus", -2},      {"text", 0},
                          {"numericText", 41}, {"unknownKey", 0},  {"rankRange", 3},
                          {"intfreq", 20},     {"huge", INT32_MAX}};
    for (const Case& c : plain) EXPECT_EQ(data->getData(c.key), c.expected) << c.key;

    // The hook receives the key and the value found so far, and its answer is the one used.
    // Returning the fallback therefore leaves a key unchanged, which is why "plus" still reads 2
    // below.
    data->adOverride = [](const std::string& key, long long fallback) -> long long {
        if (key == "rankRange") return 7;
        // An override wraps where an SDK value saturates: 4294967296 + 5 comes back as 5, not
        // INT32_MAX.
        if (key == "wide") return (1LL << 32) + 5;  // only the low 32 bits count
        return fallback;
    };
    EXPECT_EQ(data->getData("rankRange"), 7);
    EXPECT_EQ(data->getData("wide"), 5);
    EXPECT_EQ(data->getData("plus"), 2);

    // A lookup that throws counts as 0, and the ad network can still answer.
    rc.failure().failAlways("lookup broke");
    // The registered default of 20 does not step in here, because the lookup that would supply it
    // is what throws. The hook gets 0 as its fallback and hands it back.
    EXPECT_EQ(data->getData("intfreq"), 0);
    EXPECT_EQ(data->getData("rankRange"), 7);
}

TEST_F(RemoteTest, EveryReadGoesToThePrintLogHook) {
    std::vector<std::string> lines;
    data->printLog = [&](const std::string& s) { lines.push_back(s); };
    data->adOverride = [](const std::string&, long long) -> long long { return 7; };
    data->getData("rankRange");
    data->getData("intfreq");
    // The logged number is the final one, after the override: intfreq has a default of 20 but is
    // printed as 7.
    EXPECT_EQ(lines, (std::vector<std::string>{"*** rankRange:7", "*** intfreq:7"}));
}

TEST_F(RemoteTest, FetchedValuesReadOnlyOnceActivated) {
    // A staged value stays invisible until a fetch succeeds and is activated, so intfreq must
    // still read 20 while the fetch is pending.
    rc.stageValue("intfreq", 45LL);
    startUp();
    // The manager fetches with a cache expiry of zero.
    EXPECT_DOUBLE_EQ(rc.lastCacheExpiry(), 0);
    EXPECT_EQ(data->getData("intfreq"), 20);
    EXPECT_FALSE(manager->fetchCompleted);

    // The test supplies the fetch time itself so that the expected log line can be formatted from
    // the same instant.
    auto fetchTime = engine::WallClock::now();
    Log::beginCapture();
    rc.succeedFetch(fetchTime);
    auto lines = Log::endCapture();

    EXPECT_EQ(lines,
              (std::vector<std::string>{"Fetch completed successfully!",
                                        " Last Fetch Date: " + engine::formatDateTime(fetchTime),
                                        "Remote data loaded and ready."}));
    EXPECT_EQ(rc.count("activate"), 1);
    EXPECT_TRUE(manager->fetchCompleted);
    EXPECT_TRUE(manager->fetchedOK);
    EXPECT_EQ(data->getData("intfreq"), 45);

    Log::beginCapture();
    // After a successful fetch, another remoteInit only logs. It starts no new dependency check
    // and leaves fetchCompleted set, whereas a retry after a failure clears it.
    manager->remoteInit();
    lines = Log::endCapture();
    EXPECT_EQ(lines, std::vector<std::string>{"***ALREADY FETCHED!"});
    EXPECT_FALSE(rc.dependencyCheckPending());
    EXPECT_TRUE(manager->fetchCompleted);
}

TEST_F(RemoteTest, CompletionLogsForEachOutcome) {
    struct Case {
        const char* name;
        engine::FetchTask task;
        engine::FetchInfo info;
        std::vector<std::string> lines;
        bool fetchedOK;
    };
    auto throttledEnd = engine::WallClock::now() + std::chrono::hours(1);
    auto info = [](engine::LastFetchStatus s, engine::FetchFailureReason r, engine::WallTime end) {
        engine::FetchInfo i;
        i.lastFetchStatus = s;
        i.lastFetchFailureReason = r;
        i.throttledEndTime = end;
        return i;
    };
    using S = engine::LastFetchStatus;
    using R = engine::FetchFailureReason;
    engine::FetchTask faulted;
    faulted.isFaulted = true;
    engine::FetchTask canceled;
    canceled.isCanceled = true;
    // The expected lines depend on the task flags first and the fetch info second. A cancelled
    // task logs one line whatever its info says, while a faulted one adds a second line only for
    // the Error and Throttled reasons. In the last case the task is neither cancelled nor faulted,
    // so fetchedOK becomes true although the status is still Pending.
    const Case cases[] = {
        {"cancelled", canceled, info(S::Failure, R::Invalid, {}), {"Fetch canceled."}, false},
        {"error",
         faulted,
         info(S::Failure, R::Error, {}),
         {"Fetch encountered an error.", "Fetch failed for unknown reason"},
         false},
        {"throttled",
         faulted,
         info(S::Failure, R::Throttled, throttledEnd),
         {"Fetch encountered an error.",
          "Fetch throttled until " + engine::formatDateTime(throttledEnd)},
         false},
        {"other reason",
         faulted,
         info(S::Failure, R::Invalid, {}),
         {"Fetch encountered an error."},
         false},
        {"still pending",
         engine::FetchTask{},
         info(S::Pending, R::Invalid, {}),
         {"Fetch completed successfully!", "Latest Fetch call still pending."},
         true},
    };
    for (const Case& c : cases) {
        // Each case needs a manager that has not fetched yet, so it gets its own SDK, store and
        // scene; the fixture's objects take no part.
        engine::ScriptedRemoteConfig sdk;
        engine::Store st(":memory:");
        engine::Scene sc(engine::Services{.store = &st, .remoteConfig = &sdk});
        engine::HeadlessRunner r(sc);
        auto* m = sc.createObject("hub")->addComponent<RemoteConfigManager>();
        r.frames(1);
        sdk.answerDependencies();
        Log::beginCapture();
        sdk.finishFetch(c.task, c.info);
        EXPECT_EQ(Log::endCapture(), c.lines) << c.name;
        // fetchCompleted means the attempt has ended, however it ended; fetchedOK tells whether it
        // went well. None of these outcomes may activate anything, not even the one that sets
        // fetchedOK.
        EXPECT_TRUE(m->fetchCompleted) << c.name;
        EXPECT_EQ(m->fetchedOK, c.fetchedOK) << c.name;
        EXPECT_EQ(sdk.count("activate"), 0) << c.name;
    }
}

TEST_F(RemoteTest, FailedFetchKeepsTheDefaultsAndMayBeRetried) {
    rc.stageValue("intfreq", 45LL);
    startUp();
    rc.failFetch();
    EXPECT_EQ(data->getData("intfreq"), 20);
    EXPECT_FALSE(manager->fetchedOK);

    // With fetchedOK false, remoteInit starts over: it clears fetchCompleted and asks for the
    // dependency check again, which must be answered before there is a new fetch to succeed. The
    // value staged at the top survives the failed attempt and is activated by the second.
    manager->remoteInit();
    EXPECT_FALSE(manager->fetchCompleted);
    rc.answerDependencies();
    rc.succeedFetch();
    EXPECT_TRUE(manager->fetchedOK);
    EXPECT_EQ(data->getData("intfreq"), 45);
}

TEST_F(RemoteTest, MissingDependenciesStopBeforeTheFetch) {
    run.frames(1);
    Log::beginCapture();
    // Any wait on fetchCompleted would go on after this answer: no fetch is issued, so the flag
    // stays false and reads keep returning the defaults.
    rc.answerDependencies(engine::DependencyStatus::UnavailableMissing);
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("UnavailableMissing"), std::string::npos);
    EXPECT_EQ(rc.count("fetch"), 0);
    EXPECT_FALSE(manager->fetchCompleted);
    EXPECT_EQ(data->getData("intfreq"), 20);
}

TEST_F(RemoteTest, ThrowingDependencyCheckIsLogged) {
    // The failure must be armed before the first frame, since that frame makes the dependency
    // check. The exception has to end up in the log and not escape from the frame.
    rc.failure().failNext(1, "no play services");
    Log::beginCapture();
    run.frames(1);
    EXPECT_TRUE(Log::sawLine("no play services"));
    Log::endCapture();
    EXPECT_EQ(rc.count("fetch"), 0);
}

TEST_F(RemoteTest, ContinuationAfterTheManagerIsGoneDoesNothing) {
    run.frames(1);
    rc.answerDependencies();
    // The hub goes away while the fetch is still open, so the SDK answers a callback whose manager
    // no longer exists. The line looked for below is the first one the success path writes, so its
    // absence shows that the path was never entered.
    hub->destroy();
    run.frames(1);
    Log::beginCapture();
    rc.succeedFetch();
    EXPECT_FALSE(Log::sawLine("Fetch completed successfully!"));
    Log::endCapture();
}

// The panels checkBoosterProgress looks at.
struct BoosterPanels {
    // The manager is handed the three top-level panels only; the two children are reachable
    // through gameui. They start with progressarea hidden and boosterprogress visible, the reverse
    // of what a completed check leaves, so a change in either one is visible.
    explicit BoosterPanels(engine::Scene& s, RemoteConfigManager& m) {
        m.startPanel = start = s.createObject("startPanel");
        m.tutorialPanel = tutorial = s.createObject("tutorialPanel");
        m.gameui = gameui = s.createObject("gameui");
        progress = s.createObject("progressarea", gameui);
        booster = s.createObject("boosterprogress", gameui);
        progress->setActive(false);
    }
    engine::ObjRef start, tutorial, gameui, progress, booster;
};

TEST_F(RemoteTest, CheckBoosterProgressWaitsForTheStartAndTutorialPanels) {
    BoosterPanels p(scene, *manager);
    manager->checkBoosterProgress();  // start panel up
    EXPECT_FALSE(p.progress->activeSelf());
    EXPECT_TRUE(p.booster->activeSelf());

    p.start->setActive(false);
    manager->checkBoosterProgress();  // tutorial still up
    EXPECT_FALSE(p.progress->activeSelf());

    // Only with both panels down does the check swap the two children: progressarea appears and
    // boosterprogress hides.
    p.tutorial->setActive(false);
    manager->checkBoosterProgress();
    EXPECT_TRUE(p.progress->activeSelf());
    EXPECT_FALSE(p.booster->activeSelf());
}

TEST_F(RemoteTest, CheckBoosterProgressLogsAMissingChild) {
    BoosterPanels p(scene, *manager);
    p.start->setActive(false);
    p.tutorial->setActive(false);
    scene.destroy(p.booster);
    run.frames(1);
    Log::beginCapture();
    manager->checkBoosterProgress();
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start of the string, so this tests for the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(lines[0].rfind("checkBoosterProgress: ", 0), 0u);
    EXPECT_TRUE(p.progress->activeSelf());  // the steps before the failure stay done
}

TEST_F(RemoteTest, RemoveDataWipesTheStoreWheneverShown) {
    store.setInt("savedLevel", 12);
    store.setString("uid", "99");
    engine::ObjRef reset = scene.createObject("reset");
    // The object is hidden before the component is added; otherwise adding it to an active object
    // could wipe the store before the first check.
    reset->setActive(false);
    reset->addComponent<tumbrix::RemoveData>();
    EXPECT_TRUE(store.has("savedLevel"));

    reset->setActive(true);
    EXPECT_FALSE(store.has("savedLevel"));
    EXPECT_FALSE(store.has("uid"));

    // Written after the first wipe to show that hiding the object leaves the store alone and that
    // showing it again wipes once more. No frame runs in between, so the wipe happens inside
    // setActive.
    store.setInt("consent", 1);
    reset->setActive(false);
    EXPECT_TRUE(store.has("consent"));
    reset->setActive(true);
    EXPECT_FALSE(store.has("consent"));
}

// ---- the desktop SDK under the manager ----

class TempDir {
  public:
    // mkdtemp replaces the X characters in place and creates the directory. If it fails, path_
    // stays empty, which the destructor checks before deleting.
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_remote_XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    void write(const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a launch reads it.
        std::ofstream(fs::path(path_) / engine::DesktopRemoteConfig::kFileName) << text;
    }

  private:
    std::string path_;
};

// One desktop launch: the SDK reads the data directory and asks `url` when given.
struct DesktopLaunch {
    explicit DesktopLaunch(const std::string& dataDir, std::string url = {})
        : rc(dataDir, &http, std::move(url)) {}
    // The order matters: rc takes the address of http, and the scene takes the addresses of http,
    // store and rc, so each must already be constructed.
    engine::Http http;
    engine::Store store{":memory:"};
    engine::DesktopRemoteConfig rc;
    engine::Scene scene{engine::Services{.store = &store, .http = &http, .remoteConfig = &rc}};
    engine::HeadlessRunner run{scene};
    engine::ObjRef hub = scene.createObject("hub");
    RemoteConfigManager* manager = hub->addComponent<RemoteConfigManager>();
    RemoteDataManager* data = hub->addComponent<RemoteDataManager>();

    // Frames until the fetch attempt has ended; the SDK's continuations run after each.
    bool untilFetched(int maxFrames = 30) {
        // The frame lets the manager act and update() then delivers the SDK's answers, so the
        // dependency check and the fetch move forward over successive rounds. The limit turns a
        // fetch that never ends into a false result instead of a hang.
        for (int i = 0; i < maxFrames && !manager->fetchCompleted; ++i) {
            run.frames(1);
            rc.update();
        }
        return manager->fetchCompleted;
    }
};

TEST(DesktopRemoteConfig, MalformedFileGivesOneLineAndTheDefaults) {
    // A cut-off object, two valid JSON values that are not objects, and an empty file.
    const char* bad[] = {"{ \"intfreq\": 45", "[1, 2]", "\"text\"", ""};
    for (const char* text : bad) {
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        dir.write(text);
        // The capture opens before the launch is built, so a complaint logged during construction
        // is counted too.
        Log::beginCapture();
        DesktopLaunch app(dir.path());
        ASSERT_TRUE(app.untilFetched()) << text;
        auto lines = Log::endCapture();
        int fileLines = 0;
        for (const auto& l : lines)
            if (l.find("remote.json") != std::string::npos) ++fileLines;
        EXPECT_EQ(fileLines, 1) << text;
        // A bad file still counts as a successful fetch that brings no values. A bad reply from
        // the URL, by contrast, fails the fetch.
        EXPECT_TRUE(app.manager->fetchedOK) << text;
        EXPECT_EQ(app.data->getData("intfreq"), 20) << text;
        EXPECT_EQ(app.data->getData("rankRange"), 5) << text;
    }
}

TEST(DesktopRemoteConfig, FileValuesBeatTheDefaultsOnceActivated) {
    TempDir dir;
    dir.write(R"({"intfreq": 45, "rankRange": 2.9, "revive": "yes", "newKey": -3})");
    DesktopLaunch app(dir.path());
    EXPECT_EQ(app.data->getData("intfreq"), 20);  // not yet fetched
    ASSERT_TRUE(app.untilFetched());
    EXPECT_EQ(app.data->getData("intfreq"), 45);
    // The file's 2.9 is truncated to 2. "yes" is not a number and reads as 0, which is also the
    // default of revive, so the string check at the end is what proves the file's text arrived.
    // newKey has no default and is readable all the same.
    EXPECT_EQ(app.data->getData("rankRange"), 2);
    EXPECT_EQ(app.data->getData("revive"), 0);
    EXPECT_EQ(app.data->getData("newKey"), -3);
    EXPECT_EQ(app.data->getData("recoverfueltime"), 10800);
    EXPECT_EQ(app.rc.getValue("intfreq").source, engine::ValueSource::Remote);
    EXPECT_EQ(app.rc.getValue("recoverfueltime").source, engine::ValueSource::Default);
    EXPECT_EQ(app.rc.getValue("nothing").source, engine::ValueSource::Static);
    EXPECT_EQ(app.rc.getValue("revive").string(), "yes");
}

TEST(DesktopRemoteConfig, RunValuesBeatTheFileAndReadAtOnce) {
    TempDir dir;
    dir.write(R"({"intfreq": 45, "revive": 1})");
    DesktopLaunch app(dir.path());
    // Run values are given as text and apply before any fetch. They also outlast activation:
    // intfreq stays 60 although the file says 45, while revive, which has no run value, takes the
    // file's 1.
    app.rc.set("intfreq", "60");
    app.rc.set("easy4", "0");
    EXPECT_EQ(app.data->getData("intfreq"), 60);
    ASSERT_TRUE(app.untilFetched());
    EXPECT_EQ(app.data->getData("intfreq"), 60);
    EXPECT_EQ(app.data->getData("easy4"), 0);
    EXPECT_EQ(app.data->getData("revive"), 1);
}

TEST(DesktopRemoteConfig, FetchesTheUrlThroughHttp) {
    TempDir dir;
    dir.write(R"({"intfreq": 45, "revive": 1})");
    DesktopLaunch app(dir.path(), "http://remote.test/config.json");
    std::vector<std::string> asked;
    app.http.setScripted([&](const engine::HttpRequestSpec& spec) {
        asked.push_back(spec.url);
        return engine::ScriptedReply{200, R"({"intfreq": 33, "hidebanner": 1})"};
    });
    Log::beginCapture();
    ASSERT_TRUE(app.untilFetched());
    EXPECT_TRUE(Log::sawLine("Remote data loaded and ready."));
    Log::endCapture();
    // Comparing the whole list also proves that the URL was asked exactly once.
    EXPECT_EQ(asked, std::vector<std::string>{"http://remote.test/config.json"});
    // The reply is laid over the file key by key: intfreq takes 33 over the file's 45, while
    // revive, absent from the reply, keeps the file's 1.
    EXPECT_EQ(app.data->getData("intfreq"), 33);
    EXPECT_EQ(app.data->getData("hidebanner"), 1);
    EXPECT_EQ(app.data->getData("revive"), 1);
    EXPECT_EQ(app.rc.info().lastFetchStatus, engine::LastFetchStatus::Success);
}

TEST(DesktopRemoteConfig, UrlFailuresAreFetchErrors) {
    struct Case {
        const char* name;
        engine::ScriptedReply reply;
    };
    engine::ScriptedReply down;
    down.networkError = true;
    // The 500 reply carries a well-formed object, so it can fail only on its status; the two 200
    // replies can fail only on their bodies.
    const Case cases[] = {{"network", down},
                          {"server error", {500, "{}"}},
                          {"not an object", {200, "[1]"}},
                          {"not JSON", {200, "<html>"}}};
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(R"({"intfreq": 45})");
        DesktopLaunch app(dir.path(), "http://remote.test/config.json");
        app.http.setScripted([&](const engine::HttpRequestSpec&) { return c.reply; });
        Log::beginCapture();
        ASSERT_TRUE(app.untilFetched()) << c.name;
        EXPECT_TRUE(Log::sawLine("Fetch encountered an error.")) << c.name;
        EXPECT_TRUE(Log::sawLine("Fetch failed for unknown reason")) << c.name;
        EXPECT_FALSE(Log::sawLine("Remote data loaded and ready.")) << c.name;
        Log::endCapture();
        EXPECT_FALSE(app.manager->fetchedOK) << c.name;
        // The result is the default 20, not the file's 45: when the URL fails, nothing is
        // activated, and the file's values are held back as well.
        EXPECT_EQ(app.data->getData("intfreq"), 20) << c.name;
    }
}

TEST(DesktopRemoteConfig, ContinuationsRunOnlyFromUpdate) {
    engine::DesktopRemoteConfig rc("");
    bool checked = false, fetched = false;
    rc.checkAndFixDependencies([&](engine::DependencyStatus) { checked = true; });
    // The fetch is queued without waiting for the dependency answer, and a single update()
    // delivers both callbacks. Until then the status already reads Pending.
    rc.fetch(0, [&](const engine::FetchTask&) { fetched = true; });
    EXPECT_FALSE(checked);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(rc.info().lastFetchStatus, engine::LastFetchStatus::Pending);
    rc.update();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(fetched);
}

TEST(DesktopRemoteConfig, RunValuesFromAFile) {
    TempDir dir;
    std::string path = dir.path() + "/run.json";
    std::ofstream(path) << R"({"intfreq": 5, "revive": 1})";
    engine::DesktopRemoteConfig rc("");
    EXPECT_TRUE(rc.setFromFile(path));
    // Values from a run file can be read straight away, with no fetch and no update().
    EXPECT_EQ(rc.getValue("intfreq").number(), 5);
    Log::beginCapture();
    EXPECT_FALSE(rc.setFromFile(dir.path() + "/missing.json"));
    EXPECT_EQ(Log::endCapture().size(), 1u);
}

TEST(RemoteValue, NumericView) {
    struct Case {
        const char* text;
        double number;
    };
    // The whole text must be a finite number or the result is 0: "12abc" does not yield 12, and
    // "nan" and "inf" are refused. One leading plus is accepted, but "+-1" is not.
    const Case cases[] = {{"2.9", 2.9}, {"-2.9", -2.9}, {"+4", 4},  {"1e3", 1000}, {"", 0},
                          {"abc", 0},   {"12abc", 0},   {"nan", 0}, {"inf", 0},    {"+-1", 0}};
    // The extra parentheses around the braced value are needed because the preprocessor would
    // otherwise split the macro's arguments at the comma inside the braces.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ((engine::RemoteValue{c.text, engine::ValueSource::Remote}.number()),
                         c.number)
            << c.text;
    // Numbers turn into short text, "2.9" and not "2.900000", and integers carry no decimal point.
    EXPECT_EQ(engine::remoteText(2.9), "2.9");
    EXPECT_EQ(engine::remoteText(10800LL), "10800");
}

}  // namespace
