#pragma once
// Counters of the HTTP side, kept per loop and summed when scraped, written in the Prometheus
// text format.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tumbrix::server {

/// Figures the metrics page shows beside the request counters.
struct Gauges {
    std::int64_t connections = 0;
    std::uint64_t connectionsRefused = 0;
    std::uint64_t connectionsTimedOut = 0;
    std::int64_t storeErrors = 0;
    std::int64_t scriptReloads = 0;
    std::int64_t primaryChanges = 0;
    /// Players on the board; negative when the store did not say.
    std::int64_t players = -1;
};

class ServerMetrics {
  public:
    explicit ServerMetrics(int loops);

    /// Counts one answered request; called on loop `loop`'s thread.
    void count(int loop, const std::string& route, int status, double seconds);
    std::string text(const Gauges& gauges) const;

    /// Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    2.5};

  private:
    struct Latency {
        std::array<std::uint64_t, kBuckets.size() + 1> buckets{};
        double sum = 0;
        std::uint64_t count = 0;
    };
    struct PerLoop {
        mutable std::mutex mutex;
        std::map<std::pair<std::string, int>, std::uint64_t> requests;
        std::map<std::string, Latency> latency;
    };
    std::vector<std::unique_ptr<PerLoop>> loops_;
};

}  // namespace tumbrix::server
