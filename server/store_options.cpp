/*
 * Turns command-line flags into store settings and opens the leaderboard backend they select. A
 * caller hands each flag and its value to take(), which checks the value with the helpers here and
 * stores it in the options. Once the flags are in, openBackend() reads those options and builds
 * either the Redis or the SQLite backend.
 */
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "board.h"
#include "redis_store.h"
#include "sqlite_store.h"

namespace tumbrix::server {

namespace {

// Splits at the last colon, so the host part may hold colons itself. "localhost:6379" has its
// colon at 9, leaving 6379 as the port; ":6379" and "localhost:" fail before any parsing.
bool hostPort(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    return !*end && port > 0 && port <= 65535;
}

// `out` is written only on success, so a refused value leaves the earlier setting or default in
// place. A number too big for long is clamped by strtol and then fails the range check.
bool count(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high) return false;
    out = int(v);
    return true;
}

}  // namespace

// False means only that the flag is unknown. A known flag with a bad value returns true and sets
// `why`, so the caller must check both. `why` must be empty on entry, because the repeatable flags
// read it to tell whether their address was accepted.
bool StoreOptions::take(const std::string& flag, const std::string& value, std::string& why) {
    auto address = [&](std::string& into) {
        if (!hostPort(value))
            why = flag + " wants HOST:PORT";
        else
            into = value;
    };
    if (flag == "--db") {
        db = value;
    } else if (flag == "--db-log-pages") {
        if (!count(value, 16, 1 << 24, dbLogPages)) why = "--db-log-pages wants 16 to 16777216";
    } else if (flag == "--redis") {
        address(redis);
    } else if (flag == "--redis-replica") {
        address(replicas.emplace_back());
        // The slot was appended before the check, so a refused address must take its empty entry
        // away again.
        if (!why.empty()) replicas.pop_back();
    } else if (flag == "--sentinel") {
        address(sentinels.emplace_back());
        if (!why.empty()) sentinels.pop_back();
    } else if (flag == "--redis-master") {
        if (value.empty()) why = "--redis-master wants a name";
        masterName = value;
    } else if (flag == "--redis-prefix") {
        prefix = value;
    } else if (flag == "--redis-wait") {
        if (!count(value, 0, 16, waitReplicas)) why = "--redis-wait wants 0 to 16";
    } else if (flag == "--redis-wait-ms") {
        if (!count(value, 1, 60000, waitMs)) why = "--redis-wait-ms wants 1 to 60000";
    } else if (flag == "--top-refresh-ms") {
        if (!count(value, 1, 60000, topRefreshMs)) why = "--top-refresh-ms wants 1 to 60000";
    } else {
        return false;
    }
    return true;
}

const char* StoreOptions::usage() {
    // Adjacent literals join into one string. The flags are listed by hand, so a change in take()
    // needs one here too.
    return "  --db FILE              SQLite file (default tumbrix-leaderboard.sqlite)\n"
           "  --db-log-pages N       pages of 4 KB its log holds before it starts over\n"
           "                         (default 65536)\n"
           "  --redis HOST:PORT      keep the board in Redis (the primary) instead of SQLite\n"
           "  --redis-replica HOST:PORT  a replica rank reads go to (repeatable)\n"
           "  --sentinel HOST:PORT   a Sentinel naming the primary (repeatable)\n"
           "  --redis-master NAME    the primary's name at the Sentinels (default tumbrix)\n"
           "  --redis-prefix P       key prefix in Redis (default tx:)\n"
           "  --redis-wait N         replicas a save must reach before it is acknowledged\n"
           "                         (default 1 with replicas or Sentinels, else 0)\n"
           "  --redis-wait-ms MS     how long a save waits for them (default 500)\n"
           "  --top-refresh-ms MS    how often the cached top ten is read again (default 200)\n";
}

std::unique_ptr<LeaderboardBackend> openBackend(const StoreOptions& options) {
    // Either a primary address or a Sentinel selects Redis; replicas alone still open SQLite.
    if (!options.redis.empty() || !options.sentinels.empty())
        return std::make_unique<RedisBackend>(options);
    return std::make_unique<SqliteBackend>(options.db, options.dbLogPages);
}

}  // namespace tumbrix::server
