#pragma once
// The leaderboard's HTTP face: start data, rank data and saves under /api.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "board.h"
#include "cors_policy.h"
#include "web_folder.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace tumbrix::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    /// 0 picks a free port.
    int port = 6088;
    /// Saves a second one client address may send; 0 means no limit.
    int saveRate = 20;
    /// Connections served at once (each keep-alive client holds one).
    int threads = 64;
    /// Web pages (origins) that may call the API from a browser.
    std::vector<std::string> allowOrigins;
    /// Folder of the built web game to serve beside the API; empty for none.
    std::string webDir;
};

/// Counts saves per client address in one-second windows.
class SaveLimiter {
  public:
    explicit SaveLimiter(int perSecond) : perSecond_(perSecond) {}
    /// True when `address` may save now; counts the save.
    bool allow(const std::string& address);

  private:
    struct Window {
        int64_t second = 0;
        int count = 0;
    };
    int perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    int64_t lastSweep_ = 0;
};

/// Serves a store over HTTP until stop().
class LeaderboardServer {
  public:
    LeaderboardServer(LeaderboardStore& store, ServerOptions options);
    ~LeaderboardServer();

    /// Binds; returns the port, or -1 when it cannot.
    int bind();
    /// Serves until stop(); false when it could not.
    bool serve();
    void stop();

    /// Hex SHA-256 of an install secret.
    static std::string hashSecret(const std::string& secret);
    /// The start-data clock text, "dd.MM.yyyy HH:mm" in the server's local time.
    static std::string systemTime(std::chrono::system_clock::time_point now);
    /// The rank data answer for a board, as the client decodes it.
    static std::string answer(const Board& b);

  private:
    void routes();
    void webRoutes();

    LeaderboardStore& store_;
    ServerOptions options_;
    SaveLimiter limiter_;
    CorsPolicy cors_;
    std::unique_ptr<WebFolder> web_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace tumbrix::server
