/*
 * Plays a remote-configuration SDK whose checks and fetches wait in queues until a test answers
 * them, oldest first. Values move as text from staged_ to fetched_ when a fetch succeeds, then to
 * active_ on activate(); getValue looks in active_ before defaults_. Every override that can throw
 * checks the scripted failure before it records or changes anything.
 */
#include "platform/services/scripted/scripted_remote_config.h"

#include <algorithm>

namespace engine {

void ScriptedRemoteConfig::checkAndFixDependencies(DependencyDone done) {
    failure_.check();
    calls_.push_back("checkAndFixDependencies");
    checks_.push_back(std::move(done));
}

void ScriptedRemoteConfig::setDefaults(const RemoteValues& defaults) {
    failure_.check();
    calls_.push_back("setDefaults");
    // Keys absent from the new set must not survive from an earlier one.
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = remoteText(value);
}

void ScriptedRemoteConfig::fetch(double cacheExpirySeconds, FetchDone done) {
    failure_.check();
    calls_.push_back("fetch");
    lastExpiry_ = cacheExpirySeconds;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    fetches_.push_back(std::move(done));
}

void ScriptedRemoteConfig::activate() {
    failure_.check();
    calls_.push_back("activate");
    if (!hasFetch_) return;
    // Fetched values are merged: a key the fetch lacks keeps its active value, including one given
    // by setValue().
    for (const auto& [key, value] : fetched_) active_[key] = value;
}

RemoteValue ScriptedRemoteConfig::getValue(const std::string& key) const {
    // Reads can throw too, but unlike the other operations they are not added to calls_.
    failure_.check();
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

void ScriptedRemoteConfig::setValue(const std::string& key, const RemoteInput& value) {
    active_[key] = remoteText(value);
}

void ScriptedRemoteConfig::stageValue(const std::string& key, const RemoteInput& value) {
    staged_[key] = remoteText(value);
}

void ScriptedRemoteConfig::answerDependencies(DependencyStatus status) {
    if (checks_.empty()) return;
    // Taken off the queue before it runs, so a continuation that asks for another check adds to a
    // consistent queue.
    DependencyDone done = std::move(checks_.front());
    checks_.erase(checks_.begin());
    if (done) done(status);
}

void ScriptedRemoteConfig::succeedFetch(WallTime fetchTime) {
    FetchInfo info = info_;
    info.lastFetchStatus = LastFetchStatus::Success;
    info.fetchTime = fetchTime;
    // Copied before the continuation runs, so calling activate() inside it applies these values.
    // The staged values remain and arrive again with the next successful fetch.
    fetched_ = staged_;
    hasFetch_ = true;
    finishFetch(FetchTask{}, info);
}

void ScriptedRemoteConfig::failFetch(FetchFailureReason reason, WallTime throttledEnd) {
    // Starting from the current info keeps the time of the last successful fetch.
    FetchInfo info = info_;
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = reason;
    info.throttledEndTime = throttledEnd;
    FetchTask task;
    task.isFaulted = true;
    task.error = "scripted fetch failure";
    finishFetch(task, info);
}

void ScriptedRemoteConfig::cancelFetch() {
    FetchTask task;
    task.isCanceled = true;
    task.error = "scripted fetch cancelled";
    // Passing the current info unchanged means a status of Pending set by fetch() remains Pending
    // after the cancel.
    finishFetch(task, info_);
}

void ScriptedRemoteConfig::finishFetch(const FetchTask& task, const FetchInfo& info) {
    // With no fetch waiting, the given info is dropped and info() stays unchanged.
    if (fetches_.empty()) return;
    FetchDone done = std::move(fetches_.front());
    fetches_.erase(fetches_.begin());
    // Stored before the continuation runs, so info() read there describes this fetch; a new
    // fetch() started there can then set Pending without being overwritten.
    info_ = info;
    if (done) done(task);
}

int ScriptedRemoteConfig::count(const std::string& operation) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), operation));
}

}  // namespace engine
