// Load on the leaderboard server: N concurrent keep-alive clients saving and reading ranks
// against a board of many players, per store, beside redis-benchmark doing ZADD and ZREVRANK
// at the same concurrency.
//
//   bench_leaderboard                                    (100,000 players, 32 clients, 3 s)
//   TUMBRIX_BENCH_PLAYERS=1000000 bench_leaderboard      (the figure in the notes)
//   TUMBRIX_BENCH_CLIENTS=64 TUMBRIX_BENCH_SECONDS=5 bench_leaderboard

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::RedisProcess;
using testing_support::ServerProcess;

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

const int kPlayers = setting("TUMBRIX_BENCH_PLAYERS", 100000);
const int kClients = setting("TUMBRIX_BENCH_CLIENTS", 32);
const int kSeconds = setting("TUMBRIX_BENCH_SECONDS", 3);

std::string body(int uid, int score) {
    return R"({"rank":0,"id":0,"uid":")" + std::to_string(uid) + R"(","nick":"p)" +
           std::to_string(uid) + R"(","appver":"3.5","diamond":"0","score":)" +
           std::to_string(score) +
           R"(,"lastScore":0,"httpStatus":0,"resultCode":0,"savedLevel":1})";
}

struct Load {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long failures = 0;
};

// Each client thread runs `op(client, rng)` until the time is up and records each latency.
template <class Op>
Load drive(int port, int clients, double seconds, Op op) {
    std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
    std::atomic<long> failures{0};
    std::vector<std::thread> threads;
    const auto until = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    const auto begin = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::mt19937 rng(unsigned(c * 7919 + 1));
            auto& mine = latencies[size_t(c)];
            while (Clock::now() < until) {
                const auto t0 = Clock::now();
                if (!op(client, rng)) failures++;
                mine.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    std::vector<float> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Load out;
    out.failures = failures;
    if (all.empty()) return out;
    out.perSecond = double(all.size()) / elapsed;
    out.p50 = all[all.size() / 2];
    out.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return out;
}

bool save(httplib::Client& c, int uid, int score) {
    auto r = c.Post("/api/basic/tx/save", body(uid, score), "application/json");
    if (r && r->status == 200) return true;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "first failed save: %s\n",
                     r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
    return false;
}

/// One running server with its store, seeded once with kPlayers players.
struct Deployment {
    RedisProcess redis;
    ServerProcess server;
    std::filesystem::path db;
    bool ok = false;
    std::string why;

    explicit Deployment(bool useRedis) {
        // Every client saves from one address, as fast as it can: no limits.
        std::vector<std::string> args = {"--save-rate", "0", "--address-save-rate", "0"};
        if (useRedis) {
            if (!redis.start()) {
                why = "redis-server is not available";
                return;
            }
            args.push_back("--redis");
            args.push_back("127.0.0.1:" + std::to_string(redis.port));
        } else {
            db = std::filesystem::temp_directory_path() /
                 ("tumbrix-bench-" + std::to_string(::getpid()) + ".sqlite");
            std::filesystem::remove(db);
            args.push_back("--db");
            args.push_back(db.string());
        }
        if (!server.start(args)) {
            why = "tumbrix-server did not start";
            return;
        }
        seed();
        ok = true;
    }
    ~Deployment() {
        server.stop();
        if (!db.empty()) {
            for (const char* tail : {"", "-wal", "-shm"})
                std::filesystem::remove(db.string() + tail);
        }
    }

    void seed() {
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::mt19937 rng(unsigned(c + 17));
                std::uniform_int_distribution<int> score(0, 5000000);
                for (int uid = next++; uid < kPlayers; uid = next++) save(client, uid, score(rng));
            });
        }
        for (auto& t : threads) t.join();
    }
};

Deployment& deployment(bool useRedis) {
    static std::map<bool, std::unique_ptr<Deployment>> made;
    auto& d = made[useRedis];
    if (!d) d = std::make_unique<Deployment>(useRedis);
    return *d;
}

void report(benchmark::State& state, const Load& load) {
    state.counters["req_per_s"] = load.perSecond;
    state.counters["p50_ms"] = load.p50;
    state.counters["p99_ms"] = load.p99;
    state.counters["failed"] = double(load.failures);
    state.counters["players"] = kPlayers;
    state.counters["clients"] = kClients;
}

void serverLoad(benchmark::State& state, bool useRedis, bool saves) {
    Deployment& d = deployment(useRedis);
    if (!d.ok) {
        state.SkipWithError(d.why.c_str());
        return;
    }
    Load load;
    for (auto _ : state) {
        load = drive(
            d.server.port, kClients, kSeconds, [saves](httplib::Client& c, std::mt19937& rng) {
                std::uniform_int_distribution<int> uid(0, kPlayers - 1);
                if (saves)
                    return save(c, uid(rng), std::uniform_int_distribution<int>(0, 6000000)(rng));
                auto r = c.Get(("/api/basic/tx/start/get/" + std::to_string(uid(rng))).c_str());
                return bool(r) && r->status == 200;
            });
        state.SetIterationTime(kSeconds);
    }
    report(state, load);
}

// redis-benchmark's own figures for one command (CSV: rps, avg, min, p50, p95, p99, max).
void rawRedis(benchmark::State& state, const char* command) {
    Deployment& d = deployment(true);
    if (!d.ok) {
        state.SkipWithError(d.why.c_str());
        return;
    }
    const std::string base = "redis-benchmark -h 127.0.0.1 -p " + std::to_string(d.redis.port) +
                             " -c " + std::to_string(kClients) + " -r " + std::to_string(kPlayers) +
                             " --csv ";
    static bool filled = false;
    if (!filled) {
        // A set of about as many members as the board holds.
        const std::string fill = base + "-n " + std::to_string(kPlayers * 2) +
                                 " zadd bench:z __rand_int__ m:__rand_int__ >/dev/null 2>&1";
        if (std::system(fill.c_str()) != 0) {
            state.SkipWithError("redis-benchmark is not available");
            return;
        }
        filled = true;
    }
    Load load;
    for (auto _ : state) {
        const std::string cmd =
            base + "-n " + std::to_string(std::max(100000, kPlayers)) + " " + command + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        // The last line: "NAME","rps","avg","min","p50","p95","p99","max".
        std::vector<double> v;
        std::istringstream lines(out);
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '"' && line.find("rps") == std::string::npos)
                last = line;
        std::istringstream fields(last);
        std::string field;
        std::getline(fields, field, ',');  // the command
        while (std::getline(fields, field, ','))
            v.push_back(std::atof(field.substr(1, field.size() - 2).c_str()));
        if (v.size() < 6) {
            state.SkipWithError(("unexpected redis-benchmark output: " + out).c_str());
            return;
        }
        load.perSecond = v[0];
        load.p50 = v[3];
        load.p99 = v[5];
        state.SetIterationTime(1);
    }
    report(state, load);
}

void BM_SqliteRankReads(benchmark::State& s) {
    serverLoad(s, false, false);
}
void BM_SqliteSaves(benchmark::State& s) {
    serverLoad(s, false, true);
}
void BM_RedisRankReads(benchmark::State& s) {
    serverLoad(s, true, false);
}
void BM_RedisSaves(benchmark::State& s) {
    serverLoad(s, true, true);
}
void BM_RawRedisZrevrank(benchmark::State& s) {
    rawRedis(s, "zrevrank bench:z m:__rand_int__");
}
void BM_RawRedisZadd(benchmark::State& s) {
    rawRedis(s, "zadd bench:z __rand_int__ m:__rand_int__");
}

BENCHMARK(BM_SqliteRankReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SqliteSaves)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RedisRankReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RawRedisZrevrank)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RedisSaves)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RawRedisZadd)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
