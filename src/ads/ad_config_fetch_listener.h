#pragma once
// Hears how the ad network's own remote-configuration fetch went.

#include <string>

namespace tumbrix {

/// The fetched values are read through the remote reader; this only notes a failure.
class AdConfigFetchListener {
  public:
    /// The fetch finished: nothing to do.
    void onFetchComplete();
    /// The fetch failed: one log line with the message.
    void onFetchFail(const std::string& message);
};

}  // namespace tumbrix
