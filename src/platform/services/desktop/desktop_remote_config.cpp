#include "platform/services/desktop/desktop_remote_config.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/regular_file.h"
#include "platform/net/http.h"
#include "platform/net/json.h"

namespace engine {
namespace {

// A remote values file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Arrays and objects deeper than this are not values the game reads.
constexpr int kMaxDepth = 32;

// The parsed value, or a discarded one when it is not JSON within the file's limits.
nlohmann::json parseValue(std::string_view text) {
    try {
        return parseJson<nlohmann::json>(text, {kMaxFileBytes, kMaxDepth});
    } catch (const JsonError&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

bool readFile(const std::string& path, std::string& out, std::string& why) {
    return readRegularFile(path, kMaxFileBytes, out, why);
}

// A JSON string loses its quotes here, while an array such as [1, 2] comes back as the compact
// text [1,2].
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_float()) return remoteText(v.get<double>());
    // Booleans, nulls, arrays and objects keep their JSON text; their numeric view is 0.
    return v.dump();
}

// Walks the top-level object by hand, without recursion, so that one bad entry (a number out
// of range, invalid UTF-8, nesting past kMaxDepth) costs only that entry and a deep file
// cannot exhaust the stack. Each entry's key and value are then decoded on their own.
class EntryScanner {
  public:
    // Holds only a view, so the text must outlive the scanner and the slices that next() hands
    // out.
    explicit EntryScanner(std::string_view text) : t_(text) {}

    bool open() {
        skipSpace();
        if (i_ >= t_.size() || t_[i_] != '{') return false;
        ++i_;
        return true;
    }

    // The next "key": value pair as raw slices; false at the closing brace or a fault.
    bool next(std::string_view& key, std::string_view& value, int& depth) {
        skipSpace();
        if (i_ < t_.size() && t_[i_] == '}' && !sawEntry_) return closed();
        if (sawEntry_) {
            if (i_ < t_.size() && t_[i_] == '}') return closed();
            if (i_ >= t_.size() || t_[i_] != ',') return fail();
            // Once a comma is taken a key has to follow: {"a":1,} reaches skipString() at the
            // brace and fails, so the whole object is refused.
            ++i_;
            skipSpace();
        }
        std::size_t k = i_;
        if (!skipString()) return fail();
        key = t_.substr(k, i_ - k);
        skipSpace();
        if (i_ >= t_.size() || t_[i_] != ':') return fail();
        ++i_;
        skipSpace();
        std::size_t v = i_;
        // Without the second test, the missing value in {"a":,} would pass as an empty slice.
        if (!skipValue(depth) || i_ == v) return fail();
        value = t_.substr(v, i_ - v);
        sawEntry_ = true;
        return true;
    }

    // True once the closing brace was met with only space after it.
    bool complete() const { return complete_; }

  private:
    bool closed() {
        ++i_;
        skipSpace();
        // Anything but space after the brace leaves this false, so {"a":1} x is refused although
        // its entry was already read.
        complete_ = i_ == t_.size();
        return false;
    }
    bool fail() {
        complete_ = false;
        return false;
    }
    void skipSpace() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }
    bool skipString() {
        if (i_ >= t_.size() || t_[i_] != '"') return false;
        for (++i_; i_ < t_.size(); ++i_) {
            if (t_[i_] == '\\') {
                // Steps over the escaped character, so an escaped quote does not end the string.
                ++i_;
            } else if (t_[i_] == '"') {
                ++i_;
                return true;
            }
        }
        return false;
    }
    // Finds only where a value ends and how deep it nests. Brackets are counted without matching
    // their kinds, so [1} passes here and is rejected when the slice is parsed. Depth is the
    // highest level reached: 5 gives 0 and [[1],2] gives 2.
    bool skipValue(int& depth) {
        depth = 0;
        int level = 0;
        while (i_ < t_.size()) {
            char c = t_[i_];
            if (c == '"') {
                if (!skipString()) return false;
            } else if (c == '{' || c == '[') {
                ++level;
                if (level > depth) depth = level;
                ++i_;
            } else if (c == '}' || c == ']') {
                // At level 0 this bracket belongs to the enclosing object and is left for next()
                // to read. A number or literal ends here or at a comma, so its slice may carry
                // trailing space.
                if (level == 0) return true;
                --level;
                ++i_;
            } else if (c == ',' && level == 0) {
                return true;
            } else {
                ++i_;
            }
            // Tests c and not the current character, because i_ has already moved past the closing
            // quote or bracket.
            if (level == 0 && (c == '"' || c == '}' || c == ']')) return true;
        }
        return level == 0;
    }

    std::string_view t_;
    std::size_t i_ = 0;
    bool sawEntry_ = false;
    bool complete_ = false;
};

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(const std::string& dataDir, Http* http, std::string url)
    : http_(http), url_(std::move(url)), clock_([] { return WallClock::now(); }) {
    if (dataDir.empty()) return;
    std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string text, why;
    if (!readFile(path, text, why))
        why = "cannot be read: " + why;
    else if (parseValues(text, file_, why))
        return;
    file_.clear();
    log(std::string(kFileName) + ": " + why + "; using the defaults");
}

bool DesktopRemoteConfig::parseValues(const std::string& jsonText, Texts& out, std::string& why) {
    if (jsonText.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    EntryScanner scan(jsonText);
    if (!scan.open()) {
        nlohmann::json j = parseValue(jsonText);
        why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    Texts values;
    std::string_view rawKey, rawValue;
    int depth = 0;
    while (scan.next(rawKey, rawValue, depth)) {
        nlohmann::json key = parseValue(rawKey);
        if (key.is_discarded() || !key.is_string()) {
            log("remote values: a key that is not valid text; left out");
            continue;
        }
        std::string name = key.get<std::string>();
        if (depth > kMaxDepth) {
            log("remote values: '" + name + "' is nested too deep; left out");
            continue;
        }
        nlohmann::json value = parseValue(rawValue);
        if (value.is_discarded()) {
            log("remote values: '" + name + "' is not a valid value; left out");
            continue;
        }
        if (value.is_number_float() && !std::isfinite(value.get<double>())) {
            log("remote values: '" + name + "' is not a finite number; left out");
            continue;
        }
        values[name] = textOf(value);
    }
    if (!scan.complete()) {
        why = "not valid JSON";
        return false;
    }
    out = std::move(values);
    return true;
}

void DesktopRemoteConfig::checkAndFixDependencies(DependencyDone done) {
    // Queued although the answer is fixed, so that `done` runs from update() and not inside this
    // call.
    dependencyChecks_.push_back(std::move(done));
}

void DesktopRemoteConfig::setDefaults(const RemoteValues& defaults) {
    // Each call replaces the earlier defaults as a whole; keys missing from the new set are gone.
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = remoteText(value);
}

void DesktopRemoteConfig::fetch(double cacheExpirySeconds, FetchDone done) {
    PendingFetch p;
    p.done = std::move(done);
    // Only a success starts the cache period, since succeed() sets fetchTime. With an expiry of
    // 60, a fetch 59 seconds later is answered from the last one, and at 60 seconds a new one is
    // made.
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
            // Kept as text for finish(), so this failure reaches the continuation through update()
            // like a network error does.
            p.refused = "no HTTP client for " + url_;
        }
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    fetches_.push_back(std::move(p));
}

void DesktopRemoteConfig::activate() {
    if (!hasFetch_) return;
    active_ = fetched_;
    // fetched_ holds no run values, so the copy above has just removed them from active_ and they
    // must be laid over it again.
    for (const auto& [key, value] : overrides_) active_[key] = value;
}

RemoteValue DesktopRemoteConfig::getValue(const std::string& key) const {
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
    // An entry without a request, whether cached, refused or file only, is due at the first
    // update() after its fetch(). The waiting ones go back into fetches_ before any finish(), so a
    // fetch started by a continuation is appended to them and not overwritten.
    for (PendingFetch& p : fetches_)
        (p.request && !p.request->done() ? waiting : due).push_back(std::move(p));
    fetches_ = std::move(waiting);
    for (PendingFetch& p : due) finish(p);
}

void DesktopRemoteConfig::finish(PendingFetch& p) {
    FetchTask task;
    std::string why = p.refused;
    // A cached answer leaves fetched_ and fetchTime alone, so it does not lengthen the cache
    // period.
    if (p.cached) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        deliver(p.done, task);
        return;
    }
    // The URL's entries are laid over the file's: a=1, b=2 in the file and b=3 in the answer give
    // a=1, b=3. With no request, the file's values alone make a successful fetch.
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
    // A failure leaves fetched_ as it was, so activate() can still use the last good fetch.
    if (why.empty()) {
        succeed(fetched);
    } else {
        log("remote config: " + url_ + ": " + why);
        task.isFaulted = true;
        task.error = why;
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
    }
    // Comes last so that a continuation calling info() or activate() sees the outcome of this
    // fetch.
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
    // Swallowing the exception lets the other fetches due in the same update() finish.
    try {
        done(task);
    } catch (const std::exception& e) {
        log(std::string("remote config: fetch continuation threw: ") + e.what());
    }
}

void DesktopRemoteConfig::set(const std::string& key, const std::string& value) {
    overrides_[key] = value;
    active_[key] = value;
}

bool DesktopRemoteConfig::setFromFile(const std::string& path) {
    std::string text, why;
    Texts values;
    if (!readFile(path, text, why))
        why = "cannot be read: " + why;
    else if (parseValues(text, values, why)) {
        // Reached only when the whole file has parsed, so a broken file changes no value.
        for (const auto& [key, value] : values) set(key, value);
        return true;
    }
    log(path + ": " + why + "; no remote values taken from it");
    return false;
}

}  // namespace engine
