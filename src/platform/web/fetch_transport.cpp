// HTTP transfers through the browser's fetch(), for the web build. The page's script keeps
// the transfers in flight (Module.tumbrixHttp); each poll takes the ones that ended.

#include <emscripten.h>

#include <cstdlib>
#include <unordered_set>

#include "platform/net/http_transport.h"

namespace engine {
namespace {

// Starts fetch() for transfer `id`; headers come as "name\nvalue\n" pairs. The reply lands in
// Module.tumbrixHttp.done as {id, status, body, error}.
// clang-format off
EM_JS(void, fetchStart, (int id, const char* method, const char* url, const char* headers,
                         const char* body, int bodyLength, double timeoutMs, double maxBytes), {
    const http = Module.tumbrixHttp = Module.tumbrixHttp || {live: {}, done: []};
    const lines = UTF8ToString(headers).split("\n");
    const sent = new Headers();
    for (let i = 0; i + 1 < lines.length; i += 2) sent.append(lines[i], lines[i + 1]);
    const init = {method: UTF8ToString(method), headers: sent, redirect: "follow"};
    if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodyLength);
    const control = new AbortController();
    init.signal = control.signal;
    let timer = 0;
    if (timeoutMs > 0) timer = setTimeout(() => control.abort("timeout"), timeoutMs);
    http.live[id] = control;
    const land = (reply) => {
        clearTimeout(timer);
        if (!(id in http.live)) return;
        delete http.live[id];
        reply.id = id;
        http.done.push(reply);
    };
    fetch(UTF8ToString(url), init)
        .then(async (r) => {
            const bytes = new Uint8Array(await r.arrayBuffer());
            if (bytes.length > maxBytes)
                land({error: "reply body larger than " + maxBytes + " bytes"});
            else
                land({status: r.status, body: bytes});
        })
        .catch((e) => land({error: control.signal.aborted && timer ? "timed out after " +
                                  timeoutMs + " ms" : "fetch failed: " + e}));
});

// The number of ended transfers waiting to be taken.
EM_JS(int, fetchEndedCount, (), {
    return Module.tumbrixHttp ? Module.tumbrixHttp.done.length : 0;
});

// Takes the oldest ended transfer: its id and status (0 for a network error) and a malloc'd
// buffer holding the body, or the error text, with its length.
EM_JS(int, fetchTakeEnded, (int* status, char** data, int* length), {
    const reply = Module.tumbrixHttp.done.shift();
    const bytes = reply.error !== undefined ? new TextEncoder().encode(reply.error) : reply.body;
    const buffer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, buffer);
    HEAP32[status >> 2] = reply.error !== undefined ? 0 : reply.status;
    HEAP32[data >> 2] = buffer;
    HEAP32[length >> 2] = bytes.length;
    return reply.id;
});

EM_JS(void, fetchCancel, (int id), {
    const http = Module.tumbrixHttp;
    if (!http || !(id in http.live)) return;
    const control = http.live[id];
    delete http.live[id];
    control.abort("cancelled");
});
// clang-format on

class FetchTransport final : public HttpTransport {
  public:
    ~FetchTransport() override {
        for (std::size_t id : live_) fetchCancel(static_cast<int>(id));
    }

    std::string start(std::size_t id, const HttpRequestSpec& spec) override {
        std::string headers;
        for (const auto& [name, value] : spec.headers) headers += name + "\n" + value + "\n";
        const bool post = spec.method == HttpMethod::Post;
        fetchStart(static_cast<int>(id), post ? "POST" : "GET", spec.url.c_str(), headers.c_str(),
                   spec.body.data(), static_cast<int>(spec.body.size()),
                   spec.timeoutSeconds > 0 ? spec.timeoutSeconds * 1000.0 : 0.0,
                   static_cast<double>(kMaxHttpBodyBytes));
        live_.insert(id);
        return {};
    }

    std::vector<Finished> poll() override {
        std::vector<Finished> out;
        while (fetchEndedCount() > 0) {
            int status = 0, length = 0;
            char* data = nullptr;
            Finished f;
            f.id = static_cast<std::size_t>(fetchTakeEnded(&status, &data, &length));
            std::string bytes(data, static_cast<std::size_t>(length));
            std::free(data);
            if (status == 0) {
                f.networkError = true;
                f.errorText = std::move(bytes);
            } else {
                f.status = status;
                f.body = std::move(bytes);
            }
            if (live_.erase(f.id) > 0) out.push_back(std::move(f));
        }
        return out;
    }

    void cancel(std::size_t id) override {
        fetchCancel(static_cast<int>(id));
        live_.erase(id);
    }

  private:
    std::unordered_set<std::size_t> live_;
};

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport() {
    return std::make_unique<FetchTransport>();
}

}  // namespace engine
