// tumbrix-server: the leaderboard the game saves scores to and reads ranks from.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "leaderboard_server.h"
#include "redis_store.h"
#include "sqlite_store.h"

namespace {

const char* kUsage =
    "usage: tumbrix-server [options]\n"
    "  --host HOST        address to listen on (default 127.0.0.1; 0.0.0.0 for everyone)\n"
    "  --port N           port (default 6088; 0 picks a free one)\n"
    "  --db FILE          SQLite file (default tumbrix-leaderboard.sqlite)\n"
    "  --redis HOST:PORT  keep the board in Redis instead of SQLite\n"
    "  --redis-prefix P   key prefix in Redis (default tx:)\n"
    "  --save-rate N      saves a second one client address may send (default 20; 0: no limit)\n"
    "  --threads N        connections served at once (default 64)\n"
    "  --allow-origin O   let web pages from origin O (e.g. https://play.example.org) call the\n"
    "                     API from a browser; repeatable\n"
    "  --web DIR          serve the built web game from DIR beside the API\n"
    "  --help             this text\n";

tumbrix::server::LeaderboardServer* running = nullptr;

void onSignal(int) {
    if (running) running->stop();
}

bool number(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 1000000) return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    tumbrix::server::ServerOptions options;
    std::string db = "tumbrix-leaderboard.sqlite";
    std::string redis;
    std::string prefix = "tx:";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (a == "--port" && hasValue && number(argv[i + 1], options.port) &&
                   options.port <= 65535) {
            ++i;
        } else if (a == "--db" && hasValue) {
            db = argv[++i];
        } else if (a == "--redis" && hasValue) {
            redis = argv[++i];
        } else if (a == "--redis-prefix" && hasValue) {
            prefix = argv[++i];
        } else if (a == "--save-rate" && hasValue && number(argv[i + 1], options.saveRate)) {
            ++i;
        } else if (a == "--threads" && hasValue && number(argv[i + 1], options.threads) &&
                   options.threads > 0) {
            ++i;
        } else if (a == "--allow-origin" && hasValue) {
            options.allowOrigins.push_back(argv[++i]);
        } else if (a == "--web" && hasValue) {
            options.webDir = argv[++i];
        } else {
            std::fprintf(stderr, "tumbrix-server: bad option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }

    std::unique_ptr<tumbrix::server::LeaderboardStore> store;
    try {
        if (!redis.empty()) {
            const size_t colon = redis.rfind(':');
            int port = 0;
            if (colon == std::string::npos || !number(redis.c_str() + colon + 1, port)) {
                std::fprintf(stderr, "tumbrix-server: --redis wants HOST:PORT\n");
                return 2;
            }
            store =
                std::make_unique<tumbrix::server::RedisStore>(redis.substr(0, colon), port, prefix);
        } else {
            store = std::make_unique<tumbrix::server::SqliteStore>(db);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbrix-server: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<tumbrix::server::LeaderboardServer> made;
    try {
        made = std::make_unique<tumbrix::server::LeaderboardServer>(*store, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbrix-server: %s\n", e.what());
        return 1;
    }
    tumbrix::server::LeaderboardServer& server = *made;
    const int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "tumbrix-server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    running = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("tumbrix-server listening on http://%s:%d/api (%s, %lld players)\n",
                options.host.c_str(), port, redis.empty() ? "sqlite" : "redis",
                static_cast<long long>(store->size()));
    std::fflush(stdout);
    const bool ok = server.serve();
    running = nullptr;
    return ok ? 0 : 1;
}
