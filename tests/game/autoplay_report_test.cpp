#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
    report.readEvents(path, 1);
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

// A run kept in its data folder comes back whole, its videos and interstitials counted to the
// level under way from its own part of the event file; set beside another run, the page names
// both and closes on what their gold and ads were.
TEST(AutoplayReport, AKeptRunComesBackAndIsShownBesideAnother) {
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kept_autoplay";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream f(folder / "events.jsonl");
        f << R"({"sdk":"analytics","name":"rwd_completed","params":{}})"
          << "\n";  // an earlier run's
        f << R"({"sdk":"social","name":"Level Started","params":{"level":"1"}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"rwd_completed","params":{}})"
          << "\n";
        f << R"({"sdk":"social","name":"Level Started","params":{"level":"2"}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"interstitial_shown","params":{}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"rwd_completed","params":{}})"
          << "\n";
        f << R"({"sdk":"analytics","name":"rwd_completed","params":{}})"
          << "\n";
    }
    AutoplayReport run;
    run.seed = "4";
    run.videos = true;
    run.tries = {attempt(1, "cleared", 1, 10, 400), attempt(2, "cleared", 1, 9, 0)};
    run.tries[1].flags = 1;
    run.tries[1].timeBonus = 610;
    run.gold = {{1, "wheel", 400}, {2, "level end", 100}, {2, "armor", -500}, {2, "wheel", 100}};
    ASSERT_TRUE(run.keep(folder.string(), 1));

    AutoplayReport back;
    std::string why;
    ASSERT_TRUE(back.load(folder.string(), why)) << why;
    ASSERT_EQ(back.tries.size(), 2u);
    EXPECT_EQ(back.tries[1].timeBonus, 610);
    EXPECT_EQ(back.seed, "4");
    EXPECT_EQ(back.videosAt, (std::map<int, int>{{1, 1}, {2, 2}}));
    EXPECT_EQ(back.interstitialsAt, (std::map<int, int>{{2, 1}}));
    auto byLevel = back.goldByLevel();
    EXPECT_EQ(byLevel[2]["wheel"], 100);
    EXPECT_EQ(byLevel[2]["armor"], -500);
    EXPECT_EQ(back.firstLevelWith(&LevelResult::flags), 2);
    EXPECT_EQ(back.firstLevelWith(&LevelResult::skins), 0);

    AutoplayReport noVideos;
    noVideos.seed = "4";
    noVideos.videos = false;
    noVideos.tries = {attempt(1, "cleared", 1, 10, 100), attempt(2, "cleared", 1, 9, 200)};
    noVideos.gold = {{1, "level end", 100}, {2, "level end", 100}};
    back.others.push_back(noVideos);
    std::string html = back.html();
    EXPECT_NE(html.find("watches videos (seed 4)"), std::string::npos);
    EXPECT_NE(html.find("watches no videos (seed 4)"), std::string::npos);
    EXPECT_NE(html.find("600 gold earned, 83% of it through videos"), std::string::npos) << html;
    EXPECT_NE(html.find("3 rewarded videos and 1 interstitials"), std::string::npos);
    EXPECT_NE(html.find("earned 600 gold against 200"), std::string::npos);

    EXPECT_FALSE(AutoplayReport().load((folder / "none").string(), why));
    std::filesystem::remove_all(folder);
}

TEST(AutoplayReport, EscapesNamesIntoThePage) {
    AutoplayReport report;
    report.tries = {attempt(3, "died", 1, 4, 0, "b_<x>&"), attempt(3, "cleared", 2, 4, 0)};
    std::string html = report.html();
    EXPECT_EQ(html.find("<x>"), std::string::npos);
    EXPECT_NE(html.find("bullet of &lt;x&gt;&amp;"), std::string::npos);
}

}  // namespace
