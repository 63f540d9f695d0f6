// Load on the leaderboard server, driven by wrk, against a board of many players, per store and
// per connection count, beside redis-benchmark doing ZREVRANK and ZADD at the same counts on
// the same Redis; and the SQLite store's start-up on a large file.
//
//   bench_leaderboard                                    (100,000 players, 3 s a run)
//   TUMBRIX_BENCH_PLAYERS=1000000 bench_leaderboard      (the figures in the README)
//   TUMBRIX_BENCH_START_PLAYERS=10000000 bench_leaderboard --benchmark_filter=Start

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <sqlite3.h>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::RedisProcess;
using testing_support::ServerProcess;

// Measures request rate and latency of the leaderboard server over HTTP, on a SQLite file and on
// Redis, and sets Redis's own benchmark tool beside it. Sizes come from the environment. The first
// benchmark to need a store starts its server and seeds the board; later ones share that
// deployment until the process ends. A load run gives each client a thread and a connection,
// merges their latencies and passes the summary on as counters. The counters carry the result,
// since the iteration times are set by hand.
int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    // An unset or empty variable gives the fallback. Anything else is at least 1, so "abc" and
    // "-5" both become 1.
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

const int kPlayers = setting("TUMBRIX_BENCH_PLAYERS", 100000);
const int kSeconds = setting("TUMBRIX_BENCH_SECONDS", 3);
const int kStartPlayers = setting("TUMBRIX_BENCH_START_PLAYERS", 1000000);

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tumbrix-bench-" + std::to_string(::getpid()) + "-" + name);
}

// Builds the JSON by hand; nothing needs escaping because only numbers are inserted. Player 7 gets
// uid "7" as a string and nick "p7", while the score goes in as a number.
std::string body(int uid, int score) {
    return R"({"rank":0,"id":0,"uid":")" + std::to_string(uid) + R"(","nick":"p)" +
           std::to_string(uid) + R"(","appver":"3.5","diamond":"0","score":)" +
           std::to_string(score) +
           R"(,"lastScore":0,"httpStatus":0,"resultCode":0,"savedLevel":1})";
}

// wrk scripts: random players of the seeded board, each save with its install's secret.
const char* const kReadScript = R"lua(
local players = tonumber(os.getenv("TUMBRIX_PLAYERS"))
math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16))
request = function()
  return wrk.format("GET", "/api/basic/tx/start/get/" .. math.random(0, players - 1))
end
)lua";

const char* const kSaveScript = R"lua(
local players = tonumber(os.getenv("TUMBRIX_PLAYERS"))
math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16))
request = function()
  local uid = math.random(0, players - 1)
  local body = '{"rank":0,"id":0,"uid":"' .. uid .. '","nick":"p' .. uid ..
    '","appver":"3.5","diamond":"0","score":' .. math.random(0, 6000000) ..
    ',"lastScore":0,"httpStatus":0,"resultCode":0,"savedLevel":1}'
  return wrk.format("POST", "/api/basic/tx/save",
    {["Content-Type"] = "application/json", ["X-Tumbrix-Secret"] = "bench-" .. uid}, body)
end
local bad = 0
response = function(status) if status ~= 200 then bad = bad + 1 end end
done = function() end
)lua";

struct Load {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long failures = 0;
    long requests = 0;
};

std::string run(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
}

// "1.23ms", "850.00us" or "1.02s" in milliseconds.
double millis(const std::string& text) {
    const double v = std::atof(text.c_str());
    if (text.find("us") != std::string::npos) return v / 1000;
    if (text.find("ms") != std::string::npos) return v;
    if (text.find('s') != std::string::npos) return v * 1000;
    return v;
}

Load parseWrk(const std::string& out) {
    Load load;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "Requests/sec:") load.perSecond = std::atof(second.c_str());
        if (second == "requests") load.requests = std::atol(first.c_str());
        if (first == "50%") load.p50 = millis(second);
        if (first == "99%") load.p99 = millis(second);
        if (first == "Non-2xx") {
            std::string count;
            words >> count >> count;
            load.failures += std::atol(count.c_str());
        }
        if (first == "Socket" && second == "errors:") load.failures += 1;
    }
    return load;
}

std::string script(const char* name, const char* text) {
    const auto path = scratch(name);
    std::ofstream(path) << text;
    return path.string();
}

// wrk's command line for `connections` against the server on `port`.
std::string wrk(int port, int connections, const char* scriptText, const char* name) {
    const int threads = std::min(connections, connections >= 128 ? 8 : 4);
    return "TUMBRIX_PLAYERS=" + std::to_string(kPlayers) + " wrk --latency -t" +
           std::to_string(threads) + " -c" + std::to_string(connections) + " -d" +
           std::to_string(kSeconds) + "s -s " + script(name, scriptText) +
           " http://127.0.0.1:" + std::to_string(port) + "/ 2>&1";
}

bool save(httplib::Client& c, int uid, int score) {
    httplib::Headers h{{"X-Tumbrix-Secret", "bench-" + std::to_string(uid)}};
    auto r = c.Post("/api/basic/tx/save", h, body(uid, score), "application/json");
    if (r && r->status == 200) return true;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "first failed save: %s\n",
                     r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
    return false;
}

// Seconds Redis's one thread has run (INFO cpu): what a request costs it is the limit of
// every Redis figure here.
double redisThreadSeconds(int port) {
    const std::string out = run("redis-cli -p " + std::to_string(port) + " INFO cpu 2>/dev/null");
    double total = 0;
    for (const std::string key : {"used_cpu_sys_main_thread:", "used_cpu_user_main_thread:"}) {
        const size_t at = out.find(key);
        if (at != std::string::npos) total += std::atof(out.c_str() + at + key.size());
    }
    return total;
}

void reportRedisThread(benchmark::State& state, double seconds, long requests) {
    if (requests > 0) state.counters["redis_us_per_req"] = seconds * 1e6 / double(requests);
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
            db = scratch("board.sqlite");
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
        for (int c = 0; c < 64; ++c) {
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
    // At most one deployment per store, built on first use, so starting and seeding stay outside
    // the timed loop. A failed one is kept as well and is not tried again.
    static std::map<bool, std::unique_ptr<Deployment>> made;
    auto& d = made[useRedis];
    if (!d) d = std::make_unique<Deployment>(useRedis);
    return *d;
}

void report(benchmark::State& state, const Load& load, const std::string& prefix = "") {
    state.counters[prefix + "req_per_s"] = load.perSecond;
    state.counters[prefix + "p50_ms"] = load.p50;
    state.counters[prefix + "p99_ms"] = load.p99;
    state.counters[prefix + "failed"] = double(load.failures);
}

enum class Work { Reads, Saves, SavesWithReads };

void serverLoad(benchmark::State& state, bool useRedis, Work work) {
    Deployment& d = deployment(useRedis);
    if (!d.ok) {
        state.SkipWithError(d.why.c_str());
        return;
    }
    const int connections = int(state.range(0));
    Load main, side;
    const double redisBefore = useRedis ? redisThreadSeconds(d.redis.port) : 0;
    for (auto _ : state) {
        if (work == Work::Reads) {
            main = parseWrk(run(wrk(d.server.port, connections, kReadScript, "read.lua")));
        } else if (work == Work::Saves) {
            main = parseWrk(run(wrk(d.server.port, connections, kSaveScript, "save.lua")));
        } else {
            // Readers alongside: 32 connections reading while the savers save.
            std::string readsOut;
            std::thread readers(
                [&] { readsOut = run(wrk(d.server.port, 32, kReadScript, "side-read.lua")); });
            main = parseWrk(run(wrk(d.server.port, connections, kSaveScript, "save.lua")));
            readers.join();
            side = parseWrk(readsOut);
        }
        state.SetIterationTime(kSeconds);
    }
    report(state, main);
    if (useRedis)
        reportRedisThread(state, redisThreadSeconds(d.redis.port) - redisBefore,
                          main.requests + side.requests);
    if (work == Work::SavesWithReads) report(state, side, "reads_");
    state.counters["players"] = kPlayers;
    state.counters["connections"] = connections;
}

// redis-benchmark's own figures for one command (CSV: rps, avg, min, p50, p95, p99, max).
void rawRedis(benchmark::State& state, const char* command) {
    Deployment& d = deployment(true);
    if (!d.ok) {
        state.SkipWithError(d.why.c_str());
        return;
    }
    const int connections = int(state.range(0));
    const std::string base = "redis-benchmark -h 127.0.0.1 -p " + std::to_string(d.redis.port) +
                             " -c " + std::to_string(connections) + " -r " +
                             std::to_string(kPlayers) + " --csv ";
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
    const long requests = std::max(200000, kPlayers);
    const double redisBefore = redisThreadSeconds(d.redis.port);
    for (auto _ : state) {
        const std::string out =
            run(base + "-n " + std::to_string(requests) + " " + command + " 2>&1");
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
    reportRedisThread(state, redisThreadSeconds(d.redis.port) - redisBefore, requests);
    state.counters["connections"] = connections;
}

void BM_SqliteRankReads(benchmark::State& s) {
    serverLoad(s, false, Work::Reads);
}
void BM_SqliteSaves(benchmark::State& s) {
    serverLoad(s, false, Work::Saves);
}
void BM_SqliteSavesWithReads(benchmark::State& s) {
    serverLoad(s, false, Work::SavesWithReads);
}
void BM_RedisRankReads(benchmark::State& s) {
    serverLoad(s, true, Work::Reads);
}
void BM_RawRedisZrevrank(benchmark::State& s) {
    rawRedis(s, "zrevrank bench:z m:__rand_int__");
}
void BM_RedisSaves(benchmark::State& s) {
    serverLoad(s, true, Work::Saves);
}
void BM_RawRedisZadd(benchmark::State& s) {
    rawRedis(s, "zadd bench:z __rand_int__ m:__rand_int__");
}

// A file of `players` rows in the store's own schema, made by SQL; the first server start
// counts them (a file from before the counts existed), the second is the one measured.
bool bigFile(const std::filesystem::path& path, int players) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    const std::string fill =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
        "CREATE TABLE players(uid TEXT PRIMARY KEY, nick TEXT NOT NULL, score INTEGER NOT NULL,"
        " level INTEGER NOT NULL, reached INTEGER NOT NULL, secret_hash TEXT NOT NULL DEFAULT '')"
        " WITHOUT ROWID;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(players) +
        ") INSERT INTO players SELECT i, 'p' || i, abs(random()) % 5000000, 1, i + 1,"
        " lower(hex(randomblob(32))) FROM n;"
        "CREATE INDEX players_by_rank ON players(score DESC, reached ASC);";
    const bool ok = sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The server's peak resident memory, from /proc, in MB.
double peakMegabytes(const ServerProcess& s) {
    std::ifstream status("/proc/" + std::to_string(s.child.pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

void BM_SqliteStartOnABigFile(benchmark::State& state) {
    const auto path = scratch("big.sqlite");
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + tail);
    if (!bigFile(path, kStartPlayers)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    const std::vector<std::string> args = {"--db", path.string()};
    double firstSeconds = 0, seconds = 0, megabytes = 0;
    int rank = 0;
    for (auto _ : state) {
        {
            ServerProcess first;
            const auto t0 = Clock::now();
            if (!first.start(args)) return state.SkipWithError("the server did not start");
            firstSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        ServerProcess server;
        const auto t0 = Clock::now();
        if (!server.start(args)) return state.SkipWithError("the server did not start");
        httplib::Client c("127.0.0.1", server.port);
        auto r = c.Get("/api/basic/tx/start/get/" + std::to_string(kStartPlayers / 2));
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        megabytes = peakMegabytes(server);
        if (r && r->status == 200)
            rank = std::atoi(r->body.c_str() + r->body.rfind("\"rank\":") + 7);
        state.SetIterationTime(seconds);
    }
    state.counters["players"] = kStartPlayers;
    state.counters["first_start_s"] = firstSeconds;
    state.counters["start_and_first_read_s"] = seconds;
    state.counters["peak_MB"] = megabytes;
    state.counters["a_rank"] = rank;
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + tail);
}

#define AT_CONNECTIONS(b) \
    BENCHMARK(b)->Arg(32)->Arg(256)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)

AT_CONNECTIONS(BM_SqliteRankReads);
AT_CONNECTIONS(BM_SqliteSaves);
AT_CONNECTIONS(BM_SqliteSavesWithReads);
AT_CONNECTIONS(BM_RedisRankReads);
AT_CONNECTIONS(BM_RawRedisZrevrank);
AT_CONNECTIONS(BM_RedisSaves);
AT_CONNECTIONS(BM_RawRedisZadd);
BENCHMARK(BM_SqliteStartOnABigFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
