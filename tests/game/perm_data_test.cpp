/*
 * Checks the player's saved record against a key-value store: what init loads, what it makes up
 * when a key is missing, and what each setter writes back. A test prepares a Store, builds a
 * Launch over it, calls init and then compares the record's fields with the keys. Until init runs,
 * the record holds only its launch values, so the stored keys must be set before that call. Tests
 * about surviving a restart use a file in a temporary directory and open it with a second Store;
 * the others keep their store in memory.
 */
#include "core/perm_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
using tumbrix::PermData;

// One launch of the game: a scene over `store` with the record on a hub object.
struct Launch {
    // The store is borrowed, so it has to outlive the Launch; in the tests it is declared first.
    // The scene goes over to virtual clocks before the record is added, so time starts at `start`
    // and moves with the frames that are run.
    explicit Launch(Store& store, engine::WallTime start = engine::WallClock::now())
        : scene(engine::Services{.store = &store}) {
        scene.time().useVirtualClocks(start);
        hub = scene.createObject("hub");
        data = hub->addComponent<PermData>();
    }
    // The order of these members matters: run is built from scene, so scene must be declared
    // before it, and it is then also destroyed after it.
    engine::Scene scene;
    engine::HeadlessRunner run{scene};
    engine::ObjRef hub;
    PermData* data = nullptr;
};

// Owns a fresh directory and removes it with its contents at the end of the test. Check ok()
// before using file(), because with an empty path the name would be relative to the working
// directory.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_perm_XXXXXX").string();
        // mkdtemp overwrites the six X characters in the string's own buffer and returns null on
        // failure, in which case path_ stays empty.
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (fs::path(path_) / name).string(); }
    bool ok() const { return !path_.empty(); }

  private:
    std::string path_;
};

// A pointer to member ties each key to its field, so one loop can check the whole table; a new
// stored int needs just a row here to be covered by the default and load tests.
struct IntField {
    const char* key;
    int PermData::*field;
    int freshDefault;
};

// Every stored int of the record with its key and its value on a fresh install.
const IntField kIntFields[] = {
    {"sessionStart", &PermData::sessionStart, 0}, {"gold", &PermData::gold, 0},
    {"hiscore", &PermData::hiscore, 0},           {"hiscore2", &PermData::hiscore2, 0},
    {"consent", &PermData::consent, 0},           {"rateus", &PermData::rateus, 0},
    {"vibration", &PermData::vibration, 1},       {"sound", &PermData::sound, 1},
    {"rankVal", &PermData::rankVal, 0},           {"savedLevel", &PermData::savedLevel, 1},
    {"nickEntered", &PermData::nickEntered, 0},
};

TEST(PermData, FreshInstallTakesTheDefaults) {
    Store store(":memory:");
    Launch launch(store);
    // Running frames must not load the record: vibration, for one, is still 0 here and becomes 1
    // only through init.
    launch.run.frames(3);
    // Before init only the launch values have anything but zero.
    for (const IntField& f : kIntFields) EXPECT_EQ(launch.data->*f.field, 0) << f.key;
    EXPECT_EQ(launch.data->adFreqInSec, 90);
    EXPECT_EQ(launch.data->startAdLevel, 1);
    EXPECT_TRUE(launch.data->uid.empty());

    // Capture starts right before init, so the single line expected below is init's own.
    Log::beginCapture();
    launch.data->init();
    auto lines = Log::endCapture();
    const PermData& d = *launch.data;

    for (const IntField& f : kIntFields) EXPECT_EQ(d.*f.field, f.freshDefault) << f.key;
    EXPECT_EQ(d.nick, "");
    EXPECT_EQ(d.scoreBoard, "");
    EXPECT_FALSE(d.nextFuelRecoverTime.has_value());
    EXPECT_EQ(d.adFreqInSec, 90);
    EXPECT_EQ(d.startAdLevel, 1);
    EXPECT_EQ(d.score, 0);
    EXPECT_FALSE(d.rateUsClicked);

    // The new identifier is 18 random digits (not the timer's), stored at once and logged.
    ASSERT_EQ(d.uid.size(), 18u);
    EXPECT_EQ(d.uid.find_first_not_of("0123456789"), std::string::npos);
    // Ending in 00 is how a timer's value is told from a random one here; 123456700 in the next
    // test is such a value.
    EXPECT_NE(d.uid.substr(d.uid.size() - 2), "00");
    EXPECT_EQ(store.getString("uid"), d.uid);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Uid: " + d.uid);
    // Defaults themselves are not written, except the identifier.
    EXPECT_FALSE(store.has("savedLevel"));
    EXPECT_FALSE(store.has("consent"));
}

TEST(PermData, AGuessableIdentifierIsReplacedOnlyBeforeItsFirstSave) {
    struct Case {
        const char* what;
        const char* uid;
        const char* nick;  // nullptr: none stored
        bool kept;
    };
    // Replacement takes both conditions together. 123456700 without a nick is replaced, the same
    // value with the nick "ace" stays, and the random value stays even without a nick.
    const Case cases[] = {
        {"timer-made, never saved (no nick)", "123456700", nullptr, false},
        {"timer-made, saved before under a nick", "123456700", "ace", true},
        {"random, never saved", "123456789012345671", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store store(":memory:");
        store.setString("uid", c.uid);
        if (c.nick) store.setString("nick", c.nick);
        Launch launch(store);
        launch.data->init();
        // Comparing the match with `kept` lets one line demand that the identifier stays in two
        // cases and changes in the other. Whatever init decided, the next line wants the stored
        // key to agree with the field.
        EXPECT_EQ(launch.data->uid == c.uid, c.kept);
        EXPECT_EQ(store.getString("uid"), launch.data->uid);
    }
    EXPECT_NE(PermData::randomUid(), PermData::randomUid());
}

TEST(PermData, StoredValuesBeatTheDefaults) {
    Store store(":memory:");
    // Each key gets its own number, from sessionStart 100 to nickEntered 110, so a field read from
    // the wrong key shows up. The flags are loaded as they stand too: vibration comes back as 106.
    int n = 100;
    for (const IntField& f : kIntFields) store.setInt(f.key, n++);
    // Ends in 00 like a timer's value, but the nick stored on the next line makes init keep it.
    store.setString("uid", "4200");
    store.setString("nick", "ace");
    store.setString("scoreBoard", "[{\"nick\":\"ace\"}]");
    store.setString("nextFuelRecoverTime", "01.02.2030 10:20:30");

    Launch launch(store);
    launch.run.frames(1);
    launch.data->init();
    const PermData& d = *launch.data;
    // Starts the count again so that the second walk over the table expects the numbers the first
    // one stored.
    n = 100;
    for (const IntField& f : kIntFields) EXPECT_EQ(d.*f.field, n++) << f.key;
    EXPECT_EQ(d.uid, "4200");
    EXPECT_EQ(d.nick, "ace");
    EXPECT_EQ(d.scoreBoard, "[{\"nick\":\"ace\"}]");
    EXPECT_EQ(d.nextFuelRecoverTime, "01.02.2030 10:20:30");
    EXPECT_TRUE(launch.data->nextFuelRecoverTimeExists());
}

TEST(PermData, IdentifierIsMadeOnceAndReadBackOnTheNextLaunch) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string file = dir.file("prefs.sqlite");
    std::string first;
    {
        // The inner scope ends the launch and closes the store before the file is opened again, so
        // the second launch has nothing but the file to read from.
        Store store(file);
        Launch launch(store);
        launch.run.frames(5);
        launch.data->init();
        first = launch.data->uid;
    }
    ASSERT_FALSE(first.empty());
    {
        Store store(file);
        Launch launch(store);
        launch.run.frames(90);  // the timer reads differently now
        // Shows that an identifier made from the timer now would differ, so the match below can
        // only come from the stored key.
        EXPECT_NE(std::to_string(launch.data->nanoTime()), first);
        launch.data->init();
        EXPECT_EQ(launch.data->uid, first);
        EXPECT_EQ(store.getString("uid"), first);
    }
}

TEST(PermData, ConsentCountsAsAnsweredOnceTheKeyExists) {
    Store store(":memory:");
    Launch launch(store);
    launch.data->init();
    EXPECT_FALSE(launch.data->isConsentResponsed());
    // An answer of 0 equals the field's default, so the field can't show that the question was
    // answered; the presence of the key does. The fallback of -1 below tells a stored 0 from a
    // missing key.
    launch.data->setConsent(0);
    EXPECT_TRUE(launch.data->isConsentResponsed());
    EXPECT_EQ(launch.data->consent, 0);
    EXPECT_EQ(store.getInt("consent", -1), 0);
}

TEST(PermData, LastFullScreenAdCountsAsFifteenSecondsBeforeLaunch) {
    Store store(":memory:");
    auto start = engine::WallClock::now();
    Launch launch(store, start);
    launch.run.frames(10);
    EXPECT_FALSE(launch.data->isInterstitialInit);
    launch.data->init();
    // No frame runs between init and this reading, so the virtual clock stands still and the times
    // can be compared exactly. The fifteen seconds count back from this moment, ten frames after
    // `start`.
    auto now = launch.scene.time().now();
    EXPECT_TRUE(launch.data->isInterstitialInit);
    EXPECT_EQ(launch.data->interstitialTime, now - std::chrono::seconds(15));

    launch.run.frames(60);
    launch.data->setInterstitialTime();
    EXPECT_EQ(launch.data->interstitialTime, launch.scene.time().now());
}

TEST(PermData, SettersWriteThroughAtOnce) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string file = dir.file("prefs.sqlite");
    {
        Store store(file);
        Launch launch(store);
        PermData& d = *launch.data;
        d.init();
        d.setRankVal(17);
        d.setScoreBoard("board");
        d.setSavedLevel(23);
        d.setNick("zed");
        d.setNickEntered();
        d.vibrationOff();
        d.soundsOff();
        d.setConsent(3);
        // Two steps of one from a fresh 0 give the 2 expected below, and the gold goes 0, 500,
        // 380.
        d.increaseAndSaveSessionStarted(1);
        d.increaseAndSaveSessionStarted(1);
        d.increaseAndSaveGold(500);
        d.increaseAndSaveGold(-120);
        // One call sets both scores: hiscore and hiscore2 are each expected to read 900
        // afterwards.
        d.setAndSaveHiScore(900);
        d.setRatedUs();
        d.saveNextFuelRecoverTime("03.04.2031 05:06:07");
        EXPECT_EQ(d.gold, 380);
        EXPECT_EQ(d.hiscore2, 900);
        // No close of the store: each setter has already written its key.
        std::unique_ptr<Store> reader = std::make_unique<Store>(file);
        // The first store is still open here, so the value can't have waited for its closing.
        EXPECT_EQ(reader->getInt("gold"), 380);
    }
    Store store(file);
    struct Expect {
        const char* key;
        int value;
    };
    const Expect ints[] = {{"rankVal", 17},     {"savedLevel", 23}, {"nickEntered", 1},
                           {"vibration", 0},    {"sound", 0},       {"consent", 3},
                           {"sessionStart", 2}, {"gold", 380},      {"hiscore", 900},
                           {"hiscore2", 900},   {"rateus", 1}};
    // The fallback of -1 matches none of the expected values, so a key that was not written fails,
    // even where 0 is expected.
    for (const Expect& e : ints) EXPECT_EQ(store.getInt(e.key, -1), e.value) << e.key;
    EXPECT_EQ(store.getString("scoreBoard"), "board");
    EXPECT_EQ(store.getString("nick"), "zed");
    EXPECT_EQ(store.getString("nextFuelRecoverTime"), "03.04.2031 05:06:07");

    // Turning back on writes as well.
    Launch launch(store);
    launch.data->init();
    EXPECT_EQ(launch.data->vibration, 0);
    launch.data->vibrationOn();
    launch.data->soundsOn();
    EXPECT_EQ(store.getInt("vibration"), 1);
    EXPECT_EQ(store.getInt("sound"), 1);
}

TEST(PermData, FuelDeadlineNeedsBothTheKeyAndTheField) {
    Store store(":memory:");
    Launch launch(store);
    PermData& d = *launch.data;
    d.init();
    EXPECT_FALSE(d.nextFuelRecoverTimeExists());
    d.saveNextFuelRecoverTime("01.01.2030 00:00:00");
    EXPECT_TRUE(d.nextFuelRecoverTimeExists());

    // Clears the field and removes the key together, since either one alone must not count as a
    // deadline.
    d.resetNextFuelRecoverTime();
    EXPECT_FALSE(d.nextFuelRecoverTimeExists());
    EXPECT_FALSE(store.has("nextFuelRecoverTime"));

    // A field left over without its key does not count.
    d.nextFuelRecoverTime = "01.01.2030 00:00:00";
    EXPECT_FALSE(d.nextFuelRecoverTimeExists());
    // Nor a key without the field.
    store.setString("nextFuelRecoverTime", "01.01.2030 00:00:00");
    d.nextFuelRecoverTime.reset();
    EXPECT_FALSE(d.nextFuelRecoverTimeExists());
}

}  // namespace

namespace {

// Loading limits a stored number to the lowest value its field allows: 1 for savedLevel, 0 for the
// others here. So a stored gold of -50 loads as 0 and a savedLevel of 0 loads as 1, each with a
// log line that names the key.
TEST(PermData, StoredNumbersOutOfRangeAreHeldToItAndLogged) {
    struct Case {
        const char* key;
        int stored;
        int PermData::*field;
        int held;
    };
    const Case cases[] = {
        {"gold", -50, &PermData::gold, 0},
        {"savedLevel", 0, &PermData::savedLevel, 1},
        {"savedLevel", -7, &PermData::savedLevel, 1},
        {"savedLevel", INT_MIN, &PermData::savedLevel, 1},
        {"sessionStart", -3, &PermData::sessionStart, 0},
        {"hiscore", INT_MIN, &PermData::hiscore, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        Store store(":memory:");
        store.setInt(c.key, c.stored);
        Launch launch(store);
        Log::beginCapture();
        launch.data->init();
        // Asked while the capture is still open, because endCapture ends it and hands the lines
        // over.
        EXPECT_TRUE(Log::sawLine(std::string("stored ") + c.key));
        Log::endCapture();
        EXPECT_EQ(launch.data->*c.field, c.held);
    }
}

TEST(PermData, SumsStopAtTheEndsOfTheRange) {
    Store store(":memory:");
    store.setInt("gold", INT_MAX - 10);
    store.setInt("sessionStart", INT_MAX);
    Launch launch(store);
    PermData& d = *launch.data;
    d.init();
    // INT_MAX - 10 + 100 would pass the end of int by 90; the sum has to stop at INT_MAX instead
    // of wrapping to a negative number.
    d.increaseAndSaveGold(100);
    EXPECT_EQ(d.gold, INT_MAX);
    EXPECT_EQ(store.getInt("gold"), INT_MAX);
    d.increaseAndSaveSessionStarted(1);
    EXPECT_EQ(d.sessionStart, INT_MAX);
    // INT_MAX + INT_MIN is -1, which lies below the range for gold, so the balance ends at 0.
    d.increaseAndSaveGold(INT_MIN);
    EXPECT_EQ(d.gold, 0);
    d.setSavedLevel(-4);
    EXPECT_EQ(store.getInt("savedLevel"), 1);
}

TEST(PermData, IdentifiersStayPositiveAfterLongUptimes) {
    const double day = 86400;
    int64_t last = 0;
    for (double seconds : {0.25, 1.0, 10.8 * day, 400 * day, 30 * 365 * day}) {
        SCOPED_TRACE(seconds);
        int64_t id = PermData::identifierFromTimer(seconds);
        // Starting from 0 and rising strictly, this demands a positive result and also catches a
        // value that wraps or stops growing within thirty years of uptime.
        EXPECT_GT(id, last);
        last = id;
    }
}

}  // namespace
