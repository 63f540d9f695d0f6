#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace engine {
namespace {

// Replies larger than this are cut off as an error rather than filling memory.
constexpr std::size_t kMaxBodyBytes = 16u << 20;
constexpr long kMaxRedirects = 8;

void initCurlOnce() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) throw Error(std::string("curl init failed: ") + curl_easy_strerror(rc));
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Returns why the request cannot be sent, or empty when it can.
std::string refusal(const HttpRequestSpec& spec) {
    if (!startsWithNoCase(spec.url, "http://") && !startsWithNoCase(spec.url, "https://"))
        return "only http and https URLs are allowed: " + spec.url;
    for (const auto& [name, value] : spec.headers) {
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos)
            return "bad header name: " + name;
        if (value.find_first_of("\r\n") != std::string::npos) return "bad header value for " + name;
    }
    return {};
}

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;  // curl reads it in place, so it lives here
    std::string replyBody;
    bool tooLarge = false;
    std::size_t sent = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

struct Scripted {
    std::shared_ptr<HttpRequest> request;
    ScriptedReply reply;
    std::size_t sent = 0;
};

size_t onReplyData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->replyBody.size() + n > kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->replyBody.append(data, n);
    return n;
}

std::string curlFailure(const Transfer& t, CURLcode code) {
    if (t.tooLarge) return "reply body larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    std::string text = curl_easy_strerror(code);
    if (t.errorBuffer[0] != '\0') text += std::string(": ") + t.errorBuffer;
    return text;
}

}  // namespace

struct Http::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<Scripted> scripted;
    Responder responder;
    Observer observer;
    std::function<bool(std::size_t)> landsNow;
    std::size_t sent = 0;

    ~Impl() {
        for (auto& t : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            t->request->finishNetworkError("aborted: http client closed");
        }
        transfers.clear();
        for (auto& s : scripted) s.request->finishNetworkError("aborted: http client closed");
        scripted.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    CURLM* ensureMulti() {
        if (!multi) {
            initCurlOnce();
            multi = curl_multi_init();
            if (!multi) throw Error("curl_multi_init failed");
        }
        return multi;
    }

    // Sets up the easy handle; returns why it failed, or empty.
    std::string start(Transfer& t, const HttpRequestSpec& spec) {
        CURLM* m = ensureMulti();
        t.easy = curl_easy_init();
        if (!t.easy) return "curl_easy_init failed";
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, spec.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // The game asks seconds or minutes apart: a kept connection would sit idle on the
        // server far longer than the handshake it saves, so each one closes with its answer.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onReplyData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        if (spec.timeoutSeconds > 0) {
            const long ms = std::max(1L, static_cast<long>(spec.timeoutSeconds * 1000.0));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        }
        if (spec.method == HttpMethod::Post) {
            t.requestBody = spec.body;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.requestBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
        }

        bool callerSetExpect = false;
        for (const auto& [name, value] : spec.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown) return "out of memory for headers";
            t.headers = grown;
            if (startsWithNoCase(name, "expect") && name.size() == 6) callerSetExpect = true;
        }
        // No 100-continue round trip on larger POST bodies unless asked for.
        if (!callerSetExpect) {
            curl_slist* grown = curl_slist_append(t.headers, "Expect:");
            if (!grown) return "out of memory for headers";
            t.headers = grown;
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

        const CURLMcode rc = curl_multi_add_handle(m, e);
        if (rc != CURLM_OK) return std::string("curl_multi_add_handle: ") + curl_multi_strerror(rc);
        return {};
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers.erase(it);
        curl_multi_remove_handle(multi, easy);
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t->request->finishReply(status, std::move(t->replyBody));
        } else {
            t->request->finishNetworkError(curlFailure(*t, code));
        }
        if (observer) observer(t->sent, *t->request);
    }

    void pollNetwork() {
        if (transfers.empty()) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message dies with the handle, so copy what we need first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            finish(easy, code);
        }
    }

    void pollScripted() {
        // Land due replies in send order; the rest wait one more poll.
        std::vector<Scripted> due;
        for (auto it = scripted.begin(); it != scripted.end();) {
            if (landsNow ? landsNow(it->sent) : it->reply.delayPolls <= 0) {
                due.push_back(std::move(*it));
                it = scripted.erase(it);
            } else {
                --it->reply.delayPolls;
                ++it;
            }
        }
        for (auto& s : due) {
            if (s.reply.networkError)
                s.request->finishNetworkError(std::move(s.reply.errorText));
            else
                s.request->finishReply(s.reply.status, std::move(s.reply.body));
            if (observer) observer(s.sent, *s.request);
        }
    }
};

Http::Http() : impl_(std::make_unique<Impl>()) {}

Http::~Http() = default;

std::shared_ptr<HttpRequest> Http::send(HttpRequestSpec spec) {
    auto request = std::make_shared<HttpRequest>(spec.url);
    if (std::string why = refusal(spec); !why.empty()) {
        request->finishNetworkError(std::move(why));
        return request;
    }
    request->owner_ = this;

    if (impl_->responder) {
        // A copy, so a responder that swaps the responder out stays alive while it runs.
        const Responder respond = impl_->responder;
        const std::size_t sent = impl_->sent++;
        impl_->scripted.push_back({request, respond(spec), sent});
        return request;
    }

    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->sent = impl_->sent++;
    if (std::string why = impl_->start(*t, spec); !why.empty()) {
        request->finishNetworkError(std::move(why));
        return request;
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

void Http::poll() {
    impl_->pollScripted();
    impl_->pollNetwork();
}

void Http::setScripted(Responder responder) {
    impl_->responder = std::move(responder);
}

void Http::setDue(std::function<bool(std::size_t sent)> due) {
    impl_->landsNow = std::move(due);
}

void Http::setObserver(Observer observer) {
    impl_->observer = std::move(observer);
}

bool Http::scripted() const {
    return static_cast<bool>(impl_->responder);
}

std::size_t Http::pending() const {
    return impl_->transfers.size() + impl_->scripted.size();
}

void Http::abort(HttpRequest& request) {
    auto& ts = impl_->transfers;
    auto t = std::find_if(ts.begin(), ts.end(),
                          [&](const auto& x) { return x->request.get() == &request; });
    if (t != ts.end()) {
        std::unique_ptr<Transfer> gone = std::move(*t);
        ts.erase(t);
        curl_multi_remove_handle(impl_->multi, gone->easy);
        request.finishNetworkError("aborted");
        return;
    }
    auto& ss = impl_->scripted;
    auto s = std::find_if(ss.begin(), ss.end(),
                          [&](const Scripted& x) { return x.request.get() == &request; });
    if (s != ss.end()) {
        const std::shared_ptr<HttpRequest> keep = std::move(s->request);
        ss.erase(s);
        keep->finishNetworkError("aborted");
    }
}

}  // namespace engine
