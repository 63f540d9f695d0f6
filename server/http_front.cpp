/*
 * Runs one libevent loop per thread, each with its own listener on a shared port, and turns
 * requests into Exchange objects for the handler. Construction builds the loops, bind() opens the
 * sockets, run() starts the threads and blocks, and drain() makes it return. A request enters
 * through handle(), and its answer goes through Exchange::finish() and answered() before libevent
 * sends it. The connection map and the pending count of a loop have no lock, so they belong to
 * that loop's thread; the open, refused and timed-out totals and the drain flag are atomics shared
 * by all loops. A periodic sweep() enforces deadlines, forgets closed connections and ends a
 * draining loop.
 */
#include "http_front.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <unordered_map>

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <event2/thread.h>

namespace tumbrix::server {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadAhead = 64 * 1024;

/// What the front knows of one connection beside libevent. The bufferevent is held by a
/// reference of our own so it can be looked at after libevent has let go of it.
struct FrontConnection {
    bufferevent* bev = nullptr;
    // Start of the wait being timed: the opening, the latest answer, or the latest sweep that
    // still saw unsent output.
    Clock::time_point phaseStart;
    // Selects the longer limit in sweep(), which adds the idle time once a first answer has been
    // given.
    bool answeredOnce = false;
    /// A request is with the handler: no deadline runs.
    bool busy = false;
    // Decided once as the connection is made and not changed later, even if others close
    // meanwhile; its requests get 503.
    bool overCapacity = false;
    bool noDelay = false;
    // Keeps the sweep from shutting the connection again, and from counting it as timed out twice,
    // while libevent has yet to release it.
    bool shut = false;
};

// One event loop with what hangs on it. Outside threads reach it only by activating `wake`;
// everything else happens on its own thread while it runs.
struct HttpFront::Loop {
    HttpFront* front = nullptr;
    int index = 0;
    event_base* base = nullptr;
    evhttp* http = nullptr;
    evhttp_bound_socket* listener = nullptr;
    int fd = -1;
    event* wake = nullptr;
    event* tick = nullptr;
    // Keyed by bufferevent because that is what libevent can give back for a request. Each entry
    // owns one reference, dropped by the sweep or by the destructor.
    std::unordered_map<bufferevent*, std::shared_ptr<FrontConnection>> connections;
    // Exchanges created but not yet answered; a drain waits for this to reach zero or for its
    // deadline.
    int pending = 0;
    bool draining = false;
    Clock::time_point drainDeadline;

    // Our references go first, then the HTTP server with its connections, then the events. The
    // base must be last, since all of them are registered with it.
    ~Loop() {
        for (auto& [bev, conn] : connections) bufferevent_decref(bev);
        if (http) evhttp_free(http);
        if (wake) event_free(wake);
        if (tick) event_free(tick);
        if (base) event_base_free(base);
    }
};

namespace {

// Splits into whole seconds and microseconds: 0.25 becomes 0 s and 250000 us, 2.5 becomes 2 s and
// 500000 us.
timeval toTimeval(double seconds) {
    timeval tv;
    tv.tv_sec = time_t(seconds);
    tv.tv_usec = suseconds_t((seconds - double(tv.tv_sec)) * 1e6);
    return tv;
}

double since(Clock::time_point t, Clock::time_point now) {
    return std::chrono::duration<double>(now - t).count();
}

// One listening socket; several on the same port share its connections through the kernel.
// `shared` false binds without sharing, to learn whether anyone else holds the port.
int listenSocket(const std::string& host, int port, int backlog, bool shared = true) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // The host may resolve to several addresses, IPv4 or IPv6. The loop below takes the first that
    // can be both bound and listened on; -1 means none could.
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Has to be set before bind, and on every socket of the group, or the kernel refuses the
        // second listener on the port.
        if (shared) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, backlog) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Asks the kernel which port a socket got, needed when port 0 let it choose. The port is stored in
// network byte order, hence ntohs.
int boundPort(int fd) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
}

// libevent clears every callback when it frees its connection; the event callback is the one
// it keeps set all along (the read callback is cleared while an answer is written).
bool released(bufferevent* bev) {
    // Only the event callback is asked for; null pointers tell libevent to skip the other values.
    bufferevent_event_cb eventCb = nullptr;
    bufferevent_getcb(bev, nullptr, nullptr, &eventCb, nullptr);
    return eventCb == nullptr;
}

// Ends the traffic but leaves the map entry and the open count alone; a later sweep removes both
// once released() is true.
void shutConnection(FrontConnection& c) {
    c.shut = true;
    // The loop reads end-of-stream next and libevent frees the connection its own way.
    shutdown(bufferevent_getfd(c.bev), SHUT_RDWR);
}

const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "";
    }
}

}  // namespace

// Copies method, path and peer out of the request, while the body stays a view into libevent's
// input buffer. Starting the clock here means the time spent receiving the request is not part of
// the measured duration.
Exchange::Exchange(HttpFront& front, evhttp_request* req, std::shared_ptr<FrontConnection> conn,
                   int loop)
    : front_(front), req_(req), conn_(std::move(conn)), loop_(loop), started_(Clock::now()) {
    switch (evhttp_request_get_command(req)) {
        case EVHTTP_REQ_GET:
            method_ = "GET";
            break;
        case EVHTTP_REQ_POST:
            method_ = "POST";
            break;
        case EVHTTP_REQ_HEAD:
            method_ = "HEAD";
            break;
        case EVHTTP_REQ_OPTIONS:
            method_ = "OPTIONS";
            break;
        default:
            method_ = "OTHER";
    }
    const evhttp_uri* uri = evhttp_request_get_evhttp_uri(req);
    const char* path = uri ? evhttp_uri_get_path(uri) : nullptr;
    // A missing or empty path becomes "/", so routing has at least one character to compare.
    path_ = path && *path ? path : "/";
    if (evhttp_connection* evcon = evhttp_request_get_connection(req)) {
        char* address = nullptr;
        ev_uint16_t port = 0;
        evhttp_connection_get_peer(evcon, &address, &port);
        if (address) peer_ = address;
    }
    evbuffer* in = evhttp_request_get_input_buffer(req);
    const size_t size = evbuffer_get_length(in);
    // The input may lie in several chunks; pullup with -1 joins them so that one view covers the
    // whole body. The view is good only while the request lives, so it must not be used after the
    // answer.
    if (size > 0) body_ = {reinterpret_cast<const char*>(evbuffer_pullup(in, -1)), size};
}

// An absent header and one sent with an empty value look the same to the caller.
std::string Exchange::header(const char* name) const {
    const char* v = evhttp_find_header(evhttp_request_get_input_headers(req_), name);
    return v ? v : "";
}

void Exchange::addHeader(const std::string& name, const std::string& value) {
    evhttp_add_header(evhttp_request_get_output_headers(req_), name.c_str(), value.c_str());
}

void Exchange::addHeaders(const HeaderList& headers) {
    for (const auto& [k, v] : headers) addHeader(k, v);
}

void Exchange::reply(int status, std::string_view contentType, std::string_view body) {
    // Only the first answer counts; a second call would touch a request libevent may already have
    // freed.
    if (answered()) return;
    if (!contentType.empty()) addHeader("Content-Type", std::string(contentType));
    evbuffer* out = evbuffer_new();
    evbuffer_add(out, body.data(), body.size());
    // Must come before the send: it can still add a header, and the observer it calls may read
    // request headers, which may be gone once libevent has the reply.
    finish(status, std::int64_t(body.size()));
    // libevent moves the content out of the buffer, so freeing the buffer afterwards does not cut
    // the answer short.
    evhttp_send_reply(req_, status, reasonFor(status), out);
    evbuffer_free(out);
}

// Owns `fd` from the moment of the call, so each path either closes it or hands it to the buffer.
void Exchange::replyFile(int status, std::string_view contentType, int fd, std::int64_t size) {
    if (answered()) {
        close(fd);
        return;
    }
    addHeader("Content-Type", std::string(contentType));
    evbuffer* out = evbuffer_new();
    // An empty file has nothing to attach, so its descriptor is closed here and the answer goes
    // out with an empty body.
    if (size > 0) {
        evbuffer_add_file(out, fd, 0, size);  // takes the descriptor
    } else {
        close(fd);
    }
    finish(status, size);
    evhttp_send_reply(req_, status, reasonFor(status), out);
    evbuffer_free(out);
}

// Common end of both reply methods. Storing a nonzero status is what makes answered() true, so
// `status` must not be 0.
void Exchange::finish(int status, std::int64_t bytes) {
    status_ = status;
    bytes_ = bytes;
    // Tells the client not to reuse the connection when the server is draining or the connection
    // was over the cap.
    if (front_.draining_.load(std::memory_order_relaxed) || (conn_ && conn_->overCapacity))
        addHeader("Connection", "close");
    if (conn_) {
        conn_->busy = false;
        conn_->answeredOnce = true;
        // Restarts the clock, so time the handler took is not charged to the client's wait for its
        // next request.
        conn_->phaseStart = Clock::now();
    }
    front_.answered(*this);
}

HttpFront::HttpFront(FrontOptions options, Handler handler, Observer observer)
    : options_(std::move(options)), handler_(std::move(handler)), observer_(std::move(observer)) {
    // libevent's locking has to be on before the first base is created, because drain() activates
    // events from other threads. The static makes it happen once per process.
    static const int threaded = evthread_use_pthreads();
    (void)threaded;
    const int count = options_.loops < 1 ? 1 : options_.loops;
    for (int i = 0; i < count; ++i) {
        auto loop = std::make_unique<Loop>();
        loop->front = this;
        loop->index = i;
        loop->base = event_base_new();
        // Two priorities: work handed back to the loop (answers from other threads) runs
        // before the next request is read.
        event_base_priority_init(loop->base, 2);
        loop->http = evhttp_new(loop->base);
        // The Loop stays at this address when its unique_ptr moves into loops_, so the callbacks
        // can keep the raw pointer.
        Loop* raw = loop.get();
        evhttp_set_allowed_methods(
            loop->http, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD | EVHTTP_REQ_OPTIONS);
        evhttp_set_max_headers_size(loop->http, ev_ssize_t(options_.maxHeaderBytes));
        evhttp_set_max_body_size(loop->http, ev_ssize_t(options_.maxBodyBytes));
        // This timeout restarts whenever bytes move, so it cannot stop a client that trickles; the
        // sweep's fixed deadline does that.
        const timeval idle = toTimeval(options_.idleSeconds);
        evhttp_set_timeout_tv(loop->http, &idle);
        evhttp_set_gencb(
            loop->http,
            [](evhttp_request* req, void* arg) {
                auto* l = static_cast<Loop*>(arg);
                l->front->handle(*l, req);
            },
            raw);
        // Every connection passes here first: counted, capped and given its deadline.
        evhttp_set_bevcb(
            loop->http,
            [](event_base* base, void* arg) -> bufferevent* {
                auto* l = static_cast<Loop*>(arg);
                // Our reference keeps the object readable for the sweep. The socket closes
                // with the object, not when libevent lets go of it (it only shuts it down
                // then): a number reused by a new connection while the old object still had
                // it registered would leave the new one unwatched.
                bufferevent* bev = bufferevent_socket_new(base, -1, BEV_OPT_CLOSE_ON_FREE);
                bufferevent_incref(bev);
                // libevent takes what it reads as it parses; this only bounds what a released
                // connection can still take in before the sweep closes it.
                bufferevent_setwatermark(bev, EV_READ, 0, kReadAhead);
                auto conn = std::make_shared<FrontConnection>();
                conn->bev = bev;
                conn->phaseStart = Clock::now();
                HttpFront& f = *l->front;
                // fetch_add returns the count before this connection. With a cap of 16000 the
                // 16000th sees 15999 and passes, while the next sees 16000 and is marked. It is
                // still accepted, so that its request can be answered with 503, and it counts as
                // open until swept.
                if (f.open_.fetch_add(1, std::memory_order_relaxed) >= f.options_.maxConnections) {
                    conn->overCapacity = true;
                    f.refused_.fetch_add(1, std::memory_order_relaxed);
                }
                l->connections.emplace(bev, std::move(conn));
                return bev;
            },
            raw);
        // Has no descriptor and is never given a timeout; it fires only when drain() activates it.
        loop->wake = event_new(
            loop->base, -1, 0,
            [](evutil_socket_t, short, void* arg) {
                auto* l = static_cast<Loop*>(arg);
                // The loop's own flag makes repeated drain() calls start the drain once, so the
                // deadline is not pushed back.
                if (l->front->draining_.load() && !l->draining) l->front->startDrain(*l);
            },
            raw);
        loop->tick = event_new(
            loop->base, -1, EV_PERSIST,
            [](evutil_socket_t, short, void* arg) {
                auto* l = static_cast<Loop*>(arg);
                l->front->sweep(*l);
            },
            raw);
        // Deadlines are checked four times a second, so a connection can outlive its limit by
        // about a quarter second.
        const timeval period = toTimeval(0.25);
        event_add(loop->tick, &period);
        loops_.push_back(std::move(loop));
    }
}

HttpFront::~HttpFront() {
    // Needed before the joins, since a loop with its persistent tick would not end by itself.
    // After a normal run() the thread list is already empty.
    drain();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

event_base* HttpFront::base(int loop) const {
    return loops_[size_t(loop)]->base;
}

int HttpFront::bind() {
    int port = options_.port;
    if (port != 0) {
        // Sharing the port between loops must not mean sharing it with another server that
        // already listens there: that one would get half the players.
        const int probe = listenSocket(options_.host, port, 1, false);
        if (probe < 0) return -1;
        close(probe);
    }
    for (auto& loop : loops_) {
        loop->fd = listenSocket(options_.host, port, options_.backlog);
        if (loop->fd < 0) return -1;
        // With port 0 the first loop lets the kernel choose, and the remaining loops then bind
        // that same number instead of getting one each.
        if (port == 0) port = boundPort(loop->fd);
        // TCP_NODELAY set here is inherited by every accepted connection.
        const int on = 1;
        setsockopt(loop->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        loop->listener = evhttp_accept_socket_with_handle(loop->http, loop->fd);
        if (!loop->listener) return -1;
    }
    return port;
}

// Call before run(): the loop threads read these without a lock.
void HttpFront::setLoopHooks(std::function<void(int)> start, std::function<void(int)> end) {
    loopStart_ = std::move(start);
    loopEnd_ = std::move(end);
}

void HttpFront::run() {
    for (auto& loop : loops_) {
        Loop* l = loop.get();
        // Both hooks run on the loop's thread, around the dispatch, so the end hook sees no more
        // events of that loop.
        threads_.emplace_back([this, l] {
            if (loopStart_) loopStart_(l->index);
            event_base_dispatch(l->base);
            if (loopEnd_) loopEnd_(l->index);
        });
    }
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void HttpFront::drain() {
    // The flag is set before the events are activated, because the wake callback checks it. An
    // event activated before run() stays queued in the base and fires when dispatch begins.
    draining_.store(true);
    for (auto& loop : loops_) event_active(loop->wake, 0, 0);
}

void HttpFront::handle(Loop& loop, evhttp_request* req) {
    std::shared_ptr<FrontConnection> conn;
    if (evhttp_connection* evcon = evhttp_request_get_connection(req)) {
        // Finds the record made when the connection opened; without one the request is still
        // served, but with no cap or deadline bookkeeping.
        auto it = loop.connections.find(evhttp_connection_get_bufferevent(evcon));
        if (it != loop.connections.end()) conn = it->second;
    }
    auto exchange = ExchangePtr(new Exchange(*this, req, conn, loop.index));
    // Counted before anything can answer, since a reply given inside the handler already
    // decrements it through answered().
    loop.pending++;
    if (conn) conn->busy = true;
    if (conn && conn->overCapacity) {
        exchange->route = "refused";
        exchange->reply(503, "application/json", R"({"error":"server full, try again"})");
        return;
    }
    // The handler may keep a copy of the pointer and reply later from a store callback; the
    // connection stays busy until then.
    handler_(exchange);
}

// `pending` is a plain int, which is why an exchange must be answered on its own loop's thread.
void HttpFront::answered(Exchange& exchange) {
    Loop& loop = *loops_[size_t(exchange.loop_)];
    loop.pending--;
    if (observer_) observer_(exchange);
}

// Checks each connection in order: forget it if released, leave it if busy, shut or still writing,
// close it if draining, else measure it against its deadline.
void HttpFront::sweep(Loop& loop) {
    const auto now = Clock::now();
    for (auto it = loop.connections.begin(); it != loop.connections.end();) {
        FrontConnection& c = *it->second;
        if (released(c.bev)) {
            bufferevent_decref(c.bev);
            it = loop.connections.erase(it);
            // The place in the cap is given back only here, so a closed connection can still count
            // until the next sweep.
            open_.fetch_sub(1, std::memory_order_relaxed);
            continue;
        }
        ++it;
        if (c.busy || c.shut) continue;
        // An answer still being written is not idleness: libevent's write timeout covers it.
        if (evbuffer_get_length(bufferevent_get_output(c.bev)) > 0) {
            c.phaseStart = now;
            continue;
        }
        if (loop.draining) {
            shutConnection(c);
            continue;
        }
        // With the defaults a new connection has 10 s to deliver its first request, and one that
        // was answered has 15 + 10 = 25 s for the next.
        const double limit = c.answeredOnce ? options_.idleSeconds + options_.requestSeconds
                                            : options_.requestSeconds;
        if (since(c.phaseStart, now) > limit) {
            timedOut_.fetch_add(1, std::memory_order_relaxed);
            shutConnection(c);
        }
    }
    // The loop ends early when no connection and no unanswered exchange is left; past the deadline
    // it ends regardless of what remains.
    if (loop.draining &&
        ((loop.connections.empty() && loop.pending == 0) || now > loop.drainDeadline))
        event_base_loopexit(loop.base, nullptr);
}

void HttpFront::startDrain(Loop& loop) {
    loop.draining = true;
    loop.drainDeadline =
        Clock::now() + std::chrono::milliseconds(long(options_.drainSeconds * 1000));
    // Removing the listener also closes its socket, so the kernel stops queuing new connections
    // for this loop.
    if (loop.listener) {
        evhttp_del_accept_socket(loop.http, loop.listener);
        loop.listener = nullptr;
    }
    // Closes idle connections at once instead of at the next tick, and lets a loop with nothing
    // open end right away.
    sweep(loop);
}

}  // namespace tumbrix::server
