// Boards written by earlier releases, opened by this one: the SQLite file without score
// counts and the one with a count of every single score, and Redis members that still hold the
// uid.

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

// The players table and its order as earlier releases made them (`tail` ends the table).
std::string olderPlayers(const char* tail) {
    return std::string(
               "PRAGMA journal_mode=WAL;"
               "CREATE TABLE players(uid TEXT PRIMARY KEY, nick TEXT NOT NULL,"
               " score INTEGER NOT NULL, level INTEGER NOT NULL, reached INTEGER NOT NULL,"
               " secret_hash TEXT NOT NULL DEFAULT '')") +
           tail + ";CREATE INDEX players_by_rank ON players(score DESC, reached ASC);";
}

bool writeFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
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
    // An older release's file; "10" was saved before secrets existed.
    ASSERT_TRUE(writeFile(
        file, olderPlayers("") + "INSERT INTO players VALUES('10', 'old', 500, 2, 1, '');"
                                 "INSERT INTO players VALUES('11', 'first', 700, 2, 2, 'h11');"
                                 "INSERT INTO players VALUES('12', 'tied', 700, 2, 3, 'h12');"
                                 "INSERT INTO players VALUES('13', 'low', 90000, 2, 4, 'h13');"));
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

TEST_F(StoreUpgradeTest, AFileThatCountedEverySingleScoreKeepsItsRanks) {
    const auto file = dir / "counted.sqlite";
    // The previous release's file with its counts at four widths, the finest of one score
    // each: 300 twice (a tie), 1000 and 70000.
    ASSERT_TRUE(writeFile(
        file, olderPlayers(" WITHOUT ROWID") +
                  "CREATE TABLE score_counts(width INTEGER NOT NULL, block INTEGER NOT NULL,"
                  " players INTEGER NOT NULL, PRIMARY KEY(width, block)) WITHOUT ROWID;"
                  "CREATE TABLE meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                  "INSERT INTO players VALUES('20', 'a', 300, 1, 1, 'h20');"
                  "INSERT INTO players VALUES('21', 'b', 300, 1, 2, 'h21');"
                  "INSERT INTO players VALUES('22', 'c', 1000, 1, 3, 'h22');"
                  "INSERT INTO players VALUES('23', 'd', 70000, 1, 4, 'h23');"
                  "INSERT INTO score_counts VALUES(24, 0, 4), (16, 0, 3), (16, 1, 1),"
                  " (8, 1, 2), (8, 3, 1), (8, 273, 1), (0, 300, 2), (0, 1000, 1), (0, 70000, 1);"
                  "INSERT INTO meta VALUES('reached', 4), ('counted', 1);"));
    ServerProcess server;
    ASSERT_TRUE(server.start({"--db", file.string()}));
    httplib::Client c("127.0.0.1", server.port);
    EXPECT_EQ(rank(c, "23")["rank"], 1);
    EXPECT_EQ(rank(c, "22")["rank"], 2);
    EXPECT_EQ(rank(c, "20")["rank"], 3);
    EXPECT_EQ(rank(c, "21")["rank"], 4);

    // Scores inside one block of 256 and across blocks move the ranks as they should.
    ASSERT_EQ(save(c, "24", "e", 301, "install-24"), 200);
    EXPECT_EQ(rank(c, "24")["rank"], 3) << "above the tie at 300, inside its block";
    EXPECT_EQ(rank(c, "21")["rank"], 5);
    server.stop();

    // An older release finds no "counted" mark and counts the file afresh, so it cannot be
    // misled by counts this one no longer keeps.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT COUNT(*) FROM meta WHERE name = 'counted'),"
                                 " (SELECT COUNT(*) FROM score_counts WHERE width = 0)",
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 0);
    EXPECT_EQ(sqlite3_column_int(q, 1), 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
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
