#pragma once
// The remote-configuration SDK as the game uses it: dependency check, defaults, fetch,
// activate, typed reads and the last fetch's status.

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/routine/time.h"

namespace engine {

/// Outcome of the dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The status's name, for log lines ("Available", "UnavailableMissing", …).
const char* dependencyStatusName(DependencyStatus status);

/// Where a value read came from.
enum class ValueSource {
    /// Neither a default nor an activated value: reads as empty text and 0.
    Static,
    /// The registered default.
    Default,
    /// An activated (fetched) value.
    Remote,
};

/// One value as the SDK keeps it: text with a numeric view.
struct RemoteValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    /// The text as a number; text that is not wholly a finite number reads 0.
    double number() const;
    /// The text as it is.
    const std::string& string() const { return text; }
};

/// A value handed to the SDK: whole number, decimal or text.
using RemoteInput = std::variant<long long, double, std::string>;
/// Key → value, as setDefaults and the sources of the desktop SDK give them.
using RemoteValues = std::map<std::string, RemoteInput>;
/// The SDK's text form of `value` (numbers in their shortest decimal form).
std::string remoteText(const RemoteInput& value);

/// How one fetch ended, as its completion sees it. `isCompleted` is true for every ended
/// fetch; look at `isCanceled` and `isFaulted` first.
struct FetchTask {
    bool isCanceled = false;
    bool isFaulted = false;
    bool isCompleted = true;
    /// Why it faulted or was cancelled; empty on success.
    std::string error;
};

enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure };
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the SDK knows about the latest fetch.
struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    /// Meaningful when the status is Failure.
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// When fetching is allowed again (reason Throttled).
    WallTime throttledEndTime{};
    /// When the latest successful fetch ended.
    WallTime fetchTime{};
};

/// Values read are the registered defaults until a fetch succeeds and is activated. Operations
/// may throw engine::Error, which the game's guards log. Continuations never run inside the call
/// that was given them: on desktop they run from update(), on a phone SDK on its own threads.
class RemoteConfig {
  public:
    using DependencyDone = std::function<void(DependencyStatus)>;
    using FetchDone = std::function<void(const FetchTask&)>;

    virtual ~RemoteConfig() = default;

    /// Checks (and where it can, fixes) what the SDK needs from the platform.
    virtual void checkAndFixDependencies(DependencyDone done) = 0;
    /// Replaces the defaults.
    virtual void setDefaults(const RemoteValues& defaults) = 0;
    /// Fetches the values; a cached result younger than `cacheExpirySeconds` is reused, so 0
    /// always asks the sources again. Fetched values are read only after activate().
    virtual void fetch(double cacheExpirySeconds, FetchDone done) = 0;
    /// Makes the latest successful fetch the values read.
    virtual void activate() = 0;
    /// The value of `key`: activated, else default, else static (empty).
    virtual RemoteValue getValue(const std::string& key) const = 0;
    /// Status of the latest fetch.
    virtual FetchInfo info() const = 0;

    /// Runs the continuations that are due; the app calls it once a frame on the main thread.
    virtual void update() = 0;
};

}  // namespace engine
