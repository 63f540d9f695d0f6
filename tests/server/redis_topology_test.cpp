// The Redis store against real Redis topologies: lost scripts, a replica taking the reads,
// several server processes on one board, and a Sentinel failover under a save load.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <hiredis/hiredis.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

using nlohmann::json;
using testing_support::RedisProcess;
using testing_support::SentinelProcess;
using testing_support::ServerProcess;
using Clock = std::chrono::steady_clock;

// One blocking command to the Redis on `port`; the reply as text (integers and statuses
// too), "(nil)", "(error) ..." or "(array N)".
std::string redisCall(int port, const std::vector<std::string>& args) {
    const timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
    if (!c || c->err) {
        if (c) redisFree(c);
        return "(down)";
    }
    redisSetTimeout(c, timeout);
    std::vector<const char*> ptrs;
    std::vector<size_t> lens;
    for (const auto& a : args) {
        ptrs.push_back(a.data());
        lens.push_back(a.size());
    }
    auto* r =
        static_cast<redisReply*>(redisCommandArgv(c, int(args.size()), ptrs.data(), lens.data()));
    std::string out = "(down)";
    if (r) {
        switch (r->type) {
            case REDIS_REPLY_STRING:
            case REDIS_REPLY_STATUS:
                out.assign(r->str, r->len);
                break;
            case REDIS_REPLY_INTEGER:
                out = std::to_string(r->integer);
                break;
            case REDIS_REPLY_NIL:
                out = "(nil)";
                break;
            case REDIS_REPLY_ERROR:
                out = "(error) " + std::string(r->str, r->len);
                break;
            case REDIS_REPLY_ARRAY:
                out = "(array " + std::to_string(r->elements) + ")";
                if (r->elements == 2 && r->element[1]->type == REDIS_REPLY_STRING)
                    out = std::string(r->element[1]->str, r->element[1]->len);
                break;
        }
        freeReplyObject(r);
    }
    redisFree(c);
    return out;
}

// Calls of `command` a Redis has served, from INFO commandstats.
long long served(int port, const std::string& command) {
    const std::string info = redisCall(port, {"INFO", "commandstats"});
    const std::string key = "cmdstat_" + command + ":calls=";
    const size_t at = info.find(key);
    return at == std::string::npos ? 0 : std::atoll(info.c_str() + at + key.size());
}

// The best score Redis holds for `uid`, or -1.
long long storedScore(int port, const std::string& uid) {
    const std::string member = redisCall(port, {"HGET", "tx:p:" + uid, "member"});
    if (member.front() == '(') return -1;
    const std::string score = redisCall(port, {"ZSCORE", "tx:board", member});
    return score.front() == '(' ? -1 : std::atoll(score.c_str());
}

// Deadlines are long: on a small, busy machine (CI builds beside its tests) a replica or a
// sentinel can take many seconds to come up; a check that holds returns at once.
bool eventually(double seconds, const std::function<bool()>& check) {
    const auto until = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (Clock::now() < until) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return check();
}

// Whether `replica` has come to follow its primary (waiting for it).
// Both sides agree: the replica's link is up and the primary counts it online (what the server's
// ROLE check sees; a primary that does not yet counts none to wait for).
bool follows(const RedisProcess& primary, const RedisProcess& replica) {
    return eventually(30, [&] {
        return redisCall(replica.port, {"INFO", "replication"}).find("master_link_status:up") !=
                   std::string::npos &&
               redisCall(primary.port, {"INFO", "replication"}).find("state=online") !=
                   std::string::npos;
    });
}

std::string saveBody(const std::string& uid, long long score) {
    return json{{"rank", 0},       {"id", 0},         {"uid", uid},     {"nick", "n" + uid},
                {"appver", "3.5"}, {"diamond", "0"},  {"score", score}, {"lastScore", 0},
                {"httpStatus", 0}, {"resultCode", 0}, {"savedLevel", 1}}
        .dump();
}

int save(httplib::Client& c, const std::string& uid, long long score) {
    httplib::Headers h{{"X-Tumbrix-Secret", "install-" + uid}};
    auto r = c.Post("/api/basic/tx/save", h, saveBody(uid, score), "application/json");
    return r ? r->status : 0;
}

json rank(httplib::Client& c, const std::string& uid) {
    auto r = c.Get(("/api/basic/tx/start/get/" + uid).c_str());
    if (!r || r->status != 200) return json{{"status", r ? r->status : 0}};
    return json::parse(r->body);
}

class RedisTopologyTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        if (testing_support::redisServerPath().empty()) SKIP_OR_FAIL_WITHOUT("redis-server");
        dir = std::filesystem::temp_directory_path() /
              ("tumbrix-redis-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::unique_ptr<httplib::Client> clientOf(const ServerProcess& s) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", s.port);
        c->set_connection_timeout(2);
        c->set_read_timeout(3);
        return c;
    }
};

TEST_F(RedisTopologyTest, ScriptsLostByRedisAreSentAgain) {
    RedisProcess redis;
    ASSERT_TRUE(redis.start());
    ServerProcess server;
    ASSERT_TRUE(server.start({"--redis", "127.0.0.1:" + std::to_string(redis.port)}));
    auto c = clientOf(server);
    ASSERT_EQ(save(*c, "1", 10), 200);

    ASSERT_EQ(redisCall(redis.port, {"SCRIPT", "FLUSH"}), "OK");
    EXPECT_EQ(save(*c, "1", 20), 200) << "after SCRIPT FLUSH";
    EXPECT_EQ(rank(*c, "1")["rank"], 1) << "after SCRIPT FLUSH";

    // A restart loses the scripts and the connections; the server picks both up again.
    const int port = redis.port;
    redis.child.killWith(SIGKILL);
    RedisProcess again;
    ASSERT_TRUE(again.start({}, port));
    EXPECT_TRUE(eventually(30, [&] { return save(*c, "2", 5) == 200; })) << "after a restart";
    EXPECT_EQ(rank(*c, "2")["rank"], 1);
}

TEST_F(RedisTopologyTest, ReadsGoToTheReplicaAndSavesWaitForIt) {
    RedisProcess primary, replica;
    ASSERT_TRUE(primary.start());
    ASSERT_TRUE(replica.start({"--replicaof", "127.0.0.1", std::to_string(primary.port)}));
    ASSERT_TRUE(follows(primary, replica));
    ServerProcess server;
    ASSERT_TRUE(server.start({"--redis", "127.0.0.1:" + std::to_string(primary.port),
                              "--redis-replica", "127.0.0.1:" + std::to_string(replica.port)}));
    auto c = clientOf(server);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(save(*c, std::to_string(i), 100 * i), 200);
    EXPECT_EQ(storedScore(replica.port, "5"), 500) << "acknowledged only once on the replica";
    EXPECT_EQ(rank(*c, "2")["rank"], 4);
    EXPECT_GT(served(replica.port, "evalsha_ro") + served(replica.port, "eval_ro"), 0);
    EXPECT_EQ(served(primary.port, "evalsha_ro") + served(primary.port, "eval_ro"), 0)
        << "no rank read on the primary";
    EXPECT_GT(served(primary.port, "wait"), 0);
    EXPECT_GT(served(replica.port, "zrange"), 0);
    EXPECT_EQ(served(primary.port, "zrange"), 0) << "a save's rows are read on the replica";

    // With the replica gone the reads fall back to the primary.
    replica.child.killWith(SIGKILL);
    EXPECT_EQ(rank(*c, "3")["rank"], 3);
    // And a save's rows, once the primary has said it has no replica left to wait for.
    json saved;
    EXPECT_TRUE(eventually(10, [&] {
        httplib::Headers h{{"X-Tumbrix-Secret", "install-6"}};
        auto r = c->Post("/api/basic/tx/save", h, saveBody("6", 250), "application/json");
        if (!r || r->status != 200) return false;
        saved = json::parse(r->body);
        return true;
    }));
    EXPECT_EQ(saved["rank"], 4);
    EXPECT_EQ(saved["rest"].size(), 6u);
}

TEST_F(RedisTopologyTest, SeveralServersShareOneBoard) {
    RedisProcess primary, replica;
    ASSERT_TRUE(primary.start());
    ASSERT_TRUE(replica.start({"--replicaof", "127.0.0.1", std::to_string(primary.port)}));
    // Reads go to the replica: it must follow the primary before the first save.
    ASSERT_TRUE(follows(primary, replica));
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<ServerProcess>());
        ASSERT_TRUE(servers.back()->start(
            {"--redis", "127.0.0.1:" + std::to_string(primary.port), "--redis-replica",
             "127.0.0.1:" + std::to_string(replica.port), "--save-rate", "0"}));
        clients.push_back(clientOf(*servers.back()));
    }
    // Thirty players, each saving through a different process than the last.
    for (int p = 0; p < 30; ++p)
        ASSERT_EQ(save(*clients[p % 3], std::to_string(p + 1), 1000 - p), 200);
    ASSERT_EQ(save(*clients[0], "30", 2000), 200) << "a later save through another process";
    for (auto& c : clients) {
        json b = rank(*c, "30");
        EXPECT_EQ(b["rank"], 1);
        EXPECT_EQ(rank(*c, "1")["rank"], 2);
        EXPECT_EQ(rank(*c, "29")["rank"], 30);
    }
    // The top ten of each process follows within its refresh period.
    EXPECT_TRUE(eventually(10, [&] {
        for (auto& c : clients)
            if (rank(*c, "15")["top10"][0]["nick"] != "n30") return false;
        return true;
    }));
}

TEST_F(RedisTopologyTest, EveryAcknowledgedSaveSurvivesASentinelFailover) {
    RedisProcess primary, replica;
    ASSERT_TRUE(primary.start());
    ASSERT_TRUE(replica.start({"--replicaof", "127.0.0.1", std::to_string(primary.port)}));
    SentinelProcess sentinels[3];
    for (auto& s : sentinels) ASSERT_TRUE(s.start(dir, "tumbrix", primary.port));
    // A failover needs Sentinels that know the replica and each other.
    ASSERT_TRUE(eventually(
        60,
        [&] {
            for (auto& s : sentinels) {
                if (redisCall(s.port, {"SENTINEL", "replicas", "tumbrix"}) != "(array 1)")
                    return false;
                if (redisCall(s.port, {"SENTINEL", "sentinels", "tumbrix"}) != "(array 2)")
                    return false;
            }
            return true;
        }))
        << "the Sentinels did not find each other: "
        << redisCall(sentinels[0].port, {"SENTINEL", "replicas", "tumbrix"}) << " "
        << redisCall(sentinels[0].port, {"SENTINEL", "sentinels", "tumbrix"});

    ServerProcess server;
    // Four installs on one address: neither rate limit may starve one of them.
    std::vector<std::string> args = {"--redis-master",      "tumbrix", "--save-rate", "0",
                                     "--address-save-rate", "0"};
    for (auto& s : sentinels) {
        args.push_back("--sentinel");
        args.push_back("127.0.0.1:" + std::to_string(s.port));
    }
    ASSERT_TRUE(server.start(args));

    // Four installs save ever higher scores; each remembers the last one acknowledged.
    std::mutex mutex;
    std::map<std::string, long long> acknowledged;
    std::atomic<bool> stop{false};
    std::atomic<int> okAfterFailover{0};
    std::atomic<bool> failedOver{false};
    std::vector<std::thread> load;
    for (int t = 0; t < 4; ++t) {
        load.emplace_back([&, t] {
            auto c = clientOf(server);
            const std::string uid = std::to_string(100 + t);
            for (long long score = 1; !stop; ++score) {
                if (save(*c, uid, score) != 200) continue;
                std::lock_guard lock(mutex);
                acknowledged[uid] = score;
                if (failedOver) ++okAfterFailover;
            }
        });
    }
    // Every install has had a save acknowledged before the primary goes.
    const bool everySaved = eventually(30, [&] {
        std::lock_guard lock(mutex);
        return acknowledged.size() == 4;
    });
    primary.child.killWith(SIGKILL);
    const bool promoted = eventually(60, [&] {
        return redisCall(replica.port, {"ROLE"}).find("master") != std::string::npos ||
               redisCall(replica.port, {"INFO", "replication"}).find("role:master") !=
                   std::string::npos;
    });
    failedOver = true;
    const bool resumed = eventually(60, [&] { return okAfterFailover > 20; });
    stop = true;
    for (auto& t : load) t.join();
    ASSERT_TRUE(everySaved) << "not every install saved before the failover";
    ASSERT_TRUE(promoted) << "the replica was not promoted";
    EXPECT_TRUE(resumed) << "saves did not resume on the promoted primary";
    ASSERT_EQ(acknowledged.size(), 4u);
    for (const auto& [uid, score] : acknowledged)
        EXPECT_GE(storedScore(replica.port, uid), score) << "uid " << uid << " lost a save";
}

}  // namespace
