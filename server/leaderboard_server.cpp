#include "leaderboard_server.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "input_check.h"

namespace tumbrix::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSecretHeader = "X-Tumbrix-Secret";
constexpr const char* kJson = "application/json";

// Bytes in the UTF-8 sequence that starts at `s[i]`, or 0 when they are not UTF-8.
size_t utf8Length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + extra >= s.size()) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

// A JSON string exactly as the JSON library writes it (UTF-8 kept, controls escaped).
void appendString(std::string& out, std::string_view s) {
    const size_t start = out.size();
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t n = utf8Length(s, i);
            if (n == 0) {
                // Broken text is rare (checked on the way in): let the library replace it.
                out.resize(start);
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
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

// The client's record, every field in its order.
void appendItem(std::string& out, const BoardEntry& e) {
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
      cors_(options_.allowOrigins),
      http_(std::make_unique<httplib::Server>()) {
    if (!options_.webDir.empty()) web_ = std::make_unique<WebFolder>(options_.webDir);
    routes();
    webRoutes();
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
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "OPTIONS") {
            const std::string origin = req.get_header_value("Origin");
            res.status = cors_.allows(origin) ? 204 : 403;
            for (auto& [k, v] : cors_.preflightHeaders(origin)) res.set_header(k, v);
            return httplib::Server::HandlerResponse::Handled;
        }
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

    s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        for (auto& [k, v] : cors_.answerHeaders(req.get_header_value("Origin")))
            res.set_header(k, v);
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const char* why = res.status == 404 ? "not found" : "bad request";
            res.set_content(Json{{"error", why}}.dump(), kJson);
        }
    });
}

void LeaderboardServer::webRoutes() {
    if (!web_) return;
    // After the API routes, so /api is never a file.
    http_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        const auto file = web_->find(req.path);
        if (!file) return fail(res, 404, "not found");
        std::ifstream in(file->path, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return fail(res, 500, "cannot read file");
        res.set_content(std::move(body), file->contentType.c_str());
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
