#include "leaderboard_server.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

#include <httplib.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "input_check.h"

namespace tumbrix::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSecretHeader = "X-Tumbrix-Secret";
constexpr const char* kJson = "application/json";

Json item(const BoardEntry& e) {
    // The client's record, every field in its order.
    return Json{{"rank", e.rank},
                {"id", 0},
                {"uid", e.uid},
                {"nick", e.nick},
                {"appver", ""},
                {"diamond", ""},
                {"score", e.score},
                {"lastScore", 0},
                {"httpStatus", 0},
                {"resultCode", 0},
                {"savedLevel", e.savedLevel}};
}

std::string answer(const Board& b) {
    Json top = Json::array(), rest = Json::array();
    for (const auto& e : b.top10) top.push_back(item(e));
    for (const auto& e : b.rest) rest.push_back(item(e));
    Json j{
        {"top10", top}, {"rest", rest}, {"rank", b.rank}, {"httpStatus", 200}, {"resultCode", 0}};
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void fail(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(Json{{"error", why}}.dump(), kJson);
}

int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool SaveLimiter::allow(const std::string& address) {
    if (perSecond_ <= 0) return true;
    const int64_t now = secondsNow();
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > 60) {
        // Forget quiet addresses so the table stays small.
        for (auto it = windows_.begin(); it != windows_.end();)
            it = it->second.second < now - 1 ? windows_.erase(it) : std::next(it);
        lastSweep_ = now;
    }
    Window& w = windows_[address];
    if (w.second != now) w = {now, 0};
    return ++w.count <= perSecond_;
}

LeaderboardServer::LeaderboardServer(LeaderboardStore& store, ServerOptions options)
    : store_(store),
      options_(std::move(options)),
      limiter_(options_.saveRate),
      http_(std::make_unique<httplib::Server>()) {
    routes();
}

LeaderboardServer::~LeaderboardServer() = default;

std::string LeaderboardServer::hashSecret(const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("sha256 failed");
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

std::string LeaderboardServer::systemTime(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return text;
}

void LeaderboardServer::routes() {
    httplib::Server& s = *http_;
    const int threads = options_.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    // Small answers go out at once, not after the peer's delayed acknowledgement.
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(100000);
    s.set_keep_alive_timeout(30);
    // Bodies up to this size are read and then checked (over 4 KiB gets 400); a larger one is
    // refused before it is read, and its connection closed since the body is still in it.
    constexpr size_t kReadLimit = 64 * 1024;
    s.set_payload_max_length(kReadLimit);
    s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.has_header("Content-Length") &&
            std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) >
                kReadLimit) {
            fail(res, 400, "body too large");
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    s.Get("/api/basic/tx/starter/data/", [](const httplib::Request&, httplib::Response& res) {
        Json j{{"isPrivateAdsActive", 0},
               {"isCountDownActive", 0},
               {"systemTime", systemTime(std::chrono::system_clock::now())},
               {"version", 1},
               {"adFreqInSec", 0},
               {"startAdLevel", 0},
               {"httpStatus", 200},
               {"resultCode", 0}};
        res.set_content(j.dump(), kJson);
    });

    s.Get(R"(/api/basic/tx/start/get/([^/]*))",
          [this](const httplib::Request& req, httplib::Response& res) {
              const std::string uid = req.matches[1];
              if (!validUid(uid)) return fail(res, 400, "bad uid");
              try {
                  res.set_content(answer(store_.board(uid)), kJson);
              } catch (const std::exception& e) {
                  std::fprintf(stderr, "rank read failed: %s\n", e.what());
                  fail(res, 500, "store unavailable");
              }
          });

    s.Post("/api/basic/tx/save", [this](const httplib::Request& req, httplib::Response& res) {
        SaveRequest save;
        std::string why;
        if (!parseSave(req.body, save, why)) return fail(res, 400, why);
        if (!limiter_.allow(req.remote_addr)) return fail(res, 429, "too many saves");
        if (req.has_header(kSecretHeader)) {
            const std::string secret = req.get_header_value(kSecretHeader);
            if (secret.empty() || secret.size() > 256) return fail(res, 400, "bad secret");
            save.secretHash = hashSecret(secret);
        }
        try {
            Board board;
            if (store_.save(save, board) == SaveStatus::Refused)
                return fail(res, 403, "this uid belongs to another install");
            res.set_content(answer(board), kJson);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "save failed: %s\n", e.what());
            fail(res, 500, "store unavailable");
        }
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const char* why = res.status == 404 ? "not found" : "bad request";
            res.set_content(Json{{"error", why}}.dump(), kJson);
        }
    });
}

int LeaderboardServer::bind() {
    if (options_.port == 0) return http_->bind_to_any_port(options_.host);
    return http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool LeaderboardServer::serve() {
    return http_->listen_after_bind();
}

void LeaderboardServer::stop() {
    http_->stop();
}

}  // namespace tumbrix::server
