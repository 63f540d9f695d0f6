#pragma once
// How often saves are taken: a budget per uid, so one install cannot flood the board, and a far
// larger one per address, so many players behind one address are not locked out.

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tumbrix::server {

/// A refilling budget: `perSecond` saves a second on average, up to `burst` at once.
/// `perSecond` 0 means no limit.
struct RateRule {
    double perSecond = 0;
    double burst = 1;
};

class SaveLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    SaveLimiter(RateRule perUid, RateRule perAddress);

    /// True when `uid` from `address` may save at `now`; takes the save from both budgets.
    bool allow(std::string_view uid, std::string_view address, Clock::time_point now);

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point refilled;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        Clock::time_point swept;
    };

    bool take(const std::string& key, const RateRule& rule, Clock::time_point now);
    void giveBack(const std::string& key);
    Shard& shardOf(const std::string& key);

    RateRule perUid_;
    RateRule perAddress_;
    std::array<Shard, 16> shards_;
};

}  // namespace tumbrix::server
