// The game binary facing a hostile machine: a busy data folder, damaged or odd files in it,
// a folder it cannot use, names that never show. It must say what is wrong and never hang or
// crash.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "platform/base/math.h"
#include "platform/sdl/screenshot.h"
#include "platform/store/store.h"
#include "support/child_process.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runGame;
using testing_support::TempFolder;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Program, APressThatNeverShowsIsReportedAndLaterPressesStillHappen) {
    TempFolder dir;
    {
        // A player past the tutorial, so the menu's upgrade button shows.
        engine::Store store(dir.file("prefs.sqlite"));
        store.setInt("savedLevel", 4);
        store.setInt("sessionStart", 3);
    }
    auto r = runGame("--headless --seconds 30 --data-dir " + dir.path() +
                     " --press NoSuchButton --press upgrade");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "tumbrix: --press NoSuchButton: no button of that name showed"))
        << r.output;
    EXPECT_TRUE(has(r.output, "press upgrade")) << r.output;
    EXPECT_FALSE(has(r.output, "--press upgrade:")) << r.output;
}

// A data folder of a player past the tutorial, whose first screen is the menu.
void pastTheTutorial(const TempFolder& dir) {
    engine::Store store(dir.file("prefs.sqlite"));
    store.setInt("savedLevel", 4);
    store.setInt("sessionStart", 3);
}

TEST(Program, HelpNamesTheListsTheFoldersAndTheControls) {
    auto r = runGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part :
         {"--list-presses", "--list-remote", "~/.local/share/tumbrix",
          "settings, events and log:", "tables:", "drag to aim", "the way you drag",
          "time runs slow", "Escape", "first screen past the loading screen"})
        EXPECT_TRUE(has(r.output, part)) << part << " in\n" << r.output;
}

TEST(Program, TheListsNameWhatPressAndRemoteAccept) {
    TempFolder dir;
    pastTheTutorial(dir);
    auto presses = runGame("--list-presses --data-dir " + dir.path());
    EXPECT_EQ(presses.exitCode, 0) << presses.output;
    EXPECT_TRUE(has(presses.output, "* normalStartButton\n")) << "on the menu" << presses.output;
    EXPECT_TRUE(has(presses.output, "* upgrade\n")) << presses.output;
    EXPECT_TRUE(has(presses.output, "  StartButton\n")) << "in the upgrade area" << presses.output;
    EXPECT_FALSE(has(presses.output, "PREPARE LEVELS")) << "the list alone";

    auto remote = runGame("--list-remote");
    EXPECT_EQ(remote.exitCode, 0) << remote.output;
    for (const char* line : {"rateus1=3\n", "skinlvl18n=200\n", "skinlvl2price=500\n"})
        EXPECT_TRUE(has(remote.output, line)) << line << " in\n" << remote.output;
}

TEST(Program, AScreenshotWithoutFramesShowsTheFirstScreenPastLoading) {
    TempFolder dir;
    pastTheTutorial(dir);
    const std::string shot = dir.file("menu.png");
    auto r = runGame("--data-dir " + dir.path() + " --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::PngInfo png = engine::probePng(shot);
    ASSERT_TRUE(png.ok);
    // The menu's green START button, where the loading screen has none.
    engine::Color start = png.at(png.width / 2 - 20, png.height * 77 / 100);
    EXPECT_GT(start.g, start.r + 0.2f) << "START is on the picture";
    EXPECT_GT(start.g, start.b + 0.2f);
}

TEST(Program, ASecondRunOnTheSameDataFolderIsTurnedAway) {
    TempFolder dir;
    // The first run holds the folder's lock for as long as it runs.
    int fd = ::open(dir.file("tumbrix.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    auto r = runGame("--headless --seconds 5 --data-dir " + dir.path());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(has(r.output, "another tumbrix is already running on the data folder")) << r.output;
    EXPECT_FALSE(fs::exists(dir.file("prefs.sqlite")));
    ::close(fd);
    EXPECT_EQ(runGame("--headless --seconds 5 --data-dir " + dir.path()).exitCode, 0);
}

TEST(Program, ASettingsFileThatIsNotOneIsMovedAsideAndTheGameStartsOnDefaults) {
    TempFolder dir;
    const std::string junk(5000, 'z');
    std::ofstream(dir.file("prefs.sqlite")) << junk;
    auto r = runGame("--headless --seconds 5 --data-dir " + dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "the settings file could not be used and was moved to")) << r.output;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (has(e.path().filename().string(), "prefs.sqlite.damaged-")) {
            ++aside;
            std::ifstream in(e.path());
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, junk);
        }
    EXPECT_EQ(aside, 1);
    engine::Store store(dir.file("prefs.sqlite"));
    EXPECT_FALSE(store.inMemoryFallback());
    EXPECT_EQ(store.getInt("sessionStart"), 1);
}

TEST(Program, AFolderThatCannotBeUsedIsNamedAndTheRunStillEnds) {
    for (const std::string& where :
         {std::string("/proc/self/nope/tumbrix"), std::string("/dev/null")}) {
        SCOPED_TRACE(where);
        auto r = runGame("--headless --seconds 5 --data-dir " + where);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(has(r.output, "tumbrix: cannot create the data folder " + where)) << r.output;
        EXPECT_TRUE(has(r.output, "headless run ended")) << r.output;
    }
}

TEST(Program, FifosAndDevicesInPlaceOfItsFilesNeitherHangNorExhaustMemory) {
    TempFolder dir;
    for (const char* name : {"remote.json", "events.jsonl", "game.log"})
        ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0600), 0) << name;
    auto r = runGame("--headless --seconds 5 --remote-file /dev/zero --data-dir " + dir.path(), 60);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "/dev/zero: cannot be read: is not a regular file")) << r.output;
    EXPECT_TRUE(has(r.output, "headless run ended")) << r.output;
}

}  // namespace

namespace {

// What a replay must give back: every stored value, and the event log without its times.
struct Outcome {
    std::vector<std::string> settings;
    std::vector<std::string> events;
};

Outcome outcomeIn(const std::string& dir) {
    Outcome o;
    engine::Store store(dir + "/prefs.sqlite");
    // A fresh install's leaderboard secret is random by design, like the event times.
    for (const auto& r : store.rows())
        if (r.key != "leaderboardSecret")
            o.settings.push_back(r.key + "=" + r.kind + ":" + r.value);
    std::ifstream in(dir + "/events.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto at = line.find(",\"at\":\"");
        if (at != std::string::npos) line.erase(at, line.find('"', at + 7) + 1 - at);
        o.events.push_back(line);
    }
    return o;
}

// The leaderboard server answers with data (start data, ranks, saves) the run acts on; the
// replay runs with the server gone and still lands each answer on its frame.
TEST(Program, AnAutoplayAgainstTheServerReplaysWithTheServerGone) {
    TempFolder rec, play;
    const std::string tape = rec.file("run.tape");
    const auto db = std::filesystem::path(rec.path()) / "server.sqlite";
    testing_support::ServerProcess server;
    ASSERT_TRUE(server.start({"--db", db.string(), "--save-rate", "0"}));
    auto r = runGame("--headless --autoplay 2 --api " + server.api() + " --data-dir " + rec.path() +
                         " --record " + tape,
                     600);
    server.stop();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(tape);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(has(text, ",\"http\",")) << "answers on the tape";
    EXPECT_TRUE(has(text, ",200,false,")) << "a real answer from the server on the tape";

    auto p = runGame("--replay " + tape + " --data-dir " + play.path(), 600);
    ASSERT_EQ(p.exitCode, 0) << p.output;
    Outcome a = outcomeIn(rec.path()), b = outcomeIn(play.path());
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.events, b.events);
}

// The remote switches a monkey draws go on its tape, so a fault found with them replays.
TEST(Program, AMonkeyWithTheRemoteSwitchesReportsThemAndReplaysToTheSameRecord) {
    TempFolder rec, play;
    const std::string tape = rec.file("run.tape");
    auto r = runGame(
        "--monkey 6000 --seed 5 --monkey-remote --data-dir " + rec.path() + " --record " + tape,
        600);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "monkey: remote switches: recoverfuelcdwn=")) << r.output;
    EXPECT_TRUE(has(r.output, "screens never reached:")) << r.output;
    std::ifstream in(tape);
    std::string header;
    std::getline(in, header);
    for (const char* key : {"castlebooster", "newmenu", "internetprotect"})
        EXPECT_TRUE(has(header, std::string("[\"") + key + "\",")) << key << "\n" << header;
    EXPECT_TRUE(has(header, "\"consent\":\"")) << "the drawn ad consent\n" << header;

    auto p = runGame("--replay " + tape + " --data-dir " + play.path(), 600);
    ASSERT_EQ(p.exitCode, 0) << p.output;
    Outcome a = outcomeIn(rec.path()), b = outcomeIn(play.path());
    ASSERT_FALSE(b.events.empty());
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.events, b.events);
}

// With the switches on, a short run gets past forms a default one never answers: the consent
// question (a drawn privacy regime), and a typed nick that opens the scoreboard.
TEST(Program, AMonkeyWithTheSwitchesReachesTheConsentAndTheScoreboard) {
    TempFolder plain, server_data;
    const auto db = std::filesystem::path(server_data.path()) / "server.sqlite";
    testing_support::ServerProcess server;
    ASSERT_TRUE(server.start({"--db", db.string(), "--save-rate", "0"}));
    auto visited = [](const std::string& out) {
        auto at = out.find("screens visited:");
        return at == std::string::npos ? std::string()
                                       : out.substr(at, out.find('\n', at) - at) + " ";
    };
    auto reachedAll = [&](const std::string& out) {
        for (const char* screen : {"consent", "nickArea", "scoreboardArea"})
            if (!has(visited(out), std::string(" ") + screen + " ")) return false;
        return true;
    };
    // The nick's answer comes back in real time while the frames run as fast as they can, so
    // on a loaded machine the run can take another way past it: a fresh install tries again.
    testing_support::ProgramResult on;
    for (int attempt = 0; attempt < 3 && !reachedAll(on.output); ++attempt) {
        TempFolder switched;
        on = runGame("--monkey 12000 --seed 16 --monkey-remote --api " + server.api() +
                         " --data-dir " + switched.path(),
                     600);
        ASSERT_EQ(on.exitCode, 0) << on.output;
    }
    server.stop();
    auto off = runGame("--monkey 12000 --seed 16 --data-dir " + plain.path(), 600);
    ASSERT_EQ(off.exitCode, 0) << off.output;
    for (const char* screen : {"consent", "nickArea", "scoreboardArea"})
        EXPECT_TRUE(has(visited(on.output), std::string(" ") + screen + " ")) << screen << "\n"
                                                                              << on.output;
    EXPECT_FALSE(has(visited(off.output), " consent ")) << off.output;
    // A screen no code opens is not counted as one a run missed.
    for (const auto& [name, why] : tumbrix::Monkey::neverShown())
        EXPECT_FALSE(has(on.output, " " + name)) << name << "\n" << on.output;
    EXPECT_FALSE(has(on.output, "tutorialEnemyArea")) << "play field, not a screen";
}

// Answers from the leaderboard server and the probe come back at moments of real time; the tape
// holds them with their frame, so the replay meets them on the same frames.
TEST(Program, AMonkeyRunPressesThroughTheScreensAndReplaysToTheSameRecord) {
    TempFolder rec, play;
    const std::string tape = rec.file("run.tape");
    auto r =
        runGame("--monkey 12000 --seed 11 --data-dir " + rec.path() + " --record " + tape, 600);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "monkey: nothing caught")) << r.output;
    for (const char* screen : {"startMenu", "gameui", "upgradeArea"})
        EXPECT_TRUE(has(r.output, std::string(" ") + screen)) << screen << "\n" << r.output;

    auto p = runGame("--replay " + tape + " --data-dir " + play.path(), 600);
    ASSERT_EQ(p.exitCode, 0) << p.output;
    EXPECT_TRUE(has(p.output, "replay of " + tape)) << p.output;
    Outcome a = outcomeIn(rec.path()), b = outcomeIn(play.path());
    EXPECT_GT(a.settings.size(), 5u);
    ASSERT_FALSE(b.events.empty());
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.events, b.events);
}

TEST(Program, ATapeCutShortByACrashStillReplaysAndABadOneIsRefused) {
    TempFolder dir, play;
    const std::string tape = dir.file("cut.tape");
    ASSERT_EQ(
        runGame("--monkey 3000 --seed 4 --data-dir " + dir.path() + " --record " + tape).exitCode,
        0);
    // Drop the closing line and half of the last event, as a kill would.
    std::ifstream in(tape);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.erase(text.rfind("{\"end\""));
    text.erase(text.size() - 6);
    std::ofstream(tape, std::ios::trunc) << text;
    auto p = runGame("--replay " + tape + " --data-dir " + play.path());
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_TRUE(has(p.output, "replay of")) << p.output;

    std::ofstream(dir.file("junk.tape")) << "not a tape\n";
    auto bad = runGame("--replay " + dir.file("junk.tape") + " --data-dir " + play.path());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(has(bad.output, "is not a tape")) << bad.output;
}

}  // namespace

namespace {

// While it lives, no file this process (or a program it starts) writes may grow: a full disk,
// with EFBIG in place of ENOSPC and the signal that would end the program ignored.
class FullDisk {
  public:
    FullDisk() {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit full = limit_;
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, old_);
    }

  private:
    rlimit limit_{};
    void (*old_)(int) = nullptr;
};

TEST(Program, AFullDiskAtStartKeepsTheRecordAndSaysItCannotSave) {
    TempFolder dir;
    {
        engine::Store store(dir.file("prefs.sqlite"));
        store.setInt("savedLevel", 6);
        store.setInt("gold", 1234);
        store.setInt("sessionStart", 3);
    }
    testing_support::ProgramResult r;
    {
        FullDisk full;
        r = runGame("--headless --autoplay 1 --seed 3 --data-dir " + dir.path());
    }
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Said on stderr although an autoplay keeps its log off it.
    EXPECT_TRUE(has(r.output, "tumbrix: cannot save the settings in " + dir.file("prefs.sqlite")))
        << r.output;
    EXPECT_TRUE(has(r.output, "level 6 ")) << "played on from the record\n" << r.output;
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(has(e.path().filename().string(), "damaged")) << e.path();
    engine::Store after(dir.file("prefs.sqlite"));
    EXPECT_EQ(after.getInt("savedLevel"), 6);
    EXPECT_EQ(after.getInt("gold"), 1234);
}

}  // namespace
