#pragma once
// The leaderboard in Redis sorted sets, for deployments of several server processes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board.h"

namespace tumbrix::server {

/// A Redis node's address.
struct RedisAddress {
    std::string host;
    int port = 0;
    bool operator==(const RedisAddress&) const = default;
    std::string text() const { return host + ":" + std::to_string(port); }
    /// "HOST:PORT"; throws std::invalid_argument when it is not one.
    static RedisAddress parse(const std::string& text);
};

/// One sorted set holds the order (ZREVRANK is O(log n)) and, in its members, what a board
/// lists, scores included; a small hash per player holds its member and secret hash. A save is one Lua script
/// on the primary (the write, and the player's rank and row at that moment, whichever process
/// sends it), followed by WAIT for a replica; with replicas to read from, the rows around the
/// player are read as plain commands on one of them (a lone node answers them in the script).
/// A rank read is one read-only script, sent to a replica when there are some. Each loop's handle
/// keeps its own connections, on which every request of the loop is pipelined, and its own copy of
/// the top ten, read again on a short period and whenever a save or read comes back with a fresh
/// one.
///
/// With Sentinels the backend asks them for the primary at start and then every quarter
/// second; when it changes, every handle moves its saves to the new one.
class RedisBackend : public LeaderboardBackend {
  public:
    /// Finds the primary (directly or from the Sentinels) and checks it answers; throws
    /// std::runtime_error when it cannot.
    explicit RedisBackend(const StoreOptions& options);
    ~RedisBackend() override;
    RedisBackend(const RedisBackend&) = delete;
    RedisBackend& operator=(const RedisBackend&) = delete;

    std::unique_ptr<LeaderboardStore> attach(event_base* base) override;
    StoreCounters counters() const override;
    const char* kind() const override { return "redis"; }

    /// The primary now, and a number that changes whenever it does.
    std::pair<RedisAddress, uint64_t> primary() const;
    const std::vector<RedisAddress>& replicas() const { return replicas_; }
    const StoreOptions& options() const { return options_; }
    /// Replicas a save must reach.
    int waitReplicas() const { return waitReplicas_; }
    /// Asks the Sentinels again soon (a handle saw the primary refuse a write).
    void recheckPrimary();

    std::atomic<int64_t> errors{0};
    std::atomic<int64_t> scriptReloads{0};

  private:
    bool askSentinels();
    void watchSentinels();
    void upgradeMembers();
    bool stopping() const;

    StoreOptions options_;
    std::vector<RedisAddress> replicas_;
    std::vector<RedisAddress> sentinels_;
    int waitReplicas_ = 0;
    mutable std::mutex mutex_;
    RedisAddress primary_;
    uint64_t generation_ = 0;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool recheck_ = false;
    std::thread watcher_;
    // Rewrites, once, members written before they carried their score.
    std::thread upgrader_;
};

}  // namespace tumbrix::server
