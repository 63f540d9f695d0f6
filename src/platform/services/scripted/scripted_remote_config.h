#pragma once
// Remote configuration for tests: values set directly, continuations run when the test says.

#include <map>
#include <string>
#include <vector>

#include "platform/services/remote_config.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

/// Records every call. The dependency check and fetches stay pending until the test answers
/// them; the answer runs the continuation at once, on the test's (main) thread.
class ScriptedRemoteConfig : public RemoteConfig {
  public:
    void checkAndFixDependencies(DependencyDone done) override;
    void setDefaults(const RemoteValues& defaults) override;
    void fetch(double cacheExpirySeconds, FetchDone done) override;
    void activate() override;
    RemoteValue getValue(const std::string& key) const override;
    FetchInfo info() const override { return info_; }
    /// Nothing is queued: does nothing.
    void update() override {}

    // Values.
    /// Reads at once as an activated value.
    void setValue(const std::string& key, const RemoteInput& value);
    /// Arrives with the next successful fetch and reads once activated.
    void stageValue(const std::string& key, const RemoteInput& value);
    /// The defaults last registered, as texts.
    const std::map<std::string, std::string>& defaults() const { return defaults_; }

    // Answers.
    bool dependencyCheckPending() const { return !checks_.empty(); }
    /// Answers the oldest pending dependency check.
    void answerDependencies(DependencyStatus status = DependencyStatus::Available);
    int pendingFetches() const { return static_cast<int>(fetches_.size()); }
    /// Ends the oldest pending fetch well: the staged values are fetched, status Success.
    void succeedFetch(WallTime fetchTime = WallClock::now());
    /// Ends the oldest pending fetch faulted, with last status Failure for `reason`.
    void failFetch(FetchFailureReason reason = FetchFailureReason::Error,
                   WallTime throttledEnd = {});
    /// Ends the oldest pending fetch cancelled; the last status is left as it is.
    void cancelFetch();
    /// Ends the oldest pending fetch with any task and status.
    void finishFetch(const FetchTask& task, const FetchInfo& info);

    // What the game did.
    /// Operation names in call order ("checkAndFixDependencies", "setDefaults", "fetch", …).
    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& operation) const;
    /// Cache expiry of the latest fetch.
    double lastCacheExpiry() const { return lastExpiry_; }
    /// Makes later operations (reads included) throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> staged_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetch_ = false;
    FetchInfo info_;
    std::vector<DependencyDone> checks_;
    std::vector<FetchDone> fetches_;
    std::vector<std::string> calls_;
    double lastExpiry_ = -1;
    mutable ScriptedFailure failure_;
};

}  // namespace engine
