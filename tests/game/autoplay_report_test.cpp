#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "app/autoplay_report.h"

using tumbrix::AutoplayReport;
using tumbrix::LevelResult;

namespace {

LevelResult attempt(int level, const char* result, int n, double seconds, int gold,
                    const char* cause = "") {
    LevelResult r;
    r.level = level;
    r.result = result;
    r.attempt = n;
    r.gameSeconds = seconds;
    r.score = level * 10;
    r.gold = gold;
    r.cause = cause;
    return r;
}

// Two levels, the second after two deaths and a timeout: the level rows sum their tries, and
// each death takes its cause from the next "fail_" event of its level in this run (the older
// lines before the run are skipped, and so is a hit after level 1 had ended); a death with no
// event left falls back to what the autopilot saw.
TEST(AutoplayReport, SumsTriesPerLevelAndNamesCausesFromTheFailEvents) {
    std::string path = ::testing::TempDir() + "autoplay_report_events.jsonl";
    {
        std::ofstream f(path);
        f << R"({"sdk":"analytics","name":"fail_1_b_old","params":{}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"fail_1_b_late","params":{}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"level_2","params":{}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"fail_2_b_twogunner","params":{}})"
          << "\n";
    }
    AutoplayReport report;
    report.tries = {attempt(1, "cleared", 1, 10, 100), attempt(2, "died", 1, 5, 100, "triangleR"),
                    attempt(2, "died", 2, 6, 100, "mantis"), attempt(2, "timeout", 3, 240, 100),
                    attempt(2, "cleared", 4, 9, 200)};
    report.readFailEvents(path, 1);
    ASSERT_EQ(report.failEvents.size(), 2u);
    EXPECT_EQ(report.failEvents[1].first, 2);
    EXPECT_EQ(report.failEvents[1].second, "b_twogunner");

    auto levels = report.levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].level, 2);
    EXPECT_EQ(levels[1].attempts, 4);
    EXPECT_DOUBLE_EQ(levels[1].seconds, 260);
    EXPECT_EQ(levels[1].gold, 200);
    EXPECT_TRUE(levels[1].cleared);

    auto causes = report.causes();
    ASSERT_EQ(causes.size(), 3u);
    std::map<std::string, int> byName(causes.begin(), causes.end());
    EXPECT_EQ(byName["bullet of twogunner"], 1);  // the event, not "wall spikes"
    EXPECT_EQ(byName.count("bullet of late"), 0u);
    EXPECT_EQ(byName["mantis (its spikes)"], 1);
    EXPECT_EQ(byName["time ran out"], 1);

    std::string html = report.html();
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("bullet of twogunner"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    std::remove(path.c_str());
}

TEST(AutoplayReport, EscapesNamesIntoThePage) {
    AutoplayReport report;
    report.tries = {attempt(3, "died", 1, 4, 0, "b_<x>&"), attempt(3, "cleared", 2, 4, 0)};
    std::string html = report.html();
    EXPECT_EQ(html.find("<x>"), std::string::npos);
    EXPECT_NE(html.find("bullet of &lt;x&gt;&amp;"), std::string::npos);
}

}  // namespace
