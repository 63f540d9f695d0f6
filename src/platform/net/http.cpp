/*
 * Carries each request from send to completion along one of two paths: a real transfer on the
 * transport, or a canned reply held in a list. Sending checks the request, gives it a number from
 * a counter both paths share, and queues it. Each poll lands the due scripted replies first and
 * then whatever the transport reports as ended. On completion an entry leaves its list before its
 * request is filled in, and the observer is told last. Aborted requests leave their list the same
 * way, but the observer does not hear of them.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/net/http_transport.h"

namespace engine {
namespace {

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
    // A line break would let one header smuggle in further header lines, and a colon in a name
    // would push the rest of that name into the value.
    for (const auto& [name, value] : spec.headers) {
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos)
            return "bad header name: " + name;
        if (value.find_first_of("\r\n") != std::string::npos) return "bad header value for " + name;
    }
    return {};
}

// A transfer on the transport; `sent` is also its id there.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    std::size_t sent = 0;
};

// The reply is already decided at send time; the entry only waits for its moment to land.
struct Scripted {
    std::shared_ptr<HttpRequest> request;
    ScriptedReply reply;
    std::size_t sent = 0;
};

}  // namespace

struct Http::Impl {
    std::unique_ptr<HttpTransport> transport;
    std::vector<Transfer> transfers;
    std::vector<Scripted> scripted;
    Responder responder;
    Observer observer;
    // When empty, each reply's delayPolls decides instead.
    std::function<bool(std::size_t)> landsNow;
    std::size_t sent = 0;

    // The transport goes first, so no transfer is still running when the requests are ended.
    // Callers may hold their requests longer than the client lives, so each one is finished here
    // rather than left waiting.
    ~Impl() {
        transport.reset();
        for (auto& t : transfers) t.request->finishNetworkError("aborted: http client closed");
        transfers.clear();
        for (auto& s : scripted) s.request->finishNetworkError("aborted: http client closed");
        scripted.clear();
    }

    // Starts a real transfer; returns why it failed, or empty.
    std::string start(const Transfer& t, const HttpRequestSpec& spec) {
        // Made on demand, so a client that only ever gives scripted answers never creates a
        // transport.
        if (!transport) transport = makeHttpTransport();
        return transport->start(t.sent, spec);
    }

    void finish(HttpTransport::Finished& f) {
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [&f](const Transfer& t) { return t.sent == f.id; });
        // An id no longer in the list is ignored.
        if (it == transfers.end()) return;
        // The local copy keeps the request alive until the observer has returned, even if the
        // caller has dropped its own pointer.
        Transfer t = std::move(*it);
        transfers.erase(it);
        if (f.networkError)
            t.request->finishNetworkError(std::move(f.errorText));
        else
            t.request->finishReply(f.status, std::move(f.body));
        if (observer) observer(t.sent, *t.request);
    }

    void pollNetwork() {
        // Also guards the pointer below: a transfer is listed only after start() has made the
        // transport.
        if (transfers.empty()) return;
        for (HttpTransport::Finished& f : transport->poll()) finish(f);
    }

    void pollScripted() {
        // Land due replies in send order; the rest wait one more poll.
        std::vector<Scripted> due;
        // Due entries are all moved out before any request is finished, so an observer that sends
        // again can add to `scripted` without upsetting this loop. With delayPolls 2, two polls
        // count it down to 0 and the third lands the reply.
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
    // A refused request is done on return; it takes no number and joins no list.
    if (std::string why = refusal(spec); !why.empty()) {
        request->finishNetworkError(std::move(why));
        return request;
    }
    request->owner_ = this;

    if (impl_->responder) {
        // A copy, so a responder that swaps the responder out stays alive while it runs.
        const Responder respond = impl_->responder;
        // Taken before the responder runs, so a send made from inside the responder gets a later
        // number.
        const std::size_t sent = impl_->sent++;
        impl_->scripted.push_back({request, respond(spec), sent});
        return request;
    }

    Transfer t{request, impl_->sent++};
    // The transfer is listed only once the transport has accepted it, so a failed start is never
    // pending.
    if (std::string why = impl_->start(t, spec); !why.empty()) {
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

// Looks among real transfers, then scripted ones; a request in neither list is left alone.
void Http::abort(HttpRequest& request) {
    auto& ts = impl_->transfers;
    auto t = std::find_if(ts.begin(), ts.end(),
                          [&](const Transfer& x) { return x.request.get() == &request; });
    if (t != ts.end()) {
        // Holds the list's share of the request past the erase, so `request` stays valid even if
        // that was the last one.
        const Transfer gone = std::move(*t);
        ts.erase(t);
        impl_->transport->cancel(gone.sent);
        request.finishNetworkError("aborted");
        return;
    }
    auto& ss = impl_->scripted;
    auto s = std::find_if(ss.begin(), ss.end(),
                          [&](const Scripted& x) { return x.request.get() == &request; });
    if (s != ss.end()) {
        // Same here: without this share, the erase could destroy the request before it is
        // finished.
        const std::shared_ptr<HttpRequest> keep = std::move(s->request);
        ss.erase(s);
        keep->finishNetworkError("aborted");
    }
}

}  // namespace engine
