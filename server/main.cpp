// tumbrix-server: the leaderboard the game saves scores to and reads ranks from.

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "leaderboard_server.h"

namespace {

using tumbrix::server::ServerOptions;
using tumbrix::server::StoreOptions;

// fromEnvironment() parses this text as well as printing it. An option's line must begin with its
// flag followed by a space, wrapped lines must not begin with "--", and "repeatable" must stand on
// the flag's own line for comma lists to work.
const char* kUsage =
    "usage: tumbrix-server [options]\n"
    "  --host HOST            address to listen on (default 127.0.0.1; 0.0.0.0 for everyone)\n"
    "  --port N               port (default 6088; 0 picks a free one)\n"
    "  --threads N            event loops, one thread each (default: the cores the process\n"
    "                         may run on, less the store's own busy threads, at most 8)\n"
    "  --backlog N            connections queued before they are accepted (default 4096)\n"
    "  --max-connections N    open connections at most; more are answered 503 (default 16000)\n"
    "  --idle-timeout S       an idle keep-alive connection closes after S seconds (default 15)\n"
    "  --request-timeout S    a request's head and body must arrive within S seconds "
    "(default 10)\n"
    "  --drain-timeout S      on SIGTERM, requests in flight get S seconds (default 10)\n"
    "  --save-rate N          saves a second one uid may send on average (default 1; 0: no "
    "limit)\n"
    "  --save-burst N         saves one uid may send at once (default 10)\n"
    "  --address-save-rate N  saves a second one address may send, for every player behind it\n"
    "                         (default 100; 0: no limit)\n"
    "  --address-save-burst N saves one address may send at once (default 400)\n"
    "  --trusted-proxy NET    (repeatable) a proxy, address or network (10.0.0.0/8), whose\n"
    "                         X-Forwarded-For names the client\n"
    "  --allow-origin O       (repeatable) let web pages from origin O, such as\n"
    "                         https://play.example.org, call the API from a browser\n"
    "  --web DIR              serve the built web game from DIR beside the API\n"
    "  --access-log FILE      one line per request to FILE ('-' stderr, the default; '' none)\n";

// Not scanned by fromEnvironment(), so --help, which takes no value, is not looked up as a
// variable.
const char* kEnvironment =
    "  --help                 this text\n"
    "Every option can be set in the environment too: --save-rate 5 is TUMBRIX_SAVE_RATE=5, a\n"
    "repeatable one takes a comma-separated list (TUMBRIX_ALLOW_ORIGIN=https://a,https://b).\n"
    "Options on the command line win over the environment.\n"
    "GET /health answers 200 while the store does, GET /metrics the Prometheus figures.\n";

// Takes the text only when strtol stops at its very end: "80x" stops at the x and is refused.
// Empty text would read as 0, hence its own test. On failure `out` keeps its value. The bounds
// must fit an int for the cast to be exact.
bool whole(const std::string& text, long low, long high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high) return false;
    out = int(v);
    return true;
}

bool decimal(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as a negated range so that "nan", which strtod accepts and which compares false with
    // everything, is refused.
    if (text.empty() || *end || !(v >= low && v <= high)) return false;
    out = v;
    return true;
}

// Takes one front option; false when `flag` is not one, `why` set when its value is bad.
bool takeOption(const std::string& flag, const std::string& v, ServerOptions& o, std::string& why) {
    auto& f = o.front;
    // Stays true for the text options; only whole() and decimal() can clear it.
    bool ok = true;
    if (flag == "--host") {
        f.host = v;
    } else if (flag == "--port") {
        ok = whole(v, 0, 65535, f.port);
    } else if (flag == "--threads") {
        ok = whole(v, 1, 256, f.loops);
    } else if (flag == "--backlog") {
        ok = whole(v, 1, 1 << 20, f.backlog);
    } else if (flag == "--max-connections") {
        ok = whole(v, 1, 10000000, f.maxConnections);
    } else if (flag == "--idle-timeout") {
        ok = decimal(v, 0.1, 3600, f.idleSeconds);
    } else if (flag == "--request-timeout") {
        ok = decimal(v, 0.1, 3600, f.requestSeconds);
    } else if (flag == "--drain-timeout") {
        ok = decimal(v, 0, 3600, f.drainSeconds);
    } else if (flag == "--save-rate") {
        ok = decimal(v, 0, 1e6, o.uidRate.perSecond);
    } else if (flag == "--save-burst") {
        ok = decimal(v, 1, 1e6, o.uidRate.burst);
    } else if (flag == "--address-save-rate") {
        ok = decimal(v, 0, 1e6, o.addressRate.perSecond);
    } else if (flag == "--address-save-burst") {
        ok = decimal(v, 1, 1e6, o.addressRate.burst);
    } else if (flag == "--trusted-proxy") {
        // The two repeatable options append, so a caller that wants a fresh list has to clear it
        // first.
        o.trustedProxies.push_back(v);
    } else if (flag == "--allow-origin") {
        o.allowOrigins.push_back(v);
    } else if (flag == "--web") {
        o.webDir = v;
    } else if (flag == "--access-log") {
        o.accessLog = v;
    } else {
        return false;
    }
    // A known flag with a bad value still returns true, so callers check `why` as well as the
    // result.
    if (!ok) why = "bad value for " + flag + ": " + v;
    return true;
}

bool take(const std::string& flag, const std::string& value, ServerOptions& o, StoreOptions& s,
          std::string& why) {
    // The store's options are tried only for flags the front does not know. True means the flag
    // was recognised, not that its value was good.
    return takeOption(flag, value, o, why) || s.take(flag, value, why);
}

// TUMBRIX_SAVE_RATE for --save-rate.
std::string environmentName(const std::string& flag) {
    std::string name = "TUMBRIX_";
    // The dashes in front are dropped and the inner ones become underscores: "--web" gives
    // TUMBRIX_WEB. The cast is there because toupper is undefined for negative chars.
    for (char c : flag.substr(2)) name += c == '-' ? '_' : char(std::toupper((unsigned char)c));
    return name;
}

// Reads every option named in the usage texts from the environment.
bool fromEnvironment(ServerOptions& o, StoreOptions& s, std::string& why) {
    std::istringstream lines(std::string(kUsage) + StoreOptions::usage());
    std::string line;
    while (std::getline(lines, line)) {
        const size_t dash = line.find("--");
        // Skips wrapped lines and descriptions: the first "--" must also be the first character
        // that is not a space.
        if (dash == std::string::npos || line.find_first_not_of(' ') != dash) continue;
        // For "  --port N" the dashes are at 2 and the next space at 8, so six characters are
        // taken: "--port".
        const std::string flag = line.substr(dash, line.find(' ', dash) - dash);
        const char* value = std::getenv(environmentName(flag).c_str());
        if (!value) continue;
        const bool repeatable = line.find("repeatable") != std::string::npos;
        std::string text = value;
        size_t from = 0;
        while (true) {
            const size_t comma = repeatable ? text.find(',', from) : std::string::npos;
            // With no comma left, the huge count makes substr take the rest. "a,b" gives "a"
            // (comma at 1, `from` becomes 2) and then "b". A single-valued option keeps its
            // commas.
            const std::string one = text.substr(from, comma - from);
            if (!take(flag, one, o, s, why) || !why.empty()) {
                // take() leaves `why` empty when neither side knows the flag, so a message is
                // supplied here.
                if (why.empty()) why = "cannot use " + environmentName(flag);
                return false;
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return true;
}

// The command line replaces what the environment set; repeatable lists start over.
bool fromArguments(int argc, char** argv, ServerOptions& o, StoreOptions& s, std::string& why) {
    bool originsCleared = false, proxiesCleared = false;
    // Every option takes a value: they come in pairs.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        // A last flag without a value is refused before argv is read past its end.
        if (i + 1 >= argc) {
            why = "bad option " + a;
            return false;
        }
        // exchange returns the old value, so the list is cleared at the flag's first appearance
        // only: with A from the environment, passing B and then C leaves B and C. This has to come
        // before take() appends.
        if (a == "--allow-origin" && !std::exchange(originsCleared, true)) o.allowOrigins.clear();
        if (a == "--trusted-proxy" && !std::exchange(proxiesCleared, true))
            o.trustedProxies.clear();
        if (!take(a, argv[i + 1], o, s, why)) {
            why = "bad option " + a;
            return false;
        }
        // The flag was known but its value was not accepted; `why` already says so.
        if (!why.empty()) return false;
    }
    return true;
}

// More descriptors than connections, with room for the store, files and logs.
void fitConnectionsToDescriptors(ServerOptions& o) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges.
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
    // Read again because the raise can fail; the figure used is the one really in force.
    getrlimit(RLIMIT_NOFILE, &lim);
    // A limit of 4096 leaves 3840 connections. An unlimited one turns negative as a long, so the
    // test below leaves the setting alone.
    const long usable = long(lim.rlim_cur) - 256;
    if (usable > 0 && o.front.maxConnections > usable) {
        std::fprintf(stderr, "tumbrix-server: %ld descriptors allow %ld connections, not %d\n",
                     long(lim.rlim_cur), usable, o.front.maxConnections);
        o.front.maxConnections = int(usable);
    }
}

// SIGTERM and SIGINT go to one thread that waits for them, from the first instruction on, so
// none is lost while the server is still starting.
class Signals {
  public:
    Signals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGTERM);
        sigaddset(&set_, SIGINT);
        // Threads inherit this mask, so it must be set before any are started; otherwise a signal
        // could be delivered to one of them and end the process instead of reaching sigwait.
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
        // Writing to a connection the peer has closed then fails with EPIPE instead of killing the
        // process.
        std::signal(SIGPIPE, SIG_IGN);
    }
    void watch() {
        std::thread([this] {
            int sig = 0;
            sigwait(&set_, &sig);
            // Held through stop(), so serving(nullptr) cannot return, nor main() destroy the
            // server, while the call is running.
            std::lock_guard lock(mutex_);
            stopped_ = true;
            if (server_) server_->stop();
        }).detach();
    }
    /// Hands the server to the watcher; false when a signal came first.
    bool serving(tumbrix::server::LeaderboardServer* server) {
        // Under the lock a signal falls on one side or the other: before, and stopped_ is seen
        // here; after, and the watcher finds the server.
        std::lock_guard lock(mutex_);
        server_ = server;
        return !stopped_;
    }

  private:
    sigset_t set_;
    std::mutex mutex_;
    bool stopped_ = false;
    // Not owned; null until main() hands the server over and again once it has finished serving.
    tumbrix::server::LeaderboardServer* server_ = nullptr;
};

// One loop a core, leaving cores to the threads the store keeps busy itself (the SQLite
// writer serves every save: a loop beside it on its core slows them all).
int defaultLoops(const tumbrix::server::LeaderboardBackend& backend) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts the cores this process may use, which can be fewer than the machine
    // has.
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                           ? CPU_COUNT(&cores)
                           : int(std::thread::hardware_concurrency());
    // Four cores and one busy thread give 3 loops, sixteen give 8, and a single core still gives
    // 1. An unknown core count of 0 also ends at 1.
    return std::clamp(usable - backend.busyThreads(), 1, 8);
}

}  // namespace

// Exits with 0 after help or an orderly stop, 1 when the store, the port or serving fails, and 2
// for bad options.
int main(int argc, char** argv) {
    // Comes first so that threads started by the store or the server inherit the blocked signals.
    Signals signals;
    signals.watch();
    // Looked for ahead of parsing, since help has no value and would upset the flag and value
    // pairs.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s%s%s", kUsage, StoreOptions::usage(), kEnvironment);
            return 0;
        }
    }
    ServerOptions options;
    // --threads accepts 1 to 256, so 0 can only mean that nobody chose a number.
    options.front.loops = 0;  // chosen once the store is open
    StoreOptions stores;
    std::string why;
    // The order gives the command line the last word, and the first failure stops both.
    if (!fromEnvironment(options, stores, why) ||
        !fromArguments(argc, argv, options, stores, why)) {
        std::fprintf(stderr, "tumbrix-server: %s\n%s%s%s", why.c_str(), kUsage,
                     StoreOptions::usage(), kEnvironment);
        return 2;
    }
    // Has to run before the server is constructed from these options.
    fitConnectionsToDescriptors(options);

    // Declared before the server, which is built on it, so that it is destroyed after it.
    std::unique_ptr<tumbrix::server::LeaderboardBackend> backend;
    std::unique_ptr<tumbrix::server::LeaderboardServer> server;
    try {
        backend = tumbrix::server::openBackend(stores);
        if (options.front.loops == 0) options.front.loops = defaultLoops(*backend);
        server = std::make_unique<tumbrix::server::LeaderboardServer>(*backend, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbrix-server: %s\n", e.what());
        return 1;
    }
    // The real port, which differs from the option when that is 0.
    const int port = server->bind();
    if (port < 0) {
        std::fprintf(stderr, "tumbrix-server: cannot listen on %s:%d\n", options.front.host.c_str(),
                     options.front.port);
        return 1;
    }
    // A signal during start-up ends the program here without serving; a later one reaches stop().
    if (!signals.serving(server.get())) return 0;
    std::printf("tumbrix-server listening on http://%s:%d/api (%s, %d loops)\n",
                options.front.host.c_str(), port, backend->kind(), options.front.loops);
    // Piped stdout is buffered, so a parent waiting for this line would otherwise not see it while
    // the server runs.
    std::fflush(stdout);
    const bool served = server->serve();
    // Withdrawn before the reset, so that a late signal does not call stop() on a destroyed
    // server.
    signals.serving(nullptr);
    server.reset();
    std::fprintf(stderr, "tumbrix-server: drained, stopped\n");
    return served ? 0 : 1;
}
