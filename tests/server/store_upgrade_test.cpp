// Boards written by earlier releases, opened by this one: the SQLite file without score
// counts and the one with a count of every single score, and Redis members that do not carry
// their score (the oldest also hold the uid).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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

// One command on a test Redis; the reply's text (an integer as digits), or "" for nil.
std::string redisText(int port, const std::vector<std::string>& args) {
    redisContext* r = redisConnect("127.0.0.1", port);
    if (!r || r->err) {
        if (r) redisFree(r);
        return "";
    }
    std::vector<const char*> ptrs;
    std::vector<size_t> lens;
    for (const std::string& a : args) {
        ptrs.push_back(a.data());
        lens.push_back(a.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(r, int(args.size()), ptrs.data(), lens.data()));
    std::string out;
    if (reply && reply->type == REDIS_REPLY_INTEGER) out = std::to_string(reply->integer);
    if (reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS))
        out.assign(reply->str, reply->len);
    if (reply && reply->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i < reply->elements; ++i)
            out += std::string(reply->element[i]->str, reply->element[i]->len) + "|";
    }
    if (reply) freeReplyObject(reply);
    redisFree(r);
    return out;
}

// Waits until the server has walked the board's older members.
bool walked(int port) {
    for (int i = 0; i < 100; ++i) {
        if (redisText(port, {"GET", "tx:members"}) == "scored") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A player as an earlier release wrote it: its member in the board and its hash.
void olderPlayer(int port, const std::string& uid, int score, const std::string& member,
                 const std::string& secret) {
    redisText(port, {"ZADD", "tx:board", std::to_string(score), member});
    redisText(port, {"HSET", "tx:p:" + uid, "member", member, "secret", secret});
}

class RedisUpgradeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing_support::redisServerPath().empty()) SKIP_OR_FAIL_WITHOUT("redis-server");
        ASSERT_TRUE(redis.start()) << "redis-server did not start";
        redisText(redis.port, {"SET", "tx:seq", "3"});
    }
    void startServer() {
        ASSERT_TRUE(server.start({"--redis", "127.0.0.1:" + std::to_string(redis.port)}));
    }
    RedisProcess redis;
    ServerProcess server;
};

TEST_F(RedisUpgradeTest, OlderMembersAreRewrittenToCarryTheirScoreAndShowNoUid) {
    // The two earlier releases' members: reach, uid, level, nick; then reach, level, nick.
    olderPlayer(redis.port, "77", 300, "999999999999998\n77\n4\nveteran", "h77");
    olderPlayer(redis.port, "78", 200, "999999999999997\n6\nelder", "h78");
    startServer();
    ASSERT_TRUE(walked(redis.port));
    EXPECT_EQ(redisText(redis.port, {"ZREVRANGE", "tx:board", "0", "-1"}),
              "999999999999998:300\n4\nveteran|999999999999997:200\n6\nelder|");
    EXPECT_EQ(redisText(redis.port, {"HGET", "tx:p:77", "member"}),
              "999999999999998:300\n4\nveteran");

    httplib::Client c("127.0.0.1", server.port);
    ASSERT_EQ(save(c, "5", "fresh", 100, "install-5"), 200);
    json b = rank(c, "5");
    ASSERT_EQ(b["top10"].size(), 3u);
    EXPECT_EQ(b["top10"][0]["nick"], "veteran");
    EXPECT_EQ(b["top10"][0]["score"], 300);
    EXPECT_EQ(b["top10"][0]["savedLevel"], 4);
    EXPECT_EQ(b["top10"][0]["uid"], "") << "the old member's uid stays hidden";
    EXPECT_EQ(b["top10"][1]["score"], 200);
    EXPECT_EQ(b["rank"], 3);
    EXPECT_EQ(b["top10"][2]["score"], 100);
}

// A server of the earlier release still running beside the new one writes its members after
// the walk: they read with their scores, and the player's next save rewrites its own.
TEST_F(RedisUpgradeTest, AnOlderMemberWrittenAfterTheWalkReadsWithItsScore) {
    startServer();
    ASSERT_TRUE(walked(redis.port));
    httplib::Client c("127.0.0.1", server.port);
    ASSERT_EQ(save(c, "5", "fresh", 100, "install-5"), 200);
    // Saved by an older client too, without a secret.
    olderPlayer(redis.port, "88", 250, "999999999999990\n2\nlate", "");
    for (int i = 0; i < 12; ++i)
        olderPlayer(redis.port, std::to_string(200 + i), 90 - i,
                    "99999999999980" + std::to_string(i % 10) + "\n1\nold" + std::to_string(i),
                    "h");
    json b = rank(c, "5");
    ASSERT_EQ(b["rest"].size(), 7u) << b.dump();
    EXPECT_EQ(b["rank"], 2);
    EXPECT_EQ(b["rest"][0]["nick"], "late");
    EXPECT_EQ(b["rest"][0]["score"], 250);
    EXPECT_EQ(b["rest"][2]["score"], 90);
    EXPECT_EQ(b["rest"][6]["score"], 86);

    ASSERT_EQ(save(c, "88", "late", 260, ""), 200);
    EXPECT_EQ(redisText(redis.port, {"HGET", "tx:p:88", "member"}).find(":260\n3\nlate"), 15u);
    EXPECT_EQ(redisText(redis.port, {"ZCARD", "tx:board"}), "14");
}

}  // namespace
