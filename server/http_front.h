#pragma once
// The HTTP front: a few event loops on threads, each serving any number of connections without a
// thread apiece, with the limits that keep a slow, idle or greedy client from holding up others.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cors_policy.h"

struct event_base;
struct evhttp_request;

namespace tumbrix::server {

struct FrontOptions {
    std::string host = "127.0.0.1";
    /// 0 picks a free port.
    int port = 6088;
    /// Event loops, one thread each.
    int loops = 4;
    /// Connections the kernel queues before they are accepted.
    int backlog = 4096;
    /// Open connections at most; one more is answered 503 and closed.
    int maxConnections = 16000;
    /// A keep-alive connection with nothing to say is closed after this long.
    double idleSeconds = 15;
    /// A whole request (head and body) must arrive within this long of the connection opening,
    /// or of the previous answer plus the idle time; trickling bytes does not extend it.
    double requestSeconds = 10;
    std::size_t maxHeaderBytes = 8192;
    std::size_t maxBodyBytes = 4096;
    /// On drain, requests in flight get this long to finish.
    double drainSeconds = 10;
};

class HttpFront;
struct FrontConnection;

/// One request and its answer. Lives until answered, which may be later on the same loop.
class Exchange {
  public:
    using Clock = std::chrono::steady_clock;

    std::string_view method() const { return method_; }
    /// The path as sent, without the query.
    const std::string& path() const { return path_; }
    /// A request header, empty when absent.
    std::string header(const char* name) const;
    std::string_view body() const { return body_; }
    /// The address the connection comes from.
    const std::string& peer() const { return peer_; }
    /// The loop this exchange runs on; its answer must be given there.
    int loop() const { return loop_; }
    Clock::time_point started() const { return started_; }

    void addHeader(const std::string& name, const std::string& value);
    void addHeaders(const HeaderList& headers);
    void reply(int status, std::string_view contentType, std::string_view body);
    /// Sends a whole open file (the exchange closes `fd`).
    void replyFile(int status, std::string_view contentType, int fd, std::int64_t size);

    bool answered() const { return status_ != 0; }
    int status() const { return status_; }
    std::int64_t bytesSent() const { return bytes_; }

    /// A name for the route the request took, for counting; set by the handler.
    std::string route = "other";

  private:
    friend class HttpFront;
    Exchange(HttpFront& front, evhttp_request* req, std::shared_ptr<FrontConnection> conn,
             int loop);
    void finish(int status, std::int64_t bytes);

    HttpFront& front_;
    evhttp_request* req_;
    std::shared_ptr<FrontConnection> conn_;
    int loop_;
    Clock::time_point started_;
    std::string method_;
    std::string path_;
    std::string peer_;
    std::string_view body_;
    int status_ = 0;
    std::int64_t bytes_ = 0;
};

using ExchangePtr = std::shared_ptr<Exchange>;

class HttpFront {
  public:
    using Handler = std::function<void(const ExchangePtr&)>;
    /// Called on the loop thread once an exchange is answered.
    using Observer = std::function<void(const Exchange&)>;

    HttpFront(FrontOptions options, Handler handler, Observer observer);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Work run on each loop's own thread as it starts and after it stops (handles that belong
    /// to a loop are made and dropped there).
    void setLoopHooks(std::function<void(int loop)> start, std::function<void(int loop)> end);

    /// Opens the listeners; returns the port, or -1 when it cannot.
    int bind();
    /// Serves on every loop until drained.
    void run();
    /// Stops taking connections, closes idle ones, lets requests in flight finish, then makes
    /// run() return. Safe from any thread, before or during run().
    void drain();

    int loops() const { return int(loops_.size()); }
    event_base* base(int loop) const;

    /// Connections open now.
    std::int64_t connections() const { return open_.load(std::memory_order_relaxed); }
    /// Connections refused for being over the cap, and closed for missing their deadline.
    std::uint64_t refused() const { return refused_.load(std::memory_order_relaxed); }
    std::uint64_t timedOut() const { return timedOut_.load(std::memory_order_relaxed); }

  private:
    struct Loop;
    friend class Exchange;
    friend struct Loop;

    void handle(Loop& loop, evhttp_request* req);
    void sweep(Loop& loop);
    void startDrain(Loop& loop);
    void answered(Exchange& exchange);

    FrontOptions options_;
    Handler handler_;
    Observer observer_;
    std::function<void(int)> loopStart_;
    std::function<void(int)> loopEnd_;
    std::vector<std::unique_ptr<Loop>> loops_;
    std::vector<std::thread> threads_;
    std::atomic<bool> draining_{false};
    std::atomic<std::int64_t> open_{0};
    std::atomic<std::uint64_t> refused_{0};
    std::atomic<std::uint64_t> timedOut_{0};
};

}  // namespace tumbrix::server
