// The leaderboard server's HTTP front under the loads that used to lock players out, beside a
// bare libevent evhttp server answering the same start data in this process:
//   - a client's latency while 10,000 idle keep-alive connections are open,
//   - bursts of 256 connections arriving at once,
//   - a client's latency while slowloris connections trickle their heads.
//
//   bench_http_front
//   TUMBRIX_BENCH_IDLE=20000 TUMBRIX_BENCH_SECONDS=5 bench_http_front

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ServerProcess;

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

const int kIdle = setting("TUMBRIX_BENCH_IDLE", 10000);
const int kSeconds = setting("TUMBRIX_BENCH_SECONDS", 3);
const int kBurst = 256;
const int kSlow = setting("TUMBRIX_BENCH_SLOW", 1000);
const char* kRequest = "GET /api/basic/tx/starter/data/ HTTP/1.1\r\nHost: bench\r\n\r\n";

int connectTo(int port, bool blocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one whole answer (head and Content-Length body); false on close or after 5 s.
bool readAnswer(int fd, std::string& buf) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    buf.clear();
    while (Clock::now() < until) {
        const size_t head = buf.find("\r\n\r\n");
        if (head != std::string::npos) {
            const char* cl = strcasestr(buf.c_str(), "Content-Length:");
            const size_t length = cl ? size_t(std::atol(cl + 15)) : 0;
            if (buf.size() >= head + 4 + length) return buf.compare(9, 3, "200") == 0;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char chunk[8192];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf.append(chunk, size_t(n));
    }
    return false;
}

struct Latency {
    double perSecond = 0, p50 = 0, p99 = 0, max = 0;
    long failures = 0;
};

// `clients` keep-alive clients asking for start data for `seconds`.
Latency measure(int port, int clients, double seconds) {
    std::vector<std::vector<float>> per(static_cast<size_t>(clients));
    std::atomic<long> failures{0};
    std::vector<std::thread> threads;
    const auto until = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            int fd = connectTo(port, true);
            std::string buf;
            while (Clock::now() < until) {
                const auto t0 = Clock::now();
                bool ok = fd >= 0 && send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL) > 0 &&
                          readAnswer(fd, buf);
                if (!ok) {
                    failures++;
                    if (fd >= 0) close(fd);
                    fd = connectTo(port, true);
                    continue;
                }
                per[size_t(c)].push_back(
                    std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
            }
            if (fd >= 0) close(fd);
        });
    }
    for (auto& t : threads) t.join();
    std::vector<float> all;
    for (auto& p : per) all.insert(all.end(), p.begin(), p.end());
    std::sort(all.begin(), all.end());
    Latency out;
    out.failures = failures;
    if (all.empty()) return out;
    out.perSecond = double(all.size()) / seconds;
    out.p50 = all[all.size() / 2];
    out.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    out.max = all.back();
    return out;
}

// Idle keep-alive connections: each asks once, reads its answer, then says nothing.
struct IdleCrowd {
    std::vector<int> fds;
    long failed = 0;
    IdleCrowd(int port, int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = connectTo(port, true);
            if (fd < 0) {
                failed++;
                continue;
            }
            fds.push_back(fd);
            send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL);
        }
        std::string buf;
        for (int fd : fds) failed += !readAnswer(fd, buf);
    }
    // Connections the server has closed meanwhile.
    long closedByServer() const {
        long n = 0;
        for (int fd : fds) {
            pollfd p{fd, POLLIN, 0};
            char c;
            n += poll(&p, 1, 0) > 0 && recv(fd, &c, 1, MSG_DONTWAIT) == 0;
        }
        return n;
    }
    ~IdleCrowd() {
        for (int fd : fds) close(fd);
    }
};

// Slowloris: heads that never end, one byte every half second each.
struct Trickle {
    std::vector<int> fds;
    std::atomic<bool> stop{false};
    std::atomic<long> cut{0};
    std::thread thread;
    Trickle(int port, int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = connectTo(port, true);
            if (fd < 0) continue;
            send(fd, "GET /api/basic/tx/starter/data/ HTTP/1.1\r\n", 41, MSG_NOSIGNAL);
            fds.push_back(fd);
        }
        thread = std::thread([this] {
            std::vector<bool> dead(fds.size(), false);
            while (!stop) {
                for (size_t i = 0; i < fds.size(); ++i)
                    if (!dead[i] && send(fds[i], "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
                        dead[i] = true;
                        cut++;
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    ~Trickle() {
        stop = true;
        thread.join();
        for (int fd : fds) close(fd);
    }
};

// A bare evhttp server on loopback in a child process of its own (its connections must not
// share this process's descriptors): the library giving the same answer with none of the
// front's limits.
class BareEvhttp {
  public:
    BareEvhttp() {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4096);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        child_ = fork();
        if (child_ == 0) serve(fd);
        close(fd);
    }
    ~BareEvhttp() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    int port = 0;

  private:
    [[noreturn]] static void serve(int fd) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        event_base* base = event_base_new();
        evhttp* http = evhttp_new(base);
        evhttp_set_gencb(
            http,
            [](evhttp_request* req, void*) {
                static const char kBody[] =
                    R"({"isPrivateAdsActive":0,"isCountDownActive":0,"systemTime":"02.01.2027 20:37","version":1,"adFreqInSec":0,"startAdLevel":0,"httpStatus":200,"resultCode":0})";
                evbuffer* out = evbuffer_new();
                evbuffer_add(out, kBody, sizeof kBody - 1);
                evhttp_add_header(evhttp_request_get_output_headers(req), "Content-Type",
                                  "application/json");
                evhttp_send_reply(req, 200, "OK", out);
                evbuffer_free(out);
            },
            nullptr);
        evhttp_accept_socket(http, fd);
        event_base_dispatch(base);
        _exit(0);
    }
    pid_t child_ = -1;
};

struct Servers {
    ServerProcess server;
    std::filesystem::path db;
    std::unique_ptr<BareEvhttp> bare;
    bool ok = false;
    Servers() {
        rlimit lim{};
        getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
        db = std::filesystem::temp_directory_path() /
             ("tumbrix-front-bench-" + std::to_string(::getpid()) + ".sqlite");
        ok = server.start({"--db", db.string(), "--threads", "4", "--max-connections", "19000",
                           "--idle-timeout", "60", "--request-timeout", "5"});
        bare = std::make_unique<BareEvhttp>();
    }
    ~Servers() {
        server.stop();
        for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + tail);
    }
    int port(bool ours) const { return ours ? server.port : bare->port; }
};

Servers& servers() {
    static Servers s;
    return s;
}

void report(benchmark::State& state, const Latency& l) {
    state.counters["req_per_s"] = l.perSecond;
    state.counters["p50_ms"] = l.p50;
    state.counters["p99_ms"] = l.p99;
    state.counters["max_ms"] = l.max;
    state.counters["failed"] = double(l.failures);
}

void idleLoad(benchmark::State& state, bool ours) {
    Servers& s = servers();
    if (!s.ok) return state.SkipWithError("tumbrix-server did not start");
    for (auto _ : state) {
        IdleCrowd crowd(s.port(ours), kIdle);
        const Latency l = measure(s.port(ours), 4, kSeconds);
        report(state, l);
        state.counters["idle_open"] = double(crowd.fds.size()) - double(crowd.closedByServer());
        state.counters["idle_failed"] = double(crowd.failed);
        state.SetIterationTime(kSeconds);
    }
}

void burst(benchmark::State& state, bool ours) {
    Servers& s = servers();
    if (!s.ok) return state.SkipWithError("tumbrix-server did not start");
    for (auto _ : state) {
        std::vector<float> times(kBurst, 0);
        std::atomic<long> failed{0};
        std::vector<std::thread> threads;
        std::atomic<bool> go{false};
        for (int i = 0; i < kBurst; ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                const auto t0 = Clock::now();
                const int fd = connectTo(s.port(ours), true);
                std::string buf;
                const bool ok = fd >= 0 &&
                                send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL) > 0 &&
                                readAnswer(fd, buf);
                if (fd >= 0) close(fd);
                failed += !ok;
                times[size_t(i)] =
                    std::chrono::duration<float, std::milli>(Clock::now() - t0).count();
            });
        const auto t0 = Clock::now();
        go = true;
        for (auto& t : threads) t.join();
        const double all = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::sort(times.begin(), times.end());
        state.counters["burst_ms"] = all;
        state.counters["p50_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[times.size() * 99 / 100];
        state.counters["failed"] = double(failed);
        state.SetIterationTime(all / 1000);
    }
}

void slowloris(benchmark::State& state, bool ours) {
    Servers& s = servers();
    if (!s.ok) return state.SkipWithError("tumbrix-server did not start");
    for (auto _ : state) {
        Trickle trickle(s.port(ours), kSlow);
        const Latency l = measure(s.port(ours), 4, std::max(kSeconds, 7));
        report(state, l);
        state.counters["slow_cut"] = double(trickle.cut);
        state.counters["slow"] = double(trickle.fds.size());
        state.SetIterationTime(std::max(kSeconds, 7));
    }
}

void BM_IdleConnections_Server(benchmark::State& s) {
    idleLoad(s, true);
}
void BM_IdleConnections_BareEvhttp(benchmark::State& s) {
    idleLoad(s, false);
}
void BM_Burst256_Server(benchmark::State& s) {
    burst(s, true);
}
void BM_Burst256_BareEvhttp(benchmark::State& s) {
    burst(s, false);
}
void BM_Slowloris_Server(benchmark::State& s) {
    slowloris(s, true);
}
void BM_Slowloris_BareEvhttp(benchmark::State& s) {
    slowloris(s, false);
}

BENCHMARK(BM_IdleConnections_Server)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleConnections_BareEvhttp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Burst256_Server)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Burst256_BareEvhttp)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slowloris_Server)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Slowloris_BareEvhttp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
