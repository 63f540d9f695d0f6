#pragma once
// The leaderboard's HTTP face: start data, rank data and saves under /api, the operator's
// /health and /metrics, and the web game beside them.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "access_log.h"
#include "board.h"
#include "client_address.h"
#include "cors_policy.h"
#include "http_front.h"
#include "save_limiter.h"
#include "server_metrics.h"
#include "web_folder.h"

namespace tumbrix::server {

struct ServerOptions {
    FrontOptions front;
    /// Saves one uid may send: one a second on average, ten at once.
    RateRule uidRate{1, 10};
    /// Saves one address may send, for all the players behind it.
    RateRule addressRate{100, 400};
    /// Peers whose X-Forwarded-For names the client.
    std::vector<std::string> trustedProxies;
    /// Web pages (origins) that may call the API from a browser.
    std::vector<std::string> allowOrigins;
    /// Folder of the built web game to serve beside the API; empty for none.
    std::string webDir;
    /// Where the access log goes: "-" stderr, "" nowhere, else a file.
    std::string accessLog = "-";
};

/// Serves a store over HTTP until stop().
class LeaderboardServer {
  public:
    LeaderboardServer(LeaderboardBackend& backend, ServerOptions options);
    ~LeaderboardServer();

    /// Binds; returns the port, or -1 when it cannot.
    int bind();
    /// Serves until stopped and drained; false when a loop could not reach the store.
    bool serve();
    /// Drains: safe from any thread, before or during serve().
    void stop();

    /// Hex SHA-256 of an install secret.
    static std::string hashSecret(const std::string& secret);
    /// The start-data clock text, "dd.MM.yyyy HH:mm" in the server's local time.
    static std::string systemTime(std::chrono::system_clock::time_point now);
    /// The rank data answer for a board, as the client decodes it.
    static std::string answer(const Board& b);

  private:
    void attach(int loop);
    void handle(const ExchangePtr& ex);
    void startData(const ExchangePtr& ex);
    void rankData(const ExchangePtr& ex, const std::string& uid);
    void saveScore(const ExchangePtr& ex);
    void health(const ExchangePtr& ex);
    void metrics(const ExchangePtr& ex);
    void webFile(const ExchangePtr& ex);
    void observe(const Exchange& ex);
    std::string clientOf(const Exchange& ex) const;
    LeaderboardStore& store(const Exchange& ex) { return *stores_[size_t(ex.loop())]; }

    LeaderboardBackend& backend_;
    ServerOptions options_;
    SaveLimiter limiter_;
    TrustedProxies proxies_;
    CorsPolicy cors_;
    std::unique_ptr<WebFolder> web_;
    AccessLog log_;
    std::unique_ptr<HttpFront> front_;
    ServerMetrics metrics_;
    std::vector<std::unique_ptr<LeaderboardStore>> stores_;
    std::atomic<bool> storeFailed_{false};
};

}  // namespace tumbrix::server
