/*
 * Routes each request to a small handler that checks its input, asks the store and answers as
 * JSON, metrics text or a web file. Each event loop has its own store handle, made by attach() on
 * that loop's thread, so handlers reach the store without sharing a handle. Store calls take
 * callbacks that hold the exchange and reply when the result arrives. Every answer then passes
 * through observe(), which feeds the metrics and the access log. bind() must succeed before
 * serve(), which blocks until stop() or a failed attach drains the front.
 */
#include "leaderboard_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "hex_digest.h"
#include "input_check.h"
#include "utf8.h"

namespace tumbrix::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSecretHeader = "X-Tumbrix-Secret";
constexpr const char* kJson = "application/json";

// A JSON string exactly as the JSON library writes it (UTF-8 kept, controls escaped).
void appendString(std::string& out, std::string_view s) {
    // Marks where this string begins, so a half-written copy can be taken back if the text turns
    // out to be broken.
    const size_t start = out.size();
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t n = decodeUtf8(s, i).length;
            if (n == 0) {
                // Broken text is rare (checked on the way in): let the library replace it.
                out.resize(start);
                // The library writes its own quotes, so the opening one was dropped by the resize
                // and none is added after.
                out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
            out.append(s.data() + i, n);
            i += n;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(u));
                    out += esc;
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
}

void appendInt(std::string& out, int64_t v) {
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
    // It writes no terminator, hence the append up to r.ptr.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

// The client's record, every field in its order.
void appendItem(std::string& out, const BoardEntry& e) {
    // The keys and constant fields are literal text; only rank, uid, nick, score and savedLevel
    // come from the entry.
    out += "{\"rank\":";
    appendInt(out, e.rank);
    out += ",\"id\":0,\"uid\":";
    appendString(out, e.uid);
    out += ",\"nick\":";
    appendString(out, e.nick);
    out += ",\"appver\":\"\",\"diamond\":\"\",\"score\":";
    appendInt(out, e.score);
    out += ",\"lastScore\":0,\"httpStatus\":0,\"resultCode\":0,\"savedLevel\":";
    appendInt(out, e.savedLevel);
    out += '}';
}

void appendList(std::string& out, const std::vector<BoardEntry>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        appendItem(out, list[i]);
    }
    out += ']';
}

}  // namespace

// Written by hand: it is most of a rank read's work, and a JSON tree of 21 records costs
// hundreds of allocations per answer.
std::string LeaderboardServer::answer(const Board& b) {
    std::string out;
    // A size estimate to avoid regrowing: 21 entries reserve 256 + 200 * 21 = 4456 bytes. Longer
    // content still works, at the cost of a reallocation.
    out.reserve(256 + 200 * (b.top10.size() + b.rest.size()));
    out += "{\"top10\":";
    appendList(out, b.top10);
    out += ",\"rest\":";
    appendList(out, b.rest);
    out += ",\"rank\":";
    appendInt(out, b.rank);
    out += ",\"httpStatus\":200,\"resultCode\":0}";
    return out;
}

namespace {

constexpr std::string_view kStartPath = "/api/basic/tx/starter/data/";
// Used as a prefix, with the uid following it; the other two paths must match whole.
constexpr std::string_view kRankPath = "/api/basic/tx/start/get/";
constexpr std::string_view kSavePath = "/api/basic/tx/save";

void fail(const ExchangePtr& ex, int status, const std::string& why) {
    // Built through the JSON library so that quotes in `why` are escaped.
    ex->reply(status, kJson, Json{{"error", why}}.dump());
}

// When this returns false the 405 has already been sent, so the caller must do nothing more with
// the exchange.
bool methodIs(const ExchangePtr& ex, std::string_view method, const char* allow) {
    if (ex->method() == method) return true;
    ex->addHeader("Allow", allow);
    fail(ex, 405, "method not allowed");
    return false;
}

}  // namespace

// The metrics get the same minimum of one loop that HttpFront applies, so each loop index has its
// slot there.
LeaderboardServer::LeaderboardServer(LeaderboardBackend& backend, ServerOptions options)
    : backend_(backend),
      options_(std::move(options)),
      limiter_(options_.uidRate, options_.addressRate),
      proxies_(options_.trustedProxies),
      cors_(options_.allowOrigins),
      log_(options_.accessLog),
      metrics_(options_.front.loops < 1 ? 1 : options_.front.loops) {
    if (!options_.webDir.empty()) web_ = std::make_unique<WebFolder>(options_.webDir);
    front_ = std::make_unique<HttpFront>(
        options_.front, [this](const ExchangePtr& ex) { handle(ex); },
        [this](const Exchange& ex) { observe(ex); });
    // Sized once, before any loop thread exists. Each thread then touches only its own element,
    // which is why no lock is needed.
    stores_.resize(size_t(front_->loops()));
    // Each loop gets its own handle on the store, made and dropped on the loop's thread.
    front_->setLoopHooks([this](int loop) { attach(loop); },
                         [this](int loop) { stores_[size_t(loop)].reset(); });
}

LeaderboardServer::~LeaderboardServer() = default;

int LeaderboardServer::bind() {
    return front_->bind();
}

// False means at least one loop failed to get its store, so the caller can tell a failed start
// from an ordinary stop.
bool LeaderboardServer::serve() {
    front_->run();
    return !storeFailed_;
}

// Runs as a loop's start hook. An exception leaving a thread would end the process, so a failure
// is turned into a drain of all loops.
void LeaderboardServer::attach(int loop) {
    try {
        stores_[size_t(loop)] = backend_.attach(front_->base(loop));
    } catch (const std::exception& e) {
        // A server that cannot reach its store on every loop stops rather than half serves.
        std::fprintf(stderr, "tumbrix-server: %s\n", e.what());
        storeFailed_ = true;
        front_->drain();
    }
}

void LeaderboardServer::stop() {
    front_->drain();
}

void LeaderboardServer::handle(const ExchangePtr& ex) {
    const std::string& path = ex->path();
    // A loop whose attach failed may still see requests before the drain closes it; its slot is
    // empty and must not be used.
    if (!stores_[size_t(ex->loop())]) return fail(ex, 503, "store unavailable");
    // Added before routing, so that error answers carry these headers too and a browser page can
    // read them.
    ex->addHeaders(cors_.answerHeaders(ex->header("Origin")));
    // Settled before the path is looked at, so a preflight is answered alike for any path.
    if (ex->method() == "OPTIONS") {
        ex->route = "preflight";
        const std::string origin = ex->header("Origin");
        ex->addHeaders(cors_.preflightHeaders(origin));
        return ex->reply(cors_.allows(origin) ? 204 : 403, "", "");
    }
    if (path == kStartPath) {
        ex->route = "start";
        if (methodIs(ex, "GET", "GET")) startData(ex);
    } else if (path.starts_with(kRankPath)) {
        ex->route = "rank";
        // "/api/basic/tx/start/get/42" leaves "42"; a bare prefix leaves an empty uid, which
        // rankData() refuses with 400.
        if (methodIs(ex, "GET", "GET")) rankData(ex, path.substr(kRankPath.size()));
    } else if (path == kSavePath) {
        ex->route = "save";
        if (methodIs(ex, "POST", "POST")) saveScore(ex);
    } else if (path == "/health") {
        ex->route = "health";
        if (methodIs(ex, "GET", "GET")) health(ex);
    } else if (path == "/metrics") {
        ex->route = "metrics";
        // Paths outside the fixed routes fall through to the web folder, except those under /api/,
        // where an unknown name gets a JSON 404.
        if (methodIs(ex, "GET", "GET")) metrics(ex);
    } else if (web_ && !path.starts_with("/api/")) {
        ex->route = "web";
        // HEAD is let through first, because methodIs() compares with a single method; anything
        // else gets a 405 naming both.
        if (ex->method() == "HEAD" || methodIs(ex, "GET", "GET, HEAD")) webFile(ex);
    } else {
        fail(ex, 404, "not found");
    }
}

void LeaderboardServer::startData(const ExchangePtr& ex) {
    Json j{{"isPrivateAdsActive", 0},
           {"isCountDownActive", 0},
           {"systemTime", systemTime(std::chrono::system_clock::now())},
           {"version", 1},
           {"adFreqInSec", 0},
           {"startAdLevel", 0},
           {"httpStatus", 200},
           {"resultCode", 0}};
    ex->reply(200, kJson, j.dump());
}

void LeaderboardServer::rankData(const ExchangePtr& ex, const std::string& uid) {
    if (!validUid(uid)) return fail(ex, 400, "bad uid");
    // The callback's copy of `ex` keeps the exchange alive until the store answers. The reply has
    // to be made on the exchange's own loop, so the callback must run there.
    store(*ex).board(uid, [ex](const StoreError& error, Board board) {
        if (!error.empty()) {
            std::fprintf(stderr, "rank read failed: %s\n", error.c_str());
            return fail(ex, 500, "store unavailable");
        }
        ex->reply(200, kJson, answer(board));
    });
}

void LeaderboardServer::saveScore(const ExchangePtr& ex) {
    SaveRequest save;
    std::string why;
    // Checked ahead of the limiter, so a malformed body does not use up a player's allowance.
    if (!parseSave(ex->body(), save, why)) return fail(ex, 400, why);
    const std::string secret = ex->header(kSecretHeader);
    // Without the header secretHash keeps its default. At most 256 bytes are taken, so 257 get a
    // 400 before any hashing.
    if (!secret.empty()) {
        if (secret.size() > 256) return fail(ex, 400, "bad secret");
        save.secretHash = hashSecret(secret);
    }
    if (!limiter_.allow(save.uid, clientOf(*ex), SaveLimiter::Clock::now()))
        return fail(ex, 429, "too many saves");
    store(*ex).save(save, [ex](const StoreError& error, SaveStatus status, Board board) {
        if (!error.empty()) {
            std::fprintf(stderr, "save failed: %s\n", error.c_str());
            return fail(ex, 500, "store unavailable");
        }
        // A refusal is a normal result of the store, not an error: it is answered 403 and not
        // logged as a failure.
        if (status == SaveStatus::Refused)
            return fail(ex, 403, "this uid belongs to another install");
        ex->reply(200, kJson, answer(board));
    });
}

void LeaderboardServer::health(const ExchangePtr& ex) {
    // Asks the store itself, so 200 means that this loop's handle got an answer and not merely
    // that the process is up.
    store(*ex).ping([ex](const StoreError& error) {
        if (!error.empty()) {
            std::fprintf(stderr, "health check failed: %s\n", error.c_str());
            return ex->reply(503, kJson, R"({"status":"store unavailable"})");
        }
        ex->reply(200, kJson, R"({"status":"ok"})");
    });
}

void LeaderboardServer::metrics(const ExchangePtr& ex) {
    store(*ex).size([this, ex](const StoreError& error, int64_t players) {
        const StoreCounters c = backend_.counters();
        Gauges g;
        g.connections = front_->connections();
        g.connectionsRefused = front_->refused();
        g.connectionsTimedOut = front_->timedOut();
        g.storeErrors = c.errors;
        g.scriptReloads = c.scriptReloads;
        g.primaryChanges = c.primaryChanges;
        // A failed count shows as -1 and the answer stays 200, so the other figures can be read
        // while the store is down.
        g.players = error.empty() ? players : -1;
        ex->reply(200, "text/plain; version=0.0.4; charset=utf-8", metrics_.text(g));
    });
}

void LeaderboardServer::webFile(const ExchangePtr& ex) {
    const auto file = web_->find(ex->path());
    if (!file) return fail(ex, 404, "not found");
    const int fd = ::open(file->path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Covers a file that vanished between the lookup and the open. The size comes from the open
    // descriptor, so it belongs to the file being sent even if the path is replaced meanwhile.
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return fail(ex, 404, "not found");
    }
    // Whole files only: a Range header is ignored rather than answered in many pieces.
    ex->addHeader("Accept-Ranges", "none");
    // A browser may keep a copy but has to ask again before using it.
    ex->addHeader("Cache-Control", "no-cache");
    // The descriptor belongs to the exchange from here on and must not be closed in this method.
    ex->replyFile(200, file->contentType, fd, st.st_size);
}

// The limiter and the access log both take the client from here, so they agree on who it is when a
// proxy stands in between.
std::string LeaderboardServer::clientOf(const Exchange& ex) const {
    return proxies_.clientOf(ex.peer(), ex.header("X-Forwarded-For"));
}

// Runs on the loop thread just before the answer is handed to libevent, so the time covers
// handling and the store but not delivery. The request headers can still be read at this point.
void LeaderboardServer::observe(const Exchange& ex) {
    const double seconds =
        std::chrono::duration<double>(Exchange::Clock::now() - ex.started()).count();
    metrics_.count(ex.loop(), ex.route, ex.status(), seconds);
    const std::string client = clientOf(ex);
    log_.write({client, ex.method(), ex.path(), ex.status(), ex.bytesSent(), seconds});
}

// SHA-256 as 64 hex digits; this is what goes into the save request in place of the secret.
std::string LeaderboardServer::hashSecret(const std::string& secret) {
    return hexDigest(secret, EVP_sha256());
}

std::string LeaderboardServer::systemTime(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // Local time of the server's zone, through the variant that fills our own struct, since
    // several loops may call this at once.
    localtime_r(&t, &tm);
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so 0 prints as 01 and 100 as 2000.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return text;
}

}  // namespace tumbrix::server
