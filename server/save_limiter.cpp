/*
 * Holds token buckets in locked shards and decides whether a save may go ahead. A save needs a
 * token from the uid's bucket and then one from the address's; when the second refuses, the first
 * gets its token back. Buckets refill lazily, from the time passed since their last use, so no
 * timer is needed.
 */
#include "save_limiter.h"

#include <algorithm>
#include <functional>

namespace tumbrix::server {

SaveLimiter::SaveLimiter(RateRule perUid, RateRule perAddress)
    : perUid_(perUid), perAddress_(perAddress) {}

SaveLimiter::Shard& SaveLimiter::shardOf(const std::string& key) {
    return shards_[std::hash<std::string>{}(key) % shards_.size()];
}

bool SaveLimiter::take(const std::string& key, const RateRule& rule, Clock::time_point now) {
    if (rule.perSecond <= 0) return true;
    Shard& shard = shardOf(key);
    std::lock_guard lock(shard.mutex);
    // With a burst of 10 at 0.5 a second this is 20 seconds.
    const double refill = rule.burst / rule.perSecond;  // seconds from empty to full
    if (now - shard.swept > std::chrono::seconds(60)) {
        // A bucket that has refilled is the same as no bucket: forget it.
        std::erase_if(shard.buckets, [&](const auto& entry) {
            return std::chrono::duration<double>(now - entry.second.refilled).count() >= refill;
        });
        shard.swept = now;
    }
    auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{rule.burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.refilled).count();
        b.tokens = std::min(rule.burst, b.tokens + elapsed * rule.perSecond);
        b.refilled = now;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

// May lift the tokens above the burst for a moment; the next take caps them again.
void SaveLimiter::giveBack(const std::string& key) {
    Shard& shard = shardOf(key);
    std::lock_guard lock(shard.mutex);
    if (auto it = shard.buckets.find(key); it != shard.buckets.end()) it->second.tokens += 1;
}

bool SaveLimiter::allow(std::string_view uid, std::string_view address, Clock::time_point now) {
    // The prefixes keep a uid and an address with the same text in separate buckets.
    const std::string uidKey = "u" + std::string(uid);
    const std::string addressKey = "a" + std::string(address);
    if (!take(uidKey, perUid_, now)) return false;
    if (take(addressKey, perAddress_, now)) return true;
    // Refused for the address: the uid keeps its save for later.
    if (perUid_.perSecond > 0) giveBack(uidKey);
    return false;
}

}  // namespace tumbrix::server
