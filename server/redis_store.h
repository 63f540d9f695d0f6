#pragma once
// The leaderboard in Redis sorted sets, for deployments of several server processes.

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"

struct redisContext;

namespace tumbrix::server {

/// One sorted set holds the order (ZREVRANK is O(log n)) and, in its members, what a board
/// lists; a hash per player holds its member, best score and secret hash. Every request is one
/// Lua script, so a save and the board it answers are one atomic step, whichever process sends
/// it.
class RedisStore {
  public:
    /// Connects to `host`:`port` and loads the script; throws std::runtime_error when it cannot.
    RedisStore(std::string host, int port, std::string prefix = "tx:");
    ~RedisStore();
    RedisStore(const RedisStore&) = delete;
    RedisStore& operator=(const RedisStore&) = delete;

    SaveStatus save(const SaveRequest& request, Board& out);
    Board board(const std::string& uid);
    int64_t size();

  private:
    struct Connection;
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> connect();
    // Runs the script; `args` follow the prefix. Returns the raw reply (caller frees).
    void* run(std::initializer_list<std::string_view> args);

    std::string host_;
    int port_;
    std::string prefix_;
    std::string scriptSha_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tumbrix::server
