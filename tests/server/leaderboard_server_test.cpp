// The leaderboard server binary, run for real against each store: ranking, input checks, the
// install secret and the save limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "input_check.h"
#include "leaderboard_server.h"
#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

using nlohmann::json;
using testing_support::RedisProcess;
using testing_support::ServerProcess;

enum class StoreKind { Sqlite, Redis };

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Redis";
}

class LeaderboardServerTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    RedisProcess redis;
    ServerProcess server;
    std::filesystem::path dir;
    std::unique_ptr<httplib::Client> client;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tumbrix-lb-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        launch({"--save-rate", "0"});
    }
    void TearDown() override {
        client.reset();
        server.stop();
        std::filesystem::remove_all(dir);
    }

    void launch(std::vector<std::string> extra) {
        client.reset();
        server.stop();
        std::vector<std::string> args = extra;
        if (GetParam() == StoreKind::Redis) {
            if (!redis.child.running() && !redis.start()) {
                if (testing_support::redisServerPath().empty())
                    SKIP_OR_FAIL_WITHOUT("redis-server");
                FAIL() << "redis-server did not start";
            }
            args.push_back("--redis");
            args.push_back("127.0.0.1:" + std::to_string(redis.port));
        } else {
            args.push_back("--db");
            args.push_back((dir / "board.sqlite").string());
        }
        ASSERT_TRUE(server.start(args)) << "tumbrix-server did not start";
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port);
        client->set_keep_alive(true);
    }

    httplib::Result save(const std::string& uid, const std::string& nick, long long score,
                         int level = 1, const std::string& secret = "") {
        json body = {{"rank", 0},       {"id", 0},         {"uid", uid},         {"nick", nick},
                     {"appver", "3.5"}, {"diamond", "0"},  {"score", score},     {"lastScore", 0},
                     {"httpStatus", 0}, {"resultCode", 0}, {"savedLevel", level}};
        return raw(body.dump(), secret);
    }
    httplib::Result raw(const std::string& body, const std::string& secret = "") {
        httplib::Headers h;
        if (!secret.empty()) h.emplace("X-Tumbrix-Secret", secret);
        return client->Post("/api/basic/tx/save", h, body, "application/json");
    }
    json rank(const std::string& uid) {
        auto r = client->Get(("/api/basic/tx/start/get/" + uid).c_str());
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        return json::parse(r->body);
    }
    static std::vector<std::string> uids(const json& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e["uid"]);
        return out;
    }
};

TEST_P(LeaderboardServerTest, StartDataCarriesTheServerClockInMinutes) {
    auto r = client->Get("/api/basic/tx/starter/data/");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const std::string t = json::parse(r->body)["systemTime"];
    ASSERT_EQ(t.size(), 16u) << t;
    EXPECT_EQ(t[2], '.');
    EXPECT_EQ(t[5], '.');
    EXPECT_EQ(t[10], ' ');
    EXPECT_EQ(t[13], ':');
}

TEST_P(LeaderboardServerTest, RankCountsHigherScoresAndTiesGoToWhoGotThereFirst) {
    ASSERT_EQ(save("1", "first", 500)->status, 200);
    ASSERT_EQ(save("2", "second", 700)->status, 200);
    ASSERT_EQ(save("3", "third", 500)->status, 200);
    ASSERT_EQ(save("4", "fourth", 100)->status, 200);
    EXPECT_EQ(rank("2")["rank"], 1);
    EXPECT_EQ(rank("1")["rank"], 2) << "reached 500 before uid 3";
    EXPECT_EQ(rank("3")["rank"], 3);
    EXPECT_EQ(rank("4")["rank"], 4);
    EXPECT_EQ(rank("999")["rank"], 0) << "an unknown player has no rank";

    // A lower score keeps the best, but the nick and level follow the latest save.
    auto r = save("2", "renamed", 10, 9);
    ASSERT_EQ(r->status, 200);
    json b = json::parse(r->body);
    EXPECT_EQ(b["rank"], 1);
    EXPECT_EQ(b["top10"][0]["score"], 700);
    EXPECT_EQ(b["top10"][0]["nick"], "renamed");
    EXPECT_EQ(b["top10"][0]["savedLevel"], 9);

    // Reaching 700 later ranks behind whoever held it first; passing moves ahead.
    save("4", "fourth", 700);
    EXPECT_EQ(rank("4")["rank"], 2);
    save("3", "third", 701);
    EXPECT_EQ(rank("3")["rank"], 1);
    EXPECT_EQ(rank("2")["rank"], 2);
}

TEST_P(LeaderboardServerTest, TopTenAndFiveNeighboursOnEachSide) {
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(save(std::to_string(i), "p" + std::to_string(i), 1000 - i)->status, 200);
    json b = rank("20");
    EXPECT_EQ(b["rank"], 20);
    ASSERT_EQ(b["top10"].size(), 10u);
    EXPECT_EQ(uids(b["top10"]).front(), "1");
    EXPECT_EQ(uids(b["top10"]).back(), "10");
    EXPECT_EQ(b["top10"][3]["rank"], 4);
    ASSERT_EQ(b["rest"].size(), 11u);
    EXPECT_EQ(b["rest"][0]["rank"], 15);
    EXPECT_EQ(b["rest"][5]["uid"], "20");
    EXPECT_EQ(b["rest"][10]["rank"], 25);
    // Every field of the client's record is there, in its order.
    std::vector<std::string> keys;
    for (auto& [k, v] : b["rest"][0].items()) keys.push_back(k);
    EXPECT_EQ(keys.size(), 11u);

    json edge = rank("2");
    ASSERT_EQ(edge["rest"].size(), 7u) << "one above, the player, five below";
    EXPECT_EQ(edge["rest"][0]["uid"], "1");
    json last = rank("30");
    ASSERT_EQ(last["rest"].size(), 6u);
    EXPECT_EQ(last["rest"].back()["uid"], "30");
}

struct BadSave {
    const char* what;
    std::string body;
};

TEST_P(LeaderboardServerTest, BadInputGets400AndChangesNothing) {
    ASSERT_EQ(save("7", "keep", 50)->status, 200);
    const std::string longNick(25, 'n');
    const std::vector<BadSave> cases = {
        {"body over 4 KiB",
         R"({"uid":"7","nick":"x","score":1,"pad":")" + std::string(4100, 'a') + R"("})"},
        {"not JSON", "{\"uid\":\"7\","},
        {"not an object", "[1,2]"},
        {"uid with a letter", R"({"uid":"7a","nick":"x","score":99})"},
        {"uid of 21 digits", R"({"uid":"123456789012345678901","nick":"x","score":99})"},
        {"uid a number", R"({"uid":7,"nick":"x","score":99})"},
        {"empty uid", R"({"uid":"","nick":"x","score":99})"},
        {"lone minus", R"({"uid":"-","nick":"x","score":99})"},
        {"nick of 25 characters", R"({"uid":"7","nick":")" + longNick + R"(","score":99})"},
        {"nick not UTF-8", "{\"uid\":\"7\",\"nick\":\"a\xff\",\"score\":99}"},
        {"nick with a newline", R"({"uid":"7","nick":"a\nb","score":99})"},
        {"nick with a C1 control", R"({"uid":"7","nick":"a\u0085b","score":99})"},
        {"score below 0", R"({"uid":"7","nick":"x","score":-1})"},
        {"score above 2^31-1", R"({"uid":"7","nick":"x","score":2147483648})"},
        {"score a fraction", R"({"uid":"7","nick":"x","score":99.5})"},
        {"score a text", R"({"uid":"7","nick":"x","score":"99"})"},
        {"no score", R"({"uid":"7","nick":"x"})"},
    };
    for (const auto& c : cases) {
        auto r = raw(c.body);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, 400) << c.what;
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("error")) << c.what;
    }
    // Far too large to read: refused unread, and the connection is not reused.
    auto huge = raw(std::string(100 * 1024, ' '));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 400);
    json b = rank("7");
    EXPECT_EQ(b["top10"].size(), 1u);
    EXPECT_EQ(b["top10"][0]["nick"], "keep");
    EXPECT_EQ(b["top10"][0]["score"], 50);
    EXPECT_EQ(client->Get("/api/basic/tx/start/get/7%27%20OR%201=1")->status, 400);

    // The edges that are fine.
    EXPECT_EQ(save("-12345678901234567890", "李雷韩梅梅小明王芳陈东李四张三", 2147483647)->status,
              200);
    EXPECT_EQ(save("8", std::string(24, 'n'), 0)->status, 200);
    EXPECT_EQ(rank("-12345678901234567890")["rank"], 1);
}

TEST_P(LeaderboardServerTest, FirstSecretOfAUidIsTheOnlyOneTaken) {
    EXPECT_EQ(save("5", "old", 10)->status, 200) << "no secret: a client without one works";
    EXPECT_EQ(save("5", "old", 11, 1, "install-a")->status, 200) << "first secret is taken";
    EXPECT_EQ(save("5", "thief", 9999, 1, "install-b")->status, 403);
    EXPECT_EQ(save("5", "thief", 9999)->status, 403) << "no secret once the uid has one";
    EXPECT_EQ(save("5", "mine", 12, 1, "install-a")->status, 200);
    json b = rank("5");
    EXPECT_EQ(b["top10"][0]["score"], 12);
    EXPECT_EQ(b["top10"][0]["nick"], "mine");
}

TEST_P(LeaderboardServerTest, TooManySavesFromOneAddressAreSlowedDown) {
    launch({"--save-rate", "3"});
    std::vector<int> statuses;
    for (int i = 0; i < 10; ++i) statuses.push_back(save("6", "fast", i)->status);
    int limited = 0;
    for (int s : statuses) limited += s == 429;
    EXPECT_GE(limited, 4) << "at most three a second (the burst may straddle two seconds)";
    EXPECT_EQ(statuses[0], 200);
    auto r = client->Get("/api/basic/tx/start/get/6");
    EXPECT_EQ(r->status, 200) << "reads are not limited";
}

TEST_P(LeaderboardServerTest, BoardOutlivesARestart) {
    save("1", "a", 30);
    save("2", "b", 40);
    launch({"--save-rate", "0"});
    EXPECT_EQ(rank("1")["rank"], 2);
    EXPECT_EQ(rank("2")["rank"], 1);
    save("3", "c", 30);
    EXPECT_EQ(rank("3")["rank"], 3) << "the order of reaching survives too";
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServerTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Redis), storeName);

TEST(LeaderboardInputCheck, NicknamesByCharacterNotByte) {
    using tumbrix::server::validNick;
    EXPECT_TRUE(validNick(""));
    EXPECT_TRUE(validNick("  Ann  "));
    EXPECT_TRUE(validNick(std::string(24, 'a')));
    EXPECT_FALSE(validNick(std::string(25, 'a')));
    std::string han;
    for (int i = 0; i < 24; ++i) han += "李";
    EXPECT_TRUE(validNick(han)) << "72 bytes, 24 characters";
    EXPECT_FALSE(validNick(han + "李"));
    EXPECT_FALSE(validNick("\xc0\xaf")) << "overlong";
    EXPECT_FALSE(validNick("\xed\xa0\x80")) << "surrogate";
    EXPECT_FALSE(validNick("\xe6\x9d")) << "cut short";
    EXPECT_FALSE(validNick("a\x7f"));
    EXPECT_TRUE(validNick("😀 emoji"));
}

TEST(LeaderboardAnswer, WrittenExactlyAsTheJsonLibraryWouldWriteIt) {
    using tumbrix::server::BoardEntry;
    // The records as the client decodes them, built the plain way.
    auto reference = [](const tumbrix::server::Board& b) {
        auto list = [](const std::vector<BoardEntry>& entries) {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const auto& e : entries)
                out.push_back({{"rank", e.rank},
                               {"id", 0},
                               {"uid", e.uid},
                               {"nick", e.nick},
                               {"appver", ""},
                               {"diamond", ""},
                               {"score", e.score},
                               {"lastScore", 0},
                               {"httpStatus", 0},
                               {"resultCode", 0},
                               {"savedLevel", e.savedLevel}});
            return out;
        };
        nlohmann::ordered_json j{{"top10", list(b.top10)},
                                 {"rest", list(b.rest)},
                                 {"rank", b.rank},
                                 {"httpStatus", 200},
                                 {"resultCode", 0}};
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const std::vector<std::string> nicks = {
        "",          "Ann",          "say \"hi\"", "back\\slash", "李小龍",      "😀 emoji",
        "tab\there", "\x01\x1f\b\f", "a\x7f",      "\xc2\x80",    "\xff broken", "cut \xe6\x9d",
        "\xc0\xaf",  "\xed\xa0\x80"};
    tumbrix::server::Board board;
    board.rank = 12;
    for (size_t i = 0; i < nicks.size(); ++i) {
        BoardEntry e{int(i) + 1, i % 2 ? "-9223372036854775808" : std::to_string(i), nicks[i],
                     i % 3 ? 2147483647 : 0, int(i) - 3};
        (i < 10 ? board.top10 : board.rest).push_back(e);
    }
    EXPECT_EQ(tumbrix::server::LeaderboardServer::answer(board), reference(board));
    EXPECT_EQ(tumbrix::server::LeaderboardServer::answer({}), reference({}));
}

}  // namespace
