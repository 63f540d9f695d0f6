// HTTP transfers through libcurl's multi interface, for the desktop build.

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/base/error.h"
#include "platform/net/http_transport.h"

namespace engine {
namespace {

// A ninth redirect makes curl end the transfer with an error, which finish() reports as a network
// failure.
constexpr long kMaxRedirects = 8;

// The static keeps the result of a single curl_global_init call, so after a failure each later
// call throws the same error again without retrying.
void initCurlOnce() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) throw Error(std::string("curl init failed: ") + curl_easy_strerror(rc));
}

// Only `name` is lowered, so kExpect has to stay in lower case. The size test comes first because
// std::equal would otherwise read past the end of kExpect on a longer name.
bool isExpectHeader(std::string_view name) {
    static constexpr std::string_view kExpect = "expect";
    return name.size() == kExpect.size() &&
           std::equal(name.begin(), name.end(), kExpect.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// curl holds raw pointers into this object (the body, the error buffer, the object itself as write
// data), so it must keep one address from setUp() until the handle is cleaned up. That is why it
// lives behind a unique_ptr.
struct Transfer {
    std::size_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;  // curl reads it in place, so it lives here
    std::string replyBody;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes before the header list because curl uses the list in place. Either may still
    // be null when setUp() stopped early. A handle added to the multi must be removed from it
    // before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Runs inside curl_multi_perform, possibly many times per reply, each call bringing the next
// piece. Returning anything but the byte count offered tells curl to stop.
size_t onReplyData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the buffer never grows past the limit: a body of exactly
    // 16777216 bytes passes, one byte more ends the transfer.
    if (t->replyBody.size() + n > kMaxHttpBodyBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->replyBody.append(data, n);
    return n;
}

std::string curlFailure(const Transfer& t, CURLcode code) {
    // Comes first because curl's own code for this case is only a generic write error, which would
    // hide the reason.
    if (t.tooLarge) return "reply body larger than " + std::to_string(kMaxHttpBodyBytes) + " bytes";
    std::string text = curl_easy_strerror(code);
    if (t.errorBuffer[0] != '\0') text += std::string(": ") + t.errorBuffer;
    return text;
}

class CurlTransport final : public HttpTransport {
  public:
    CurlTransport() {
        initCurlOnce();
        multi_ = curl_multi_init();
        if (!multi_) throw Error("curl_multi_init failed");
    }

    // The order matters: handles leave the multi while both still exist, then clear() cleans them
    // up, and the multi itself goes last.
    ~CurlTransport() override {
        for (auto& t : transfers_) curl_multi_remove_handle(multi_, t->easy);
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    // On any failure the local unique_ptr frees the handle and headers, and the transfer never
    // enters transfers_, so poll() cannot report an id whose start failed.
    std::string start(std::size_t id, const HttpRequestSpec& spec) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        if (std::string why = setUp(*t, spec); !why.empty()) return why;
        const CURLMcode rc = curl_multi_add_handle(multi_, t->easy);
        if (rc != CURLM_OK) return std::string("curl_multi_add_handle: ") + curl_multi_strerror(rc);
        // Moves only the pointer; the Transfer that curl points into stays where it is.
        transfers_.push_back(std::move(t));
        return {};
    }

    std::vector<Finished> poll() override {
        std::vector<Finished> out;
        if (transfers_.empty()) return out;
        int running = 0;
        // Does whatever work is ready without blocking; onReplyData runs from here.
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message dies with the handle, so copy what we need first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            // finish() removes the handle from the multi, which invalidates `msg`, so nothing may
            // read it after this call.
            finish(easy, code, out);
        }
        return out;
    }

    // An unknown or already finished id is ignored. The handle leaves the multi before erase()
    // destroys the Transfer and cleans the handle up.
    void cancel(std::size_t id) override {
        auto t = std::find_if(transfers_.begin(), transfers_.end(),
                              [id](const auto& x) { return x->id == id; });
        if (t == transfers_.end()) return;
        curl_multi_remove_handle(multi_, (*t)->easy);
        transfers_.erase(t);
    }

  private:
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;

    // Sets up the easy handle; returns why it failed, or empty.
    static std::string setUp(Transfer& t, const HttpRequestSpec& spec) {
        t.easy = curl_easy_init();
        if (!t.easy) return "curl_easy_init failed";
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, spec.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirect targets are limited separately, so a reply cannot send curl on to another
        // scheme such as file.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for timeouts, which would affect the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // The game asks seconds or minutes apart: a kept connection would sit idle on the
        // server far longer than the handshake it saves, so each one closes with its answer.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onReplyData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        if (spec.timeoutSeconds > 0) {
            // curl reads 0 ms as no limit, so a tiny timeout is raised to 1: 0.0004 s gives 0.4,
            // which the cast cuts to 0 and max() turns into 1.
            const long ms = std::max(1L, static_cast<long>(spec.timeoutSeconds * 1000.0));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        }
        if (spec.method == HttpMethod::Post) {
            t.requestBody = spec.body;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // With an explicit size, a body holding zero bytes is sent whole instead of being
            // measured as a C string.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.requestBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
        }

        bool callerSetExpect = false;
        for (const auto& [name, value] : spec.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // A failed append returns null and leaves the old list intact, so t.headers is
            // replaced only on success and the destructor can still free it.
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown) return "out of memory for headers";
            t.headers = grown;
            if (isExpectHeader(name)) callerSetExpect = true;
        }
        // No 100-continue round trip on larger POST bodies unless asked for.
        if (!callerSetExpect) {
            // A name with a colon and no value tells curl to leave out the header it would add
            // itself.
            curl_slist* grown = curl_slist_append(t.headers, "Expect:");
            if (!grown) return "out of memory for headers";
            t.headers = grown;
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return {};
    }

    void finish(CURL* easy, CURLcode code, std::vector<Finished>& out) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) return;
        // Taking ownership here keeps the handle and reply alive through the steps below, though
        // the list entry is gone. Both are freed on return.
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        Finished f;
        f.id = t->id;
        if (code == CURLE_OK) {
            // Any HTTP status counts as success here, 404 included; networkError is only for
            // transfers curl could not complete.
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
            f.body = std::move(t->replyBody);
        } else {
            f.networkError = true;
            f.errorText = curlFailure(*t, code);
        }
        out.push_back(std::move(f));
    }
};

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace engine
