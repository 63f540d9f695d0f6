/*
 * Checks the HTTP client through its public calls: send() returns a request handle, poll() moves
 * transfers on, and the handle then carries status, body and error flags. The first group talks to
 * a small socket server inside the test process. Its threads serve fixed paths and record what
 * they read under one mutex, while the test thread drives the client. The second group installs a
 * callback that supplies the replies, so no connection is made and a reply lands on a known poll.
 */
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::Http;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpRequestSpec;
using engine::ScriptedReply;
using ::testing::HasSubstr;

namespace {

using Clock = std::chrono::steady_clock;

// Every wait in these tests gives up after this long, so a broken client cannot hang the run.
constexpr auto kGiveUp = std::chrono::seconds(10);

// Bytes outside ASCII show that a body comes through unchanged. The escapes keep the comparison
// independent of the source file's encoding.
const std::string kHello = "hello, \xe4\xb8\x96\xe7\x95\x8c";  // "hello, 世界"
// 17 shifted by 20 bits is 17 MiB, or 17825792 bytes.
constexpr std::size_t kHugeBytes = 17u << 20;

// One request as the server read it. If a header is repeated, the later value replaces the earlier
// one in the map.
struct SeenRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the cast to unsigned char first.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A tiny HTTP/1.1 server on 127.0.0.1 with canned paths, one thread per connection.
//   /hello /missing /echo  plain replies
//   /held                  replies "late" once release() is called
//   /silent                reads the request and never answers
//   /redirect-hello /redirect-file  302 to /hello and to a file: URL
//   /huge                  a body bigger than the client accepts
//   /keep-alive            answers without closing and notes when the client hangs up
class TestServer {
  public:
    // Port 0 lets the system pick a free port, which getsockname() then reads back. The socket is
    // already listening when the constructor returns, so a client may connect at once, even before
    // the accept thread runs.
    TestServer() {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listenFd_, 16) != 0) {
            ADD_FAILURE() << "test server could not listen";
            // Leaves acceptThread_ unstarted, which is why the destructor asks joinable() first.
            return;
        }
        socklen_t len = sizeof addr;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }

    // The order matters. The stop flag and the wake-up come first so that every loop and wait can
    // end. The accept thread is joined next, after which no new connection thread can appear. Then
    // the connection threads are joined and the listening socket is closed.
    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (acceptThread_.joinable()) acceptThread_.join();
        std::vector<std::thread> conns;
        {
            std::lock_guard lock(mutex_);
            // The threads are moved out under the lock and joined without it. They take mutex_
            // themselves, in stopping() for instance, so joining while holding it would deadlock.
            conns.swap(connThreads_);
        }
        for (auto& t : conns) t.join();
        close(listenFd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // May come before or after the request for /held arrives: the waiting thread tests the flag
    // itself, so an early release is not lost.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // A request counts once it has been read in full and before it is answered. Tests wait on this
    // number to know that a transfer is under way.
    int requestsSeen() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(seen_.size());
    }

    bool clientHungUp() const {
        std::lock_guard lock(mutex_);
        return clientHungUp_;
    }

    // Returns a copy made under the lock, since a connection thread may append to seen_ at any
    // time. Before the first request it is an empty record.
    SeenRequest last() const {
        std::lock_guard lock(mutex_);
        return seen_.empty() ? SeenRequest{} : seen_.back();
    }

  private:
    bool stopping() const {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    // Polls for 20 ms at a time rather than blocking in accept(), so that a stop is noticed
    // quickly. The loop also ends by itself after 60 seconds.
    void acceptLoop() {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!stopping() && Clock::now() < end) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // The lock is held while the thread is added because the destructor swaps this vector.
            // The new thread owns fd and closes it however serve() ends.
            connThreads_.emplace_back([this, fd] {
                serve(fd);
                close(fd);
            });
        }
    }

    // Waits for readable data; false on stop, give-up or a closed peer.
    bool readSome(int fd, std::string& into, Clock::time_point end) {
        while (!stopping() && Clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            // 0 means that the peer closed the connection, a negative value is an error; both end
            // the reading.
            if (n <= 0) return false;
            into.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    // Reads up to the blank line that ends the head, splits the request line and the headers, then
    // reads on until the body has the announced length. It returns false if the peer leaves, time
    // runs out or the head grows past 64 KiB without ending.
    bool readRequest(int fd, SeenRequest& req) {
        // One deadline covers head and body together, so a slow sender cannot extend it piece by
        // piece.
        const auto end = Clock::now() + kGiveUp;
        std::string data;
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (data.size() > 65536 || !readSome(fd, data, end)) return false;

        const std::string head = data.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // For "GET /hello HTTP/1.1" the spaces are at 3 and 10. The method is the first 3
        // characters, and the path starts at 4 and is 10 - 3 - 1 = 6 long.
        const std::size_t sp1 = requestLine.find(' ');
        const std::size_t sp2 = requestLine.find(' ', sp1 + 1);
        req.method = requestLine.substr(0, sp1);
        req.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            // On the last header find() gives npos, so substr() takes the rest of the head and the
            // loop ends after this line. It is moved on before the colon check, so that skipping a
            // line without a colon still makes progress.
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            req.headers[lower(line.substr(0, colon))] = line.substr(v);
        }

        // Without a Content-Length nothing more is read, which is the usual case for a GET.
        std::size_t want = 0;
        if (auto it = req.headers.find("content-length"); it != req.headers.end())
            want = std::stoul(it->second);
        // The 4 skips the blank line's "\r\n\r\n". A single recv() can bring head and body
        // together, so part or all of the body may be here already.
        req.body = data.substr(headEnd + 4);
        while (req.body.size() < want)
            if (!readSome(fd, req.body, end)) return false;
        return true;
    }

    // send() may take only part of the data, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the whole test process.
    static void sendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client went away
            sent += static_cast<std::size_t>(n);
        }
    }

    // Each line in extraHeaders has to bring its own "\r\n", because the blank line that ends the
    // head follows directly.
    static void reply(int fd, int status, const std::string& reason, const std::string& body,
                      const std::string& extraHeaders = "") {
        sendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    }

    void serve(int fd) {
        // Limits each blocked send to 5 seconds. A client that stops reading, as one may in the
        // middle of /huge, then cannot hold this thread and the destructor that joins it.
        timeval sendLimit{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        SeenRequest req;
        if (!readRequest(fd, req)) return;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer goes out, so once a client has its reply last() already
            // shows the request.
            seen_.push_back(req);
        }
        if (req.path == "/hello") {
            reply(fd, 200, "OK", kHello);
        } else if (req.path == "/missing") {
            reply(fd, 404, "Not Found", "no such thing");
        } else if (req.path == "/echo") {
            reply(fd, 200, "OK", req.body);
        } else if (req.path == "/held") {
            std::unique_lock lock(mutex_);
            // Waiting gives up the mutex, so release() and the destructor can set their flags. The
            // lock is dropped again before the reply, which keeps network writes outside it.
            changed_.wait_for(lock, kGiveUp, [this] { return released_ || stop_; });
            lock.unlock();
            reply(fd, 200, "OK", "late");
        } else if (req.path == "/silent") {
            // Hold the connection open until the client hangs up or the test ends.
            std::string ignored;
            const auto end = Clock::now() + kGiveUp;
            while (readSome(fd, ignored, end)) ignored.clear();
        } else if (req.path == "/redirect-hello") {
            reply(fd, 302, "Found", "", "Location: /hello\r\n");
        } else if (req.path == "/redirect-file") {
            reply(fd, 302, "Found", "", "Location: file:///etc/passwd\r\n");
        } else if (req.path == "/huge") {
            reply(fd, 200, "OK", std::string(kHugeBytes, 'x'));
        } else if (req.path == "/keep-alive") {
            // No "Connection: close" here. In HTTP/1.1 the connection then stays open by default,
            // and it is up to the client to end it.
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
            std::string ignored;
            const auto end = Clock::now() + kGiveUp;
            while (readSome(fd, ignored, end)) ignored.clear();
            std::lock_guard lock(mutex_);
            // The loop above also ends when the server is stopping. Testing stop_ keeps the
            // server's own shutdown from passing for a hang-up by the client.
            clientHungUp_ = !stop_;
        } else {
            reply(fd, 500, "Unknown", "unknown path");
        }
    }

    // Stays open until the accept thread is joined, as that thread polls it.
    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    // Guards the three flags, seen_ and connThreads_. It is mutable so that the const readers can
    // lock it.
    mutable std::mutex mutex_;
    // Notified by release() and the destructor; the /held path is what waits on it.
    std::condition_variable changed_;
    bool stop_ = false;
    bool released_ = false;
    bool clientHungUp_ = false;
    std::vector<SeenRequest> seen_;
    std::vector<std::thread> connThreads_;
};

// Polls until `done` holds or the give-up time passes; returns whether it held.
template <typename Pred>
bool pollUntil(Http& http, Pred done) {
    // The transfer moves on only through poll(), so the wait has to keep calling it. The condition
    // is tested once more at the end, which lets a result that came with the very last poll count.
    const auto end = Clock::now() + kGiveUp;
    while (!done() && Clock::now() < end) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

bool pollUntilDone(Http& http, const HttpRequest& r) {
    return pollUntil(http, [&] { return r.done(); });
}

HttpRequestSpec get(std::string url, double timeoutSeconds = 0) {
    HttpRequestSpec spec;
    spec.url = std::move(url);
    spec.timeoutSeconds = timeoutSeconds;
    return spec;
}

// Every test gets a fresh server and client. The client is declared last and so destroyed first,
// while the server is still there to see its connections close.
class HttpTest : public ::testing::Test {
  protected:
    // Loopback must never be sent through a proxy from the environment.
    void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }

    TestServer server;
    Http http;
};

// One expected outcome. A network error goes with status 0, and an HTTP error keeps the status and
// body that the server sent.
struct ReplyCase {
    const char* path;
    long status;
    bool httpError;
    bool networkError;
    std::string body;
};

// A redirect to another HTTP path is followed and ends in that path's answer. A redirect to a
// file: URL ends as a network error with status 0, not 302, and with no body.
TEST_F(HttpTest, RepliesFromLoopbackServer) {
    const ReplyCase cases[] = {
        {"/hello", 200, false, false, kHello},
        {"/missing", 404, true, false, "no such thing"},
        {"/redirect-hello", 200, false, false, kHello},
        {"/redirect-file", 0, false, true, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = http.send(get(server.url(c.path)));
        ASSERT_TRUE(pollUntilDone(http, *r));
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->httpError(), c.httpError);
        EXPECT_EQ(r->networkError(), c.networkError);
        EXPECT_EQ(r->body(), c.body);
        // The error text must be empty exactly when neither flag is set. For the 404 both sides
        // are false, for a 200 both are true.
        EXPECT_EQ(r->errorText().empty(), !c.httpError && !c.networkError) << r->errorText();
        EXPECT_EQ(server.last().method, "GET");
    }
    EXPECT_EQ(http.pending(), 0u);
}

// The answer itself does not close the connection, so the hang-up noted by the server has to come
// from the client. The polling goes on after the reply because the client may need it to close.
TEST_F(HttpTest, ConnectionIsNotHeldOpenAfterTheAnswer) {
    auto r = http.send(get(server.url("/keep-alive")));
    ASSERT_TRUE(pollUntilDone(http, *r));
    EXPECT_EQ(r->body(), "hello");
    // The server would keep it; the client has nothing more to send and hangs up.
    EXPECT_TRUE(pollUntil(http, [&] { return server.clientHungUp(); }));
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
    HttpRequestSpec spec;
    spec.method = HttpMethod::Post;
    spec.url = server.url("/echo");
    spec.headers = {{"Content-Type", "application/json"}, {"X-Tumbrix-Token", "abc 123"}};
    spec.body = "{\"name\":\"\xe7\x8e\xa9\xe5\xae\xb6\",\"score\":42}";  // "玩家"
    auto r = http.send(spec);
    ASSERT_TRUE(pollUntilDone(http, *r));

    ASSERT_FALSE(r->networkError()) << r->errorText();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), spec.body);
    SeenRequest seen = server.last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, spec.body);
    EXPECT_EQ(seen.headers["content-type"], "application/json");
    EXPECT_EQ(seen.headers["x-tumbrix-token"], "abc 123");
    // "Expect: 100-continue" would make a client wait for an interim answer, and this server never
    // sends one.
    EXPECT_EQ(seen.headers.count("expect"), 0u);

    r->abort();  // too late: the result stands
    EXPECT_FALSE(r->networkError());
    EXPECT_EQ(r->body(), spec.body);
}

// Binds to port 0 to learn a free port number and closes the socket without ever listening. The
// connection is then refused, which must show as a network error and not as an HTTP status.
TEST_F(HttpTest, ClosedPortIsNetworkError) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);

    auto r = http.send(get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
    ASSERT_TRUE(pollUntilDone(http, *r));
    EXPECT_TRUE(r->networkError());
    EXPECT_FALSE(r->httpError());
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->errorText().empty());
}

TEST_F(HttpTest, TimeoutAgainstSilentServerIsNetworkError) {
    // The client's limit of 1 second is well below the 10 seconds the server holds the connection,
    // so it is the client that ends the wait.
    auto r = http.send(get(server.url("/silent"), 1.0));
    ASSERT_TRUE(pollUntilDone(http, *r));
    EXPECT_TRUE(r->networkError());
    EXPECT_FALSE(r->httpError());
    EXPECT_EQ(r->status(), 0);
    EXPECT_THAT(r->errorText(), HasSubstr("Timeout"));
}

// The refusal must happen inside send(): the handle is done before any poll. A line break in a
// header name or value would otherwise start a header line of its own in the request.
TEST_F(HttpTest, RefusesOtherSchemesAndBadHeadersAtOnce) {
    HttpRequestSpec badName = get(server.url("/hello"));
    badName.headers = {{"X-A: b\r\nX-Injected", "1"}};
    HttpRequestSpec badValue = get(server.url("/hello"));
    badValue.headers = {{"X-A", "b\r\nX-Injected: 1"}};
    const HttpRequestSpec specs[] = {
        get("file:///etc/passwd"),
        get("ftp://127.0.0.1/"),
        get("127.0.0.1/hello"),
        get(""),
        badName,
        badValue,
    };
    for (const HttpRequestSpec& spec : specs) {
        SCOPED_TRACE(spec.url);
        auto r = http.send(spec);
        EXPECT_TRUE(r->done());
        EXPECT_TRUE(r->networkError());
        EXPECT_FALSE(r->errorText().empty());
        EXPECT_TRUE(r->body().empty());
    }
    EXPECT_THAT(http.send(get("file:///etc/passwd"))->errorText(), HasSubstr("http"));
    EXPECT_EQ(http.pending(), 0u);
    // Were a transfer started after all, these polls would give it the chance to go out. The
    // server must still have seen nothing.
    for (int i = 0; i < 5; ++i) http.poll();
    EXPECT_EQ(server.requestsSeen(), 0);
}

TEST_F(HttpTest, PollDoesNotWaitForSlowServer) {
    auto r = http.send(get(server.url("/held")));
    http.poll();
    EXPECT_FALSE(r->done());
    // From here the server has the request and holds its answer back, so the single poll below
    // meets a transfer that truly has nothing to deliver.
    ASSERT_TRUE(pollUntil(http, [&] { return server.requestsSeen() == 1; }));
    http.poll();
    EXPECT_FALSE(r->done());
    EXPECT_EQ(http.pending(), 1u);

    server.release();
    ASSERT_TRUE(pollUntilDone(http, *r));
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "late");
}

TEST_F(HttpTest, AbortEndsTransferInFlight) {
    auto r = http.send(get(server.url("/silent")));
    // Waiting for the server to have read the request makes sure that the abort hits a running
    // transfer, not one still being set up.
    ASSERT_TRUE(pollUntil(http, [&] { return server.requestsSeen() == 1; }));
    r->abort();
    // The abort takes effect at once, without a poll, and the later poll must not change the
    // result.
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->networkError());
    EXPECT_THAT(r->errorText(), HasSubstr("abort"));
    EXPECT_EQ(http.pending(), 0u);
    http.poll();
    EXPECT_TRUE(r->networkError());
}

// Destroying the client has to finish every handle it gave out, whatever its state: one in flight,
// one never polled and one whose scripted reply is still to come.
TEST_F(HttpTest, RequestsOutliveClosedClient) {
    auto client = std::make_unique<Http>();
    auto connected = client->send(get(server.url("/silent")));
    ASSERT_TRUE(pollUntil(*client, [&] { return server.requestsSeen() == 1; }));
    auto neverPolled = client->send(get(server.url("/hello")));
    // Installed after the first two sends, so only the third request gets a scripted reply.
    client->setScripted([](const HttpRequestSpec&) { return ScriptedReply{}; });
    auto scripted = client->send(get(server.url("/hello")));

    client.reset();
    for (const auto& r : {connected, neverPolled, scripted}) {
        EXPECT_TRUE(r->done());
        EXPECT_TRUE(r->networkError());
        EXPECT_FALSE(r->errorText().empty());
        r->abort();  // the client is gone; must be harmless
    }
}

// The reply is a valid 200, but its size makes the client end it as a network error that mentions
// the limit.
TEST_F(HttpTest, OversizedReplyIsCutOff) {
    auto r = http.send(get(server.url("/huge")));
    ASSERT_TRUE(pollUntilDone(http, *r));
    EXPECT_TRUE(r->networkError());
    EXPECT_THAT(r->errorText(), HasSubstr("larger"));
}

// Scripted mode: no server at all, and the port below is never contacted.
const std::string kNowhere = "http://127.0.0.1:9/scripted";

// The callback runs inside send() and sees the full spec, yet the handle stays unfinished until
// the next poll. Callers therefore meet the same order of events as with a real transfer.
TEST(HttpScripted, ReplyLandsOnNextPollNotInsideSend) {
    Http http;
    std::vector<HttpRequestSpec> asked;
    http.setScripted([&](const HttpRequestSpec& spec) {
        asked.push_back(spec);
        return ScriptedReply{201, "made"};
    });
    EXPECT_TRUE(http.scripted());

    HttpRequestSpec spec = get(kNowhere);
    spec.method = HttpMethod::Post;
    spec.body = "{}";
    spec.headers = {{"X-Key", "v"}};
    auto r = http.send(spec);
    EXPECT_FALSE(r->done());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].url, kNowhere);
    EXPECT_EQ(asked[0].method, HttpMethod::Post);
    EXPECT_EQ(asked[0].body, "{}");
    EXPECT_EQ(asked[0].headers, spec.headers);

    http.poll();
    EXPECT_TRUE(r->done());
    EXPECT_FALSE(r->networkError());
    EXPECT_FALSE(r->httpError());
    EXPECT_EQ(r->status(), 201);
    EXPECT_EQ(r->body(), "made");
    EXPECT_EQ(http.pending(), 0u);
}

// A delay of n leaves the request open for n polls and finishes it on poll n + 1. With 0 it is
// done on the first poll, with 4 on the fifth.
TEST(HttpScripted, DelayCountsPolls) {
    for (int delay : {0, 1, 4}) {
        SCOPED_TRACE(delay);
        Http http;
        http.setScripted([delay](const HttpRequestSpec&) {
            ScriptedReply reply;
            reply.delayPolls = delay;
            return reply;
        });
        auto r = http.send(get(kNowhere));
        for (int i = 0; i < delay; ++i) {
            http.poll();
            EXPECT_FALSE(r->done()) << "poll " << i + 1;
        }
        http.poll();
        EXPECT_TRUE(r->done());
    }
}

// A scripted reply sets the same flags as a real one: 404 and 503 are HTTP errors that keep their
// body, while a scripted network error gives status 0 and passes its own text on.
TEST(HttpScripted, RepliesMapToFlags) {
    struct Case {
        ScriptedReply reply;
        bool httpError;
        bool networkError;
        long status;
    };
    ScriptedReply down;
    down.networkError = true;
    down.errorText = "no route";
    const Case cases[] = {
        {{200, "ok"}, false, false, 200},
        {{404, "gone"}, true, false, 404},
        {{503, "busy"}, true, false, 503},
        {down, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.status);
        Http http;
        http.setScripted([&](const HttpRequestSpec&) { return c.reply; });
        auto r = http.send(get(kNowhere));
        http.poll();
        ASSERT_TRUE(r->done());
        EXPECT_EQ(r->httpError(), c.httpError);
        EXPECT_EQ(r->networkError(), c.networkError);
        EXPECT_EQ(r->status(), c.status);
        if (c.networkError)
            EXPECT_EQ(r->errorText(), "no route");
        else
            EXPECT_EQ(r->body(), c.reply.body);
    }
}

TEST(HttpScripted, AbortBeforeReplyWins) {
    Http http;
    // The final 2 is the delay in polls, so the reply would land on the third. The abort comes
    // after the first, and the four polls that follow go past the due time to show that the reply
    // is dropped.
    http.setScripted([](const HttpRequestSpec&) { return ScriptedReply{200, "ok", false, "", 2}; });
    auto r = http.send(get(kNowhere));
    http.poll();
    r->abort();
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->networkError());
    for (int i = 0; i < 4; ++i) http.poll();
    EXPECT_TRUE(r->networkError());
    EXPECT_TRUE(r->body().empty());
    EXPECT_EQ(http.pending(), 0u);
}

// The URL is checked before the callback is asked, so a script cannot give an answer to an address
// that the client would refuse.
TEST(HttpScripted, RefusedUrlIsNotScripted) {
    Http http;
    int asked = 0;
    http.setScripted([&](const HttpRequestSpec&) {
        ++asked;
        return ScriptedReply{};
    });
    auto r = http.send(get("file:///etc/passwd"));
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->networkError());
    EXPECT_EQ(asked, 0);
}

}  // namespace
