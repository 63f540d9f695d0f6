/*
 * Serves remote config values as text from a local JSON file, an optional URL and defaults.
 * fetch() and checkAndFixDependencies() only queue work; update() completes it and runs the
 * continuations, so nothing arrives unless update() is called regularly. A successful fetch fills
 * fetched_, and activate() copies that into active_, which getValue() reads before the defaults.
 * Values given to set() skip this path and are laid over each activation.
 */
#include "platform/desktop_remote_config.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/http.h"
#include "platform/log.h"

namespace engine {
namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Strings lose their JSON quotes, and floats go through remoteText, as the defaults do in
// setDefaults().
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_float()) return remoteText(v.get<double>());
    // Booleans, nulls, arrays and objects keep their JSON text; their numeric view is 0.
    return v.dump();
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(const std::string& dataDir, Http* http, std::string url)
    : http_(http), url_(std::move(url)), clock_([] { return WallClock::now(); }) {
    if (dataDir.empty()) return;
    std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(path, ec)) return;
    std::string text, why;
    if (!readFile(path, text))
        why = "cannot be read";
    else if (parseValues(text, file_, why))
        return;
    file_.clear();
    log(std::string(kFileName) + ": " + why + "; using the defaults");
}

// Fills `out` only after the whole object has been converted, so bad input leaves it unchanged.
// {"a":1,"b":true} gives a="1" and b="true".
bool DesktopRemoteConfig::parseValues(const std::string& jsonText, Texts& out, std::string& why) {
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    Texts values;
    for (auto it = j.begin(); it != j.end(); ++it) values[it.key()] = textOf(it.value());
    out = std::move(values);
    return true;
}

void DesktopRemoteConfig::checkAndFixDependencies(DependencyDone done) {
    dependencyChecks_.push_back(std::move(done));
}

void DesktopRemoteConfig::setDefaults(const RemoteValues& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = remoteText(value);
}

void DesktopRemoteConfig::fetch(double cacheExpirySeconds, FetchDone done) {
    PendingFetch p;
    p.done = std::move(done);
    // Only a success sets fetchTime, so a failed fetch never renews the cache. With an expiry of
    // 3600 a success 600 seconds ago is reused; an expiry of 0 bypasses the cache.
    if (cacheExpirySeconds > 0 && hasFetch_ &&
        clock_() - info_.fetchTime < std::chrono::duration<double>(cacheExpirySeconds)) {
        p.cached = true;
    } else if (!url_.empty()) {
        if (http_) {
            HttpRequestSpec spec;
            spec.url = url_;
            spec.timeoutSeconds = timeoutSeconds_;
            p.request = http_->send(std::move(spec));
        } else {
            p.refused = "no HTTP client for " + url_;
        }
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Cached, refused and file-only fetches are queued too, so their continuations also run from
    // update() and not inside this call.
    fetches_.push_back(std::move(p));
}

void DesktopRemoteConfig::activate() {
    if (!hasFetch_) return;
    // Replaces the whole map: keys missing from the latest fetch disappear, and the overrides are
    // then put back on top.
    active_ = fetched_;
    for (const auto& [key, value] : overrides_) active_[key] = value;
}

RemoteValue DesktopRemoteConfig::getValue(const std::string& key) const {
    // Values from set() live in active_ as well, so they also report Remote as their source.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

void DesktopRemoteConfig::update() {
    // Taken out first: a continuation may well start the next check or fetch.
    std::vector<DependencyDone> checks;
    checks.swap(dependencyChecks_);
    for (const DependencyDone& done : checks) {
        if (!done) continue;
        try {
            done(DependencyStatus::Available);
        } catch (const std::exception& e) {
            log(std::string("remote config: dependency continuation threw: ") + e.what());
        }
    }

    std::vector<PendingFetch> due, waiting;
    for (PendingFetch& p : fetches_)
        (p.request && !p.request->done() ? waiting : due).push_back(std::move(p));
    // Stored before any continuation runs, so a fetch started by one joins this list and is
    // handled by a later update().
    fetches_ = std::move(waiting);
    for (PendingFetch& p : due) finish(p);
}

// Settles one fetch. The status is updated before the continuation runs, so it can read the
// outcome. A failure leaves fetched_ and hasFetch_ alone, and activate() can still use the last
// good values.
void DesktopRemoteConfig::finish(PendingFetch& p) {
    FetchTask task;
    std::string why = p.refused;
    if (p.cached) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        deliver(p.done, task);
        return;
    }
    // The file is the base and the server's answer wins key by key: file {a:1, b:2} with answer
    // {b:3} gives {a:1, b:3}.
    Texts fetched = file_;
    if (p.request && why.empty()) {
        const HttpRequest& r = *p.request;
        Texts answered;
        if (r.networkError())
            why = r.errorText().empty() ? "network error" : r.errorText();
        else if (r.httpError())
            why = "HTTP status " + std::to_string(r.status());
        else if (parseValues(r.body(), answered, why))
            for (auto& [key, value] : answered) fetched[key] = std::move(value);
    }
    if (why.empty()) {
        succeed(fetched);
    } else {
        log("remote config: " + url_ + ": " + why);
        task.isFaulted = true;
        task.error = why;
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
    }
    deliver(p.done, task);
}

void DesktopRemoteConfig::succeed(const Texts& fetched) {
    fetched_ = fetched;
    hasFetch_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = clock_();
}

void DesktopRemoteConfig::deliver(const FetchDone& done, const FetchTask& task) {
    if (!done) return;
    // Catching here lets update() go on to the remaining due fetches when one continuation throws.
    try {
        done(task);
    } catch (const std::exception& e) {
        log(std::string("remote config: fetch continuation threw: ") + e.what());
    }
}

void DesktopRemoteConfig::set(const std::string& key, const std::string& value) {
    overrides_[key] = value;
    // Writing active_ makes the value visible at once, without a fetch; overrides_ keeps it
    // through later activations.
    active_[key] = value;
}

bool DesktopRemoteConfig::setFromFile(const std::string& path) {
    std::string text, why;
    Texts values;
    if (!readFile(path, text))
        why = "cannot be read";
    else if (parseValues(text, values, why)) {
        // Reached only when the whole file parsed, so a bad file sets none of its values.
        for (const auto& [key, value] : values) set(key, value);
        return true;
    }
    log(path + ": " + why + "; no remote values taken from it");
    return false;
}

}  // namespace engine
