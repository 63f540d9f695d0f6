// The board a Redis save answers when its rows are read after its script and other saves land
// in between: saves issued in one turn of a handle's loop are pipelined, so every script runs
// before the first save's rows are read, and the later saves move the board under it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <event2/event.h>
#include <hiredis/hiredis.h>

#include "redis_store.h"
#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

using testing_support::RedisProcess;
using tumbrix::server::Board;
using tumbrix::server::BoardEntry;
using tumbrix::server::RedisBackend;
using tumbrix::server::SaveRequest;
using tumbrix::server::SaveStatus;
using tumbrix::server::StoreError;
using tumbrix::server::StoreOptions;

struct Score {
    // Built by a constructor: GCC 12 at -O3 takes the braced strings of the case table for
    // uninitialised.
    Score(std::string u, int s) : uid(std::move(u)), score(s) {}
    std::string uid;
    int score;
};

struct Answer {
    bool done = false;
    StoreError error;
    SaveStatus status = SaveStatus::Refused;
    Board board;
};

class RedisSaveBoardTest : public ::testing::Test {
  protected:
    RedisProcess redis;
    std::unique_ptr<RedisBackend> backend;
    event_base* base = nullptr;
    std::unique_ptr<tumbrix::server::LeaderboardStore> store;

    void SetUp() override {
        if (testing_support::redisServerPath().empty()) SKIP_OR_FAIL_WITHOUT("redis-server");
        ASSERT_TRUE(redis.start()) << "redis-server did not start";
        StoreOptions options;
        options.redis = "127.0.0.1:" + std::to_string(redis.port);
        // The primary named as its own replica: the rows are read after the script, on a
        // second connection (a lone node answers them in the script).
        options.replicas = {options.redis};
        options.waitReplicas = 0;
        backend = std::make_unique<RedisBackend>(options);
        base = event_base_new();
        store = backend->attach(base);
    }
    void TearDown() override {
        store.reset();
        if (base) event_base_free(base);
    }

    // An empty board (the handle's cached top ten stays: these boards are read fresh).
    bool flush() {
        redisContext* c = redisConnect("127.0.0.1", redis.port);
        if (!c || c->err) return false;
        auto* r = static_cast<redisReply*>(redisCommand(c, "FLUSHALL"));
        const bool ok = r && r->type == REDIS_REPLY_STATUS;
        if (r) freeReplyObject(r);
        redisFree(c);
        return ok;
    }

    // Sends every save in one turn of the loop, then runs it until all are answered.
    std::vector<Answer> saveAll(const std::vector<Score>& scores) {
        std::vector<Answer> answers(scores.size());
        for (size_t i = 0; i < scores.size(); ++i) {
            SaveRequest r{scores[i].uid, "n" + scores[i].uid, scores[i].score, 1,
                          "secret-" + scores[i].uid};
            store->save(r, [&answers, i](const StoreError& e, SaveStatus s, Board b) {
                answers[i] = {true, e, s, std::move(b)};
            });
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto pending = [&] {
            for (const Answer& a : answers)
                if (!a.done) return true;
            return false;
        };
        // The handle's refresh timer wakes the loop at least every 200 ms.
        while (pending() && std::chrono::steady_clock::now() < until)
            event_base_loop(base, EVLOOP_ONCE);
        EXPECT_FALSE(pending()) << "saves not answered in time";
        return answers;
    }
};

// Players `prefix`1..`count` with scores from `top` down in steps of `step`.
std::vector<Score> ladder(int count, int top, int step = 100, const std::string& prefix = "") {
    std::vector<Score> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({prefix + std::to_string(i), top - step * (i - 1)});
    return out;
}

// Rows in board order, numbered one after another, no player twice, and `uid` marked on its
// own row only, at `rank`.
void expectSound(const std::vector<BoardEntry>& rows, const std::string& uid, int rank,
                 const std::string& what) {
    std::set<std::string> nicks;
    int own = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoardEntry& e = rows[i];
        EXPECT_TRUE(nicks.insert(e.nick).second) << what << ": " << e.nick << " listed twice";
        if (i > 0) {
            EXPECT_EQ(e.rank, rows[i - 1].rank + 1) << what << " at " << e.nick;
            EXPECT_LE(e.score, rows[i - 1].score) << what << ": out of order at " << e.nick;
        }
        if (e.nick == "n" + uid) {
            ++own;
            EXPECT_EQ(e.uid, uid) << what;
            EXPECT_EQ(e.rank, rank) << what;
        } else {
            EXPECT_EQ(e.uid, "") << what << ": another player's uid shown";
        }
    }
    EXPECT_EQ(own, 1) << what << ": the player's own row";
}

struct Case {
    const char* name;
    std::vector<Score> board;
    Score save;
    // Saved in the same turn, after it: their scripts run before its rows are read.
    std::vector<Score> then;
    int rank;
    // Rows listed above and below it.
    int above, below;
};

TEST_F(RedisSaveBoardTest, SavesLandingBeforeItsRowsAreReadLeaveASoundBoard) {
    // Five above, twenty who reached 500 first, ten below.
    std::vector<Score> ties = ladder(5, 1000);
    for (const Score& s : ladder(20, 500, 0, "t")) ties.push_back(s);
    for (const Score& s : ladder(10, 400, 10, "b")) ties.push_back(s);
    const std::vector<Case> cases = {
        // 1550 passes 15 players; the second save, from below, then passes it.
        {"one save passes it", ladder(30, 3000), {"20", 1550}, {{"25", 1560}}, 16, 5, 5},
        {"eight saves pass it",
         ladder(30, 3000),
         {"20", 1550},
         {{"23", 1551},
          {"24", 1552},
          {"25", 1553},
          {"26", 1554},
          {"27", 1555},
          {"28", 1556},
          {"29", 1557},
          {"30", 1558}},
         16,
         5,
         5},
        // Into the top ten, then passed: the top ten holds it once too.
        {"passed in the top ten", ladder(30, 3000), {"20", 2975}, {{"30", 2985}}, 2, 1, 5},
        // Twenty who reached 500 first crowd the rows at its score.
        {"under twenty ties", ties, {"new", 500}, {}, 26, 5, 5},
        {"at the bottom", ladder(30, 3000), {"new", 1}, {{"29", 5000}}, 31, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(flush());
        for (const Answer& a : saveAll(c.board)) ASSERT_EQ(a.error, "");
        std::vector<Score> turn = {c.save};
        turn.insert(turn.end(), c.then.begin(), c.then.end());
        const Answer a = saveAll(turn).front();
        ASSERT_EQ(a.error, "");
        ASSERT_EQ(a.status, SaveStatus::Saved);
        const Board& b = a.board;
        EXPECT_EQ(b.rank, c.rank);
        expectSound(b.rest, c.save.uid, c.rank, "rest");
        int above = 0, below = 0;
        for (const BoardEntry& e : b.rest) {
            above += e.rank < c.rank;
            below += e.rank > c.rank;
            if (e.nick == "n" + c.save.uid) {
                EXPECT_EQ(e.score, c.save.score);
            }
        }
        EXPECT_EQ(above, c.above);
        EXPECT_EQ(below, c.below);
        if (c.rank <= 10) {
            ASSERT_EQ(b.top10.size(), 10u);
            EXPECT_EQ(b.top10.front().rank, 1);
            expectSound(b.top10, c.save.uid, c.rank, "top ten");
        }
    }
}

}  // namespace
