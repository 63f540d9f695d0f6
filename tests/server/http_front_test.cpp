// The leaderboard server's HTTP front against clients that are slow, idle, greedy or hostile:
// each is bounded, and none holds up the others.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "client_address.h"
#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::ServerProcess;

/// A bare TCP connection, to send what no well-behaved client would.
class RawConnection {
  public:
    // Connects in blocking mode to the loopback port. A failure is only recorded in connected_, so
    // a test that depends on the connection has to check connected() itself.
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // The object owns its descriptor and closes it here, so a copy would close the same number
    // twice. Tests that keep several connections hold them through unique_ptr, which lets the
    // vector grow without copying them.
    ~RawConnection() { close(fd_); }
    bool connected() const { return connected_; }

    /// False once the server has closed the connection.
    bool send(const std::string& text) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would end the whole test process. A short write counts as failure too. The first send
        // after the server closes may still succeed, because the error shows only once the peer's
        // reset has come back, so callers send repeatedly or look for the close by reading.
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    /// What arrives until the server closes or `seconds` pass; `closed` tells which.
    std::string readUntilClosed(double seconds, bool& closed) {
        std::string out;
        closed = false;
        const auto until = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            // Polling in 20 ms steps lets the loop look at the deadline even when nothing arrives.
            // A timeout (0) and an interrupted poll (-1) are treated alike: try again until time
            // is up.
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[65536];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            // Zero is an orderly close and a negative result is an error such as a reset; both are
            // reported as closed.
            if (n <= 0) {
                closed = true;
                break;
            }
            out.append(buf, size_t(n));
        }
        return out;
    }
    /// The first answer's status line, waiting up to `seconds`.
    std::string statusLine(double seconds = 5) {
        std::string out;
        const auto until = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        // Stops at the first CRLF, but a read may already have taken in later headers or body.
        // Those bytes are dropped, so a following readUntilClosed sees only what came after them.
        while (Clock::now() < until && out.find("\r\n") == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, size_t(n));
        }
        // With no CRLF received, find gives npos and substr returns whatever did arrive, which is
        // an empty string if the server stayed silent.
        return out.substr(0, out.find("\r\n"));
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

const std::string kSave = R"({"uid":"1","nick":"ann","score":5})";

class HttpFrontTest : public ::testing::Test {
  protected:
    ServerProcess server;
    fs::path dir;

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's databases. Clearing the directory first removes what an earlier process with the
        // same id may have left.
        dir = fs::temp_directory_path() /
              ("tumbrix-front-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The server goes first, since it has its database open inside the directory that is then
        // removed.
        server.stop();
        fs::remove_all(dir);
    }
    // Takes the arguments by value because it appends the database path. ASSERT_TRUE on failure
    // returns from this helper only, not from the test that called it.
    void start(std::vector<std::string> args) {
        args.push_back("--db");
        args.push_back((dir / "board.sqlite").string());
        ASSERT_TRUE(server.start(args)) << "tumbrix-server did not start";
    }
    // Each line in `headers` must bring its own CRLF; the one added here is the blank line that
    // ends the head. No Content-Length is supplied, so how the server frames the body depends
    // entirely on what the caller passes.
    std::string post(const std::string& headers, const std::string& body) {
        return "POST /api/basic/tx/save HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n" + body;
    }
    // Opens a fresh connection on every call, so it shows that the server still accepts and
    // answers a newcomer, not just that an old connection works. No answer at all gives -1, which
    // no HTTP status can equal.
    int startDataStatus() {
        httplib::Client c("127.0.0.1", server.port);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        auto r = c.Get("/api/basic/tx/starter/data/");
        return r ? r->status : -1;
    }
};

TEST_F(HttpFrontTest, OversizedHeadsAndBodiesAreRefusedWhateverTheirEncoding) {
    start({"--threads", "1"});
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    const std::string chunk = std::string(2000, ' ');
    auto chunked = [&](int chunks) {
        std::string body;
        // A chunk's size is written in hexadecimal: 7d0 is 7*256 + 13*16 = 2000, the length of
        // `chunk`. Four hundred of them make 800000 bytes of body without any length declared up
        // front.
        for (int i = 0; i < chunks; ++i) body += "7d0\r\n" + chunk + "\r\n";
        return body + "0\r\n\r\n";
    };
    // An over-long head is cut off as soon as it passes the limit; libevent answers it 400.
    const std::vector<Case> cases = {
        {"a header line that never ends", post("X-Long: " + std::string(20000, 'a'), ""), "400"},
        {"many header lines",
         post(
             [] {
                 std::string h;
                 // Each line is at most 20 bytes, and all 400 add up to about 7900, so the refusal
                 // has to come from the head as a whole and not from one long line.
                 for (int i = 0; i < 400; ++i) h += "X-H" + std::to_string(i) + ": aaaaaaaaaa\r\n";
                 return h;
             }(),
             ""),
         "400"},
        {"a request line past the header limit",
         "GET /api/basic/tx/start/get/" + std::string(20000, '1') + " HTTP/1.1\r\n\r\n", "400"},
        {"a declared length far over the body limit", post("Content-Length: 600000000\r\n", kSave),
         "413"},
        {"a chunked body over the limit", post("Transfer-Encoding: chunked\r\n", chunked(400)),
         "413"},
        {"a chunked body within it",
         post("Transfer-Encoding: chunked\r\n",
              [] {
                  char size[16];
                  // kSave is 34 bytes, so this writes 22, its length in hexadecimal.
                  std::snprintf(size, sizeof size, "%zx", kSave.size());
                  return std::string(size) + "\r\n" + kSave + "\r\n0\r\n\r\n";
              }()),
         "200"},
        {"a body without a length is no body", post("", kSave), "400"},
    };
    for (const auto& c : cases) {
        // A connection for each case, because the server may close one it has refused. The case
        // with the huge declared length sends only kSave after it, so its 413 has to come from the
        // header alone, without waiting for the body.
        RawConnection conn(server.port);
        ASSERT_TRUE(conn.connected());
        conn.send(c.request);
        const std::string line = conn.statusLine();
        // The spaces on both sides match the status as a field of its own, as in "HTTP/1.1 413
        // ...", and not the same digits inside other text.
        EXPECT_NE(line.find(std::string(" ") + c.status + " "), std::string::npos)
            << c.what << ": " << line;
    }
    // A head or a body that keeps coming is not kept in memory: the server answers and stops
    // reading long before 4 MB have gone.
    auto cutOff = [&](const std::string& opening, const std::string& piece) {
        RawConnection endless(server.port);
        endless.send(opening);
        bool refused = false;
        // At most 2000 pieces of some 2000 bytes, about 4 MB. The loop ends early once a send
        // fails, which happens when the server has closed or reset the connection.
        for (int i = 0; i < 2000 && !refused; ++i) refused = !endless.send(piece);
        bool closed = false;
        const std::string answer = endless.readUntilClosed(5, closed);
        // Any one of the three shows the cut-off: a failed write, a close seen while reading, or
        // an answer that begins with a 4xx status. Which of them the client meets first depends on
        // timing.
        return refused || closed || answer.find("HTTP/1.1 4") == 0;
    };
    EXPECT_TRUE(cutOff(post("Transfer-Encoding: chunked\r\n", ""), "7d0\r\n" + chunk + "\r\n"));
    EXPECT_TRUE(cutOff("GET / HTTP/1.1\r\nX-Endless: ", chunk));
    EXPECT_EQ(startDataStatus(), 200);
}

TEST_F(HttpFrontTest, EveryShortLivedConnectionIsServed) {
    // One loop: each new connection gets the number the last one just gave back.
    start({"--threads", "1", "--save-rate", "0", "--address-save-rate", "0"});
    int answered = 0;
    const int attempts = 1000;
    for (int i = 0; i < attempts; ++i) {
        RawConnection conn(server.port);
        // The raw string pieces join around the number: i = 7 gives
        // {"uid":"7","nick":"p","score":1}. A new uid each time means no save has to match a row
        // that an earlier one left.
        const std::string body = R"({"uid":")" + std::to_string(i) + R"(","nick":"p","score":1})";
        // The head and the body in two writes, as many clients send them.
        conn.send(post(
            "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", ""));
        // Gives the server time to read the head on its own, so the body arrives as a separate
        // event instead of being merged with it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        conn.send(body);
        // Hung up as soon as the answer is in, as a browser or curl does.
        if (conn.statusLine().find(" 200 ") == std::string::npos) break;
        ++answered;
    }
    EXPECT_EQ(answered, attempts);
}

TEST_F(HttpFrontTest, ManyIdleConnectionsDoNotHoldUpAClient) {
    start({"--threads", "1"});
    // Far more than any thread pool: with a thread per connection these would take every one.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 300; ++i) {
        // These connections stay open until the test returns, so all 300 are still there when
        // startDataStatus asks for its answer below.
        idle.push_back(std::make_unique<RawConnection>(server.port));
        ASSERT_TRUE(idle.back()->connected());
    }
    // Some of them half-way through a request.
    for (int i = 0; i < 300; i += 3) idle[size_t(i)]->send("POST /api/basic/tx/save HTTP/1.1\r\n");
    EXPECT_EQ(startDataStatus(), 200);
}

TEST_F(HttpFrontTest, ATricklingClientIsCutOffAtItsDeadlineWhileOthersAreServed) {
    // The idle timeout of 30 s is far beyond the 8 s this test runs, so a cut within that time can
    // only come from the request deadline of 1 s.
    start({"--threads", "1", "--request-timeout", "1", "--idle-timeout", "30"});
    RawConnection slow(server.port);
    ASSERT_TRUE(slow.connected());
    slow.send("GET /api/basic/tx/starter/data/ HTTP/1.1\r\n");
    // A header byte every 100 ms never leaves the connection idle long enough for an
    // inactivity timeout; only the deadline for the whole head stops it.
    const auto until = Clock::now() + std::chrono::seconds(8);
    bool cut = false;
    int served = 0;
    while (Clock::now() < until && !cut) {
        cut = !slow.send("X");
        // Three probes are enough, and stopping there keeps later turns short. With a turn taking
        // about 100 ms, all three fit in before the one-second deadline ends the loop.
        if (served < 3 && startDataStatus() == 200) ++served;
        bool closed = false;
        // Paces the trickle and watches for the close at once. An error answer sent before the
        // close is read here and thrown away; only the close counts.
        slow.readUntilClosed(0.1, closed);
        cut = cut || closed;
    }
    EXPECT_TRUE(cut) << "the trickle was never cut off";
    EXPECT_EQ(served, 3) << "others were served meanwhile";
}

TEST_F(HttpFrontTest, AConnectionStaysHeldToItsDeadlineAfterASlowDownload) {
    const fs::path web = dir / "site";
    fs::create_directories(web);
    // 8 MiB, so that the answer is too large to leave the server in one go while the client is not
    // reading.
    const size_t size = 8 << 20;
    std::ofstream(web / "tumbrix.data", std::ios::binary) << std::string(size, 'd');
    start({"--web", web.string(), "--request-timeout", "1", "--idle-timeout", "1"});
    RawConnection conn(server.port);
    conn.send("GET /tumbrix.data HTTP/1.1\r\nHost: x\r\n\r\n");
    // Not read for a while: the answer sits half-written on the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    size_t got = 0;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (got < size && Clock::now() < until) {
        bool closed = false;
        // Counts the response head along with the body, so the loop can end with a few body bytes
        // still to come. The reads in the trickle loop below take those in.
        got += conn.readUntilClosed(0.05, closed).size();
        ASSERT_FALSE(closed) << "a slow reader is not cut off while the answer goes out";
    }
    ASSERT_GE(got, size);
    // Then it trickles its next request: that one is cut off like any other.
    conn.send("GET / HTTP/1.1\r\n");
    bool cut = false;
    const auto trickleUntil = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < trickleUntil && !cut) {
        cut = !conn.send("X");
        bool closed = false;
        conn.readUntilClosed(0.1, closed);
        cut = cut || closed;
    }
    EXPECT_TRUE(cut);
}

TEST_F(HttpFrontTest, ASecondServerDoesNotShareATakenPort) {
    start({});
    testing_support::ChildProcess second;
    // It gets a database of its own, so a lock on the first server's file cannot be what stops it;
    // the taken port is the only thing the two have in common.
    ASSERT_TRUE(second.start({TUMBRIX_SERVER_BINARY, "--port", std::to_string(server.port), "--db",
                              (dir / "other.sqlite").string()}));
    EXPECT_EQ(second.readLine(5), "") << "the loops share their port, but not with it";
    EXPECT_EQ(startDataStatus(), 200);
}

TEST_F(HttpFrontTest, IdleKeepAliveConnectionsAreClosed) {
    start({"--idle-timeout", "0.3"});
    RawConnection conn(server.port);
    conn.send("GET /api/basic/tx/starter/data/ HTTP/1.1\r\nHost: x\r\n\r\n");
    bool closed = false;
    // HTTP/1.1 keeps a connection open unless told otherwise, and this request does not ask for a
    // close. The end seen here is therefore the server's own doing, and one read collects both the
    // answer and the close.
    const std::string answer = conn.readUntilClosed(5, closed);
    EXPECT_NE(answer.find(" 200 "), std::string::npos);
    EXPECT_TRUE(closed) << "an idle keep-alive connection is closed by the server";
}

TEST_F(HttpFrontTest, ConnectionsOverTheCapAreAnswered503) {
    start({"--threads", "1", "--max-connections", "4"});
    std::vector<std::unique_ptr<RawConnection>> held;
    // These send nothing at all: an open connection takes a place under the cap even before its
    // first request.
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(server.port));
    // Let the loop accept them before the next one arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawConnection extra(server.port);
    extra.send("GET /api/basic/tx/starter/data/ HTTP/1.1\r\nHost: x\r\n\r\n");
    bool closed = false;
    const std::string answer = extra.readUntilClosed(5, closed);
    EXPECT_NE(answer.find(" 503 "), std::string::npos) << answer.substr(0, 80);
    EXPECT_TRUE(closed);
    // Destroying the connections closes their sockets. The loop below then allows at least 2.5 s
    // (50 turns of 50 ms) for the server to notice, and a 503 in the meantime just leads to
    // another try.
    held.clear();
    // Closed connections give their places back (the front counts them within a moment).
    int status = -1;
    for (int i = 0; i < 50 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = startDataStatus();
    }
    EXPECT_EQ(status, 200);
}

TEST_F(HttpFrontTest, ManyRangesGetTheFileOnceNotManyTimes) {
    const fs::path web = dir / "site";
    fs::create_directories(web);
    std::ofstream(web / "tumbrix.wasm", std::ios::binary) << std::string(8192, 'w');
    start({"--web", web.string()});
    std::string ranges = "bytes=0-8191";
    // Together with the first, 601 copies of the whole file: honouring each would send 601 * 8192
    // = 4923392 bytes. The plain 200 with 8192 bytes shows the Range header being set aside
    // instead of answered in parts.
    for (int i = 0; i < 600; ++i) ranges += ",0-8191";
    httplib::Client c("127.0.0.1", server.port);
    auto r = c.Get("/tumbrix.wasm", {{"Range", ranges}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body.size(), 8192u);
}

TEST_F(HttpFrontTest, SigtermRightAfterStartStopsTheServer) {
    for (int i = 0; i < 20; ++i) {
        testing_support::ChildProcess child;
        // Port 0 lets the system pick a free one. The same database path serves every attempt, so
        // later starts open whatever an interrupted one left behind.
        ASSERT_TRUE(child.start({TUMBRIX_SERVER_BINARY, "--port", "0", "--access-log", "", "--db",
                                 (dir / "board.sqlite").string()}));
        // Anywhere from before the store opens to just after the port does.
        std::this_thread::sleep_for(std::chrono::microseconds(i * 500));
        EXPECT_TRUE(child.terminates(5)) << "attempt " << i;
    }
}

TEST_F(HttpFrontTest, SigtermClosesIdleConnectionsAndExitsCleanly) {
    start({});
    RawConnection idle(server.port);
    idle.send("GET /api/basic/tx/starter/data/ HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(idle.statusLine().find(" 200 "), std::string::npos);
    EXPECT_TRUE(server.child.terminates(5)) << "kept alive by an idle connection";
    bool closed = false;
    // First takes in what is left of the answer after its status line, then waits for the close.
    idle.readUntilClosed(2, closed);
    EXPECT_TRUE(closed);
}

TEST_F(HttpFrontTest, HealthMetricsAndAnAccessLogWithoutTheSecret) {
    const fs::path log = dir / "access.log";
    start({"--access-log", log.string()});
    httplib::Client c("127.0.0.1", server.port);
    auto h = c.Get("/health");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->status, 200);
    ASSERT_EQ(c.Post("/api/basic/tx/save", {{"X-Tumbrix-Secret", "s3cret-of-install"}}, kSave,
                     "application/json")
                  ->status,
              200);
    // The uid "x" is not a number, hence 400; this is the request counted below under route "rank"
    // with that status.
    ASSERT_EQ(c.Get("/api/basic/tx/start/get/x")->status, 400);
    auto m = c.Get("/metrics");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->status, 200);
    EXPECT_NE(m->get_header_value("Content-Type").find("text/plain"), std::string::npos);
    // Each expected text runs to its newline, so a count of 1 cannot be matched by 10 or 12. The
    // values follow from the requests above: one good save, one refused rank and so one player on
    // the board.
    for (const char* expected : {
             "tumbrix_http_requests_total{route=\"save\",status=\"200\"} 1\n",
             "tumbrix_http_requests_total{route=\"rank\",status=\"400\"} 1\n",
             "tumbrix_http_request_duration_seconds_count{route=\"save\"} 1\n",
             "tumbrix_http_request_duration_seconds_bucket{route=\"save\",le=\"+Inf\"} 1\n",
             "tumbrix_board_players 1\n",
             "tumbrix_store_errors_total 0\n",
             "# TYPE tumbrix_http_request_duration_seconds histogram\n",
         })
        EXPECT_NE(m->body.find(expected), std::string::npos) << expected << m->body;

    // The log is read only after the server has ended, when no line can still be on its way to the
    // file.
    EXPECT_TRUE(server.child.terminates(5));
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The four are health, save, rank and metrics in the order sent, which puts the save at index
    // 1.
    ASSERT_EQ(lines.size(), 4u) << "one line a request";
    EXPECT_NE(lines[1].find(" 127.0.0.1 \"POST /api/basic/tx/save\" 200 "), std::string::npos)
        << lines[1];
    for (const auto& line : lines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(HttpFrontTest, HealthFollowsTheStore) {
    if (testing_support::redisServerPath().empty()) SKIP_OR_FAIL_WITHOUT("redis-server");
    testing_support::RedisProcess redis;
    ASSERT_TRUE(redis.start()) << "redis-server did not start";
    // Calls server.start directly, because the fixture's start() would add --db and this server
    // has to run on Redis.
    ASSERT_TRUE(server.start({"--redis", "127.0.0.1:" + std::to_string(redis.port)}));
    httplib::Client c("127.0.0.1", server.port);
    c.set_read_timeout(5);
    auto health = [&] {
        auto r = c.Get("/health");
        return r ? r->status : -1;
    };
    EXPECT_EQ(health(), 200);
    redis.child.stop();
    int status = 200;
    // Allows at least 5 s for the loss to be noticed. A missing answer (-1) ends the loop as well
    // and then fails the check, since the server must stay up and say 503 itself.
    for (int i = 0; i < 100 && status == 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = health();
    }
    EXPECT_EQ(status, 503) << "the store is gone";
}

TEST_F(HttpFrontTest, PlayersBehindOneAddressAreNotLockedOutButOneUidIsLimited) {
    // Two budgets apply to each save: 2 at once for a uid and 70 at once for an address, each
    // refilled by one a second. The sixty first saves and the few that follow stay within the 70.
    start({"--save-rate", "1", "--save-burst", "2", "--address-save-rate", "1",
           "--address-save-burst", "70", "--trusted-proxy", "127.0.0.0/8"});
    httplib::Client c("127.0.0.1", server.port);
    // Nagle's delay on small writes could stretch the sixty saves over seconds, long enough for
    // uid 1 to earn back a save and spoil the 429 below.
    c.set_tcp_nodelay(true);
    auto save = [&](int uid, const std::string& forwardedFor = "") {
        httplib::Headers h;
        if (!forwardedFor.empty()) h.emplace("X-Forwarded-For", forwardedFor);
        const std::string body = R"({"uid":")" + std::to_string(uid) + R"(","nick":"p","score":1})";
        return c.Post("/api/basic/tx/save", h, body, "application/json")->status;
    };
    int ok = 0;
    for (int uid = 1; uid <= 60; ++uid) ok += save(uid) == 200;
    EXPECT_EQ(ok, 60) << "sixty players behind one address saving in the same second";
    EXPECT_EQ(save(1), 200) << "the second of uid 1's burst";
    EXPECT_EQ(save(1), 429) << "past the burst";
    EXPECT_EQ(save(61), 200) << "another uid is not held up by it";

    // Behind a trusted proxy each forwarded client has its own address budget.
    for (int uid = 100; uid < 170; ++uid) save(uid, "203.0.113.9");
    // The seventy saves before this used up the budget of the rightmost hop. The leftmost address
    // here is new and would have been let through, so 429 proves which one is charged. Each uid is
    // new too, which rules out the uid limit.
    EXPECT_EQ(save(170, "203.0.113.7, 10.0.0.1, 203.0.113.9"), 429)
        << "the nearest untrusted hop is the client; the rest could be forged";
    EXPECT_EQ(save(171, "198.51.100.4"), 200);
    EXPECT_EQ(save(172, "198.51.100.4, 203.0.113.9"), 429) << "a forged hop on the left is ignored";
}

TEST(TrustedProxies, ClientIsTheNearestHopNotTrusted) {
    tumbrix::server::TrustedProxies proxies({"10.0.0.0/8", "192.168.1.7", "fd00::/8"});
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    // A peer outside the list is the client, whatever it forwards. Behind a listed one, hops are
    // read from the right and listed ones skipped, so a trusted last hop gives way to the address
    // before it. Spaces around a hop do not matter, and an IPv4 peer written in IPv6 form matches
    // the IPv4 range. The peer itself is the result when the header is empty, unreadable or names
    // trusted hops only.
    const Case cases[] = {
        {"203.0.113.5", "1.2.3.4", "203.0.113.5"},  // not a proxy: its header is ignored
        {"10.1.2.3", "1.2.3.4", "1.2.3.4"},
        {"10.1.2.3", "1.2.3.4, 10.9.9.9", "1.2.3.4"},
        {"192.168.1.7", " 5.6.7.8 ,1.2.3.4", "1.2.3.4"},
        {"192.168.1.8", "1.2.3.4", "192.168.1.8"},
        {"10.1.2.3", "", "10.1.2.3"},
        {"10.1.2.3", "not-an-address", "10.1.2.3"},
        {"fd12::1", "2001:db8::5", "2001:db8::5"},
        {"::ffff:10.0.0.9", "1.2.3.4", "1.2.3.4"},
        {"10.1.2.3", "10.0.0.2, 10.0.0.3", "10.1.2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxies.clientOf(c.peer, c.forwardedFor), c.client)
            << c.peer << " / " << c.forwardedFor;
    // An IPv4 prefix has at most 32 bits, and a host name is not an address: either one makes the
    // constructor throw instead of leaving the entry out.
    EXPECT_THROW(tumbrix::server::TrustedProxies({"10.0.0.0/33"}), std::invalid_argument);
    EXPECT_THROW(tumbrix::server::TrustedProxies({"proxy.local"}), std::invalid_argument);
}

TEST_F(HttpFrontTest, SettingsComeFromTheEnvironmentAndFlagsWin) {
    ::setenv("TUMBRIX_ALLOW_ORIGIN", "https://a.example,https://b.example", 1);
    ::setenv("TUMBRIX_SAVE_BURST", "1", 1);
    // The child takes a copy of the environment when it starts, so the variables are set just
    // before and can be removed right after, which keeps them from reaching servers that later
    // tests start.
    start({"--save-burst", "2"});
    ::unsetenv("TUMBRIX_ALLOW_ORIGIN");
    ::unsetenv("TUMBRIX_SAVE_BURST");
    httplib::Client c("127.0.0.1", server.port);
    // Asks with the second origin of the comma-separated list, not the first.
    auto pre = c.Options("/api/basic/tx/save", {{"Origin", "https://b.example"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(c.Post("/api/basic/tx/save", kSave, "application/json")->status, 200);
    EXPECT_EQ(c.Post("/api/basic/tx/save", kSave, "application/json")->status, 200)
        << "the flag's burst of 2, not the environment's 1";

    testing_support::ChildProcess bad;
    ::setenv("TUMBRIX_SAVE_RATE", "lots", 1);
    ASSERT_TRUE(bad.start({TUMBRIX_SERVER_BINARY, "--port", "0"}));
    ::unsetenv("TUMBRIX_SAVE_RATE");
    EXPECT_EQ(bad.readLine(5), "") << "a bad setting stops the server before it listens";
}

}  // namespace
