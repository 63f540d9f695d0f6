#pragma once
// The one reader of remote integers: remote configuration first, the ad network's value over it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace tumbrix {

/// Sits on the hub's object. Reads are never cached: each asks the SDK and the ad hook again, so
/// a read after activation sees the fetched value.
class RemoteDataManager : public engine::Component {
  public:
    /// The ad network's remote value for a key, or `fallback` when it has none. Answers the
    /// fallback until the ads manager fills it in.
    std::function<long long(const std::string& key, long long fallback)> adOverride =
        [](const std::string&, long long fallback) { return fallback; };
    /// Receives "*** " + key + ":" + value for every read; the hub sets it to its printLog.
    std::function<void(const std::string&)> printLog = [](const std::string&) {};

    /// The remote integer for `key`: the remote-configuration number truncated toward zero (0
    /// when the key is unknown, not a number, or the lookup fails), unless the ad network holds
    /// a value of its own for the key.
    int32_t getData(const std::string& key) const;
};

}  // namespace tumbrix
