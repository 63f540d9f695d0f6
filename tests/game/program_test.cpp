// The game binary facing a hostile machine: a busy data folder, damaged or odd files in it,
// a folder it cannot use, names that never show. It must say what is wrong and never hang or
// crash.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store.h"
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
