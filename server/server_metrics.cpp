/*
 * Tallies answered requests and their latencies in one slot per loop, then merges the slots into a
 * Prometheus text page on demand. Counting locks only its own loop's slot, so loops do not contend
 * with each other, only briefly with a scrape. The slots are added into local maps under their
 * locks, and the page is built from those maps once the last lock is released.
 */
#include "server_metrics.h"

#include <cstdio>

namespace tumbrix::server {

namespace {

void line(std::string& out, const char* text) {
    out += text;
    out += '\n';
}

// Nine significant digits without trailing zeros, so 0.0025 prints as 0.0025 and 1 as 1; the
// longest result fits well within the buffer.
void number(std::string& out, double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    out += text;
}

void sample(std::string& out, const std::string& name, double v) {
    out += name;
    out += ' ';
    number(out, v);
    out += '\n';
}

}  // namespace

ServerMetrics::ServerMetrics(int loops) {
    // Held by pointer because a PerLoop contains a mutex and so cannot be moved when the vector
    // grows.
    for (int i = 0; i < loops; ++i) loops_.push_back(std::make_unique<PerLoop>());
}

// `loop` must be from 0 to one below the constructor's number, as it is used as an index directly.
void ServerMetrics::count(int loop, const std::string& route, int status, double seconds) {
    PerLoop& l = *loops_[size_t(loop)];
    std::lock_guard lock(l.mutex);
    l.requests[{route, status}]++;
    Latency& lat = l.latency[route];
    // Bounds are inclusive: 0.003 passes 0.0005, 0.001 and 0.0025 and lands at index 3 (up to
    // 0.005). Above 2.5 the search ends at index 12, the extra bucket without a bound.
    size_t b = 0;
    while (b < kBuckets.size() && seconds > kBuckets[b]) ++b;
    lat.buckets[b]++;
    lat.sum += seconds;
    lat.count++;
}

std::string ServerMetrics::text(const Gauges& g) const {
    std::map<std::pair<std::string, int>, std::uint64_t> requests;
    std::map<std::string, Latency> latency;
    for (const auto& l : loops_) {
        // Slots are locked one after another, so the totals may mix slightly different moments,
        // but within a slot the request and latency counts agree.
        std::lock_guard lock(l->mutex);
        for (const auto& [key, n] : l->requests) requests[key] += n;
        for (const auto& [route, lat] : l->latency) {
            Latency& sum = latency[route];
            for (size_t b = 0; b < lat.buckets.size(); ++b) sum.buckets[b] += lat.buckets[b];
            sum.sum += lat.sum;
            sum.count += lat.count;
        }
    }
    std::string out;
    line(out, "# HELP tumbrix_http_requests_total Requests answered, by route and status.");
    line(out, "# TYPE tumbrix_http_requests_total counter");
    for (const auto& [key, n] : requests)
        sample(out,
               "tumbrix_http_requests_total{route=\"" + key.first + "\",status=\"" +
                   std::to_string(key.second) + "\"}",
               double(n));
    line(out,
         "# HELP tumbrix_http_request_duration_seconds Time from a request's arrival to its "
         "answer.");
    line(out, "# TYPE tumbrix_http_request_duration_seconds histogram");
    for (const auto& [route, lat] : latency) {
        const std::string base = "tumbrix_http_request_duration_seconds";
        std::uint64_t cumulative = 0;
        // Stored buckets are disjoint, while the format wants each to include those below it:
        // stored 2, 3, 1 come out as 2, 5, 6. The last pass, one past the bounds, keeps the +Inf
        // label and equals the route's count.
        for (size_t b = 0; b <= kBuckets.size(); ++b) {
            cumulative += lat.buckets[b];
            std::string le = "+Inf";
            if (b < kBuckets.size()) {
                le.clear();
                number(le, kBuckets[b]);
            }
            sample(out, base + "_bucket{route=\"" + route + "\",le=\"" + le + "\"}",
                   double(cumulative));
        }
        sample(out, base + "_sum{route=\"" + route + "\"}", lat.sum);
        sample(out, base + "_count{route=\"" + route + "\"}", double(lat.count));
    }
    line(out, "# HELP tumbrix_http_connections Connections open now.");
    line(out, "# TYPE tumbrix_http_connections gauge");
    sample(out, "tumbrix_http_connections", double(g.connections));
    line(out,
         "# HELP tumbrix_http_connections_refused_total Connections answered 503 for being "
         "over the cap.");
    line(out, "# TYPE tumbrix_http_connections_refused_total counter");
    sample(out, "tumbrix_http_connections_refused_total", double(g.connectionsRefused));
    line(out,
         "# HELP tumbrix_http_connections_timed_out_total Connections closed for not sending "
         "their request in time.");
    line(out, "# TYPE tumbrix_http_connections_timed_out_total counter");
    sample(out, "tumbrix_http_connections_timed_out_total", double(g.connectionsTimedOut));
    line(out, "# HELP tumbrix_store_errors_total Store calls that failed.");
    line(out, "# TYPE tumbrix_store_errors_total counter");
    sample(out, "tumbrix_store_errors_total", double(g.storeErrors));
    line(out, "# HELP tumbrix_store_script_reloads_total Times Redis had lost the scripts.");
    line(out, "# TYPE tumbrix_store_script_reloads_total counter");
    sample(out, "tumbrix_store_script_reloads_total", double(g.scriptReloads));
    line(out, "# HELP tumbrix_store_primary_changes_total Times the Redis primary changed.");
    line(out, "# TYPE tumbrix_store_primary_changes_total counter");
    sample(out, "tumbrix_store_primary_changes_total", double(g.primaryChanges));
    // A negative number leaves the whole metric out, so an unknown size is not reported as a real
    // one.
    if (g.players >= 0) {
        line(out, "# HELP tumbrix_board_players Players on the board.");
        line(out, "# TYPE tumbrix_board_players gauge");
        sample(out, "tumbrix_board_players", double(g.players));
    }
    return out;
}

}  // namespace tumbrix::server
