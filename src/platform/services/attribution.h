#pragma once
// The install-attribution SDK: configure, start, track event tokens.

#include <string>

namespace engine {

/// How the SDK is configured before start().
struct AttributionConfig {
    std::string appToken;
    /// "production" or "sandbox".
    std::string environment = "production";
    /// "verbose", "debug", "info", "warn", "error", "assert" or "suppress".
    std::string logLevel = "info";
    /// Lets logLevel "suppress" silence the SDK completely.
    bool allowSuppressLogLevel = false;
    /// Keeps sending while the app is in the background.
    bool sendInBackground = false;
};

/// Implementations may throw engine::Error, which the game's guards log.
class Attribution {
  public:
    virtual ~Attribution() = default;
    /// Stores the configuration used by start().
    virtual void configure(const AttributionConfig& config) = 0;
    /// Starts the SDK with the last configuration.
    virtual void start() = 0;
    /// Tracks one event; a non-empty transaction id lets the service drop duplicates.
    virtual void trackEvent(const std::string& token, const std::string& transactionId = "") = 0;
};

}  // namespace engine
