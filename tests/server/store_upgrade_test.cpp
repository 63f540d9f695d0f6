// Boards written by the previous release, opened by this one: the SQLite file without score
// counts, and Redis members that still hold the uid.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <hiredis/hiredis.h>
#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

using nlohmann::json;
using testing_support::RedisProcess;
using testing_support::ServerProcess;

int save(httplib::Client& c, const std::string& uid, const std::string& nick, int score,
         const std::string& secret) {
    const json body = {{"rank", 0},       {"id", 0},         {"uid", uid},     {"nick", nick},
                       {"appver", "3.5"}, {"diamond", "0"},  {"score", score}, {"lastScore", 0},
                       {"httpStatus", 0}, {"resultCode", 0}, {"savedLevel", 3}};
    httplib::Headers h;
    if (!secret.empty()) h.emplace("X-Tumbrix-Secret", secret);
    auto r = c.Post("/api/basic/tx/save", h, body.dump(), "application/json");
    return r ? r->status : 0;
}

json rank(httplib::Client& c, const std::string& uid) {
    auto r = c.Get("/api/basic/tx/start/get/" + uid);
    return r && r->status == 200 ? json::parse(r->body) : json{};
}

class StoreUpgradeTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tumbrix-upgrade-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(StoreUpgradeTest, AnOlderSqliteFileKeepsItsRanks) {
    const auto file = dir / "old.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The previous release's schema; "10" was saved before secrets existed.
        const char* sql =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE players(uid TEXT PRIMARY KEY, nick TEXT NOT NULL, score INTEGER NOT NULL,"
            " level INTEGER NOT NULL, reached INTEGER NOT NULL, secret_hash TEXT NOT NULL DEFAULT "
            "'');"
            "CREATE INDEX players_by_rank ON players(score DESC, reached ASC);"
            "INSERT INTO players VALUES('10', 'old', 500, 2, 1, '');"
            "INSERT INTO players VALUES('11', 'first', 700, 2, 2, 'h11');"
            "INSERT INTO players VALUES('12', 'tied', 700, 2, 3, 'h12');"
            "INSERT INTO players VALUES('13', 'low', 90000, 2, 4, 'h13');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ServerProcess server;
    ASSERT_TRUE(server.start({"--db", file.string()}));
    httplib::Client c("127.0.0.1", server.port);
    EXPECT_EQ(rank(c, "13")["rank"], 1);
    EXPECT_EQ(rank(c, "11")["rank"], 2);
    EXPECT_EQ(rank(c, "12")["rank"], 3) << "ties keep who reached the score first";
    EXPECT_EQ(rank(c, "10")["rank"], 0) << "a row without a secret is not found from its uid";

    EXPECT_EQ(save(c, "10", "thief", 1, "x"), 403);
    ASSERT_EQ(save(c, "10", "old", 800, "install-10"), 200) << "its own nick claims it";
    EXPECT_EQ(rank(c, "10")["rank"], 2);
    ASSERT_EQ(save(c, "14", "new", 700, "install-14"), 200);
    EXPECT_EQ(rank(c, "14")["rank"], 5) << "reached 700 after the older rows";
}

TEST_F(StoreUpgradeTest, OlderRedisMembersShowTheirNickButNotTheirUid) {
    RedisProcess redis;
    if (testing_support::redisServerPath().empty()) SKIP_OR_FAIL_WITHOUT("redis-server");
    ASSERT_TRUE(redis.start()) << "redis-server did not start";
    {
        redisContext* r = redisConnect("127.0.0.1", redis.port);
        ASSERT_TRUE(r && !r->err);
        // The previous release's member: reach, uid, level, nick.
        const std::string member = "999999999999998\n77\n4\nveteran";
        freeReplyObject(redisCommand(r, "ZADD tx:board 300 %b", member.data(), member.size()));
        freeReplyObject(redisCommand(r, "HSET tx:p:77 score 300 member %b secret h77 reach %s",
                                     member.data(), member.size(), "999999999999998"));
        freeReplyObject(redisCommand(r, "SET tx:seq 1"));
        redisFree(r);
    }
    ServerProcess server;
    ASSERT_TRUE(server.start({"--redis", "127.0.0.1:" + std::to_string(redis.port)}));
    httplib::Client c("127.0.0.1", server.port);
    ASSERT_EQ(save(c, "5", "fresh", 100, "install-5"), 200);
    json b = rank(c, "5");
    ASSERT_EQ(b["top10"].size(), 2u);
    EXPECT_EQ(b["top10"][0]["nick"], "veteran");
    EXPECT_EQ(b["top10"][0]["savedLevel"], 4);
    EXPECT_EQ(b["top10"][0]["uid"], "") << "the old member's uid stays hidden";
    EXPECT_EQ(b["rank"], 2);
}

}  // namespace
