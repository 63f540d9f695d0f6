// The stored record survives a kill at any moment: an autoplay is killed at random moments
// over and over on one data folder, and after each kill the settings file is sound, the game
// starts again, no value has gone back and the event log holds no torn line.
// TUMBRIX_KILLS sets how many kills (the suite's default is a quick 40).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "platform/store/store.h"
#include "support/program_run.h"
#include "support/required_tool.h"

namespace {

using testing_support::runGame;
using testing_support::TempFolder;

// Starts an autoplay; its output goes to `out` (a pipe's end) or nowhere.
pid_t startAutoplay(const std::string& dir, int seed, int out = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        dup2(out >= 0 ? out : null, 1);
        dup2(null, 2);
        std::string s = std::to_string(seed);
        execl(TUMBRIX_BINARY, TUMBRIX_BINARY, "--headless", "--autoplay", "100", "--seed",
              s.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string integrity(const std::string& file) {
    FILE* p = popen(("sqlite3 '" + file + "' 'PRAGMA integrity_check' 2>&1").c_str(), "r");
    if (!p) return "no sqlite3 shell";
    char buf[512];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// How long this machine takes to play the first level: kills are spread over a few of those,
// so they land in play and at level ends whatever the build's speed.
std::chrono::milliseconds firstLevelTime(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return std::chrono::milliseconds(700);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = startAutoplay(dir, 0, fds[1]);
    close(fds[1]);
    // A game that hangs before its first level end still lets the test go on after a minute.
    const auto deadline = start + std::chrono::seconds(60);
    std::string pending;
    bool levelEnded = false;
    while (!levelEnded && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, size_t(n));
        levelEnded = pending.find("level ") != std::string::npos;
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    return took;
}

struct Record {
    int level = 0, gold = 0, hiscore = 0;
};

TEST(KillTest, RandomKillsNeverDamageOrRollBackTheRecord) {
    if (std::system("sqlite3 -version >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_WITHOUT("the sqlite3 shell");
    const char* env = std::getenv("TUMBRIX_KILLS");
    const int kills = env ? std::atoi(env) : 40;
    TempFolder dir;
    const int spread =
        static_cast<int>(std::max<long long>(700, 3 * firstLevelTime(dir.path()).count()));
    const std::string prefs = dir.file("prefs.sqlite");
    std::mt19937 rng(1234);
    Record last;
    int torn = 0, rolledBack = 0, damaged = 0, restartFailures = 0;
    for (int i = 0; i < kills; ++i) {
        pid_t pid = startAutoplay(dir.path(), i);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, spread)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        if (std::string r = integrity(prefs); r != "ok\n" && !r.empty()) {
            ADD_FAILURE() << "kill " << i << ": " << r;
            ++damaged;
        }
        Record now;
        {
            engine::Store store(prefs);
            now = {store.getInt("savedLevel", 0), store.getInt("gold"), store.getInt("hiscore")};
        }
        // The autopilot spends gold on upgrades and boosters, so gold may fall; it is never
        // negative. Level and high score are written at every level end and only grow.
        if (now.level < last.level || now.gold < 0 || now.hiscore < last.hiscore) {
            ADD_FAILURE() << "kill " << i << ": level " << last.level << "->" << now.level
                          << " gold " << last.gold << "->" << now.gold << " hiscore "
                          << last.hiscore << "->" << now.hiscore;
            ++rolledBack;
        }
        last = now;

        std::ifstream events(dir.file("events.jsonl"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(events)), {});
        if (!text.empty() && text.back() != '\n') ++torn;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            if (nlohmann::json::parse(text.substr(at, end - at), nullptr, false).is_discarded())
                ++torn;
            at = end + 1;
        }
        if (i % 10 == 9) {
            auto again = runGame("--headless --seconds 2 --data-dir " + dir.path());
            if (again.exitCode != 0) {
                ++restartFailures;
                ADD_FAILURE() << "kill " << i << ": the restart ended with " << again.exitCode
                              << ":\n"
                              << again.output.substr(
                                     again.output.size() > 2000 ? again.output.size() - 2000 : 0);
            }
        }
    }
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(rolledBack, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(restartFailures, 0);
    // The kills landed on a game in progress, not only on start-ups.
    EXPECT_GT(last.level, 1);
    std::printf("%d kills: level %d, gold %d, high score %d\n", kills, last.level, last.gold,
                last.hiscore);
}

}  // namespace
