#pragma once
// Remote configuration on the desktop: defaults, then a local file, then an optional URL, then
// values given for the run.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/remote_config.h"

namespace engine {

class Http;
class HttpRequest;

/// A fetch gathers `remote.json` of the data directory (a JSON object of key → number or text)
/// and, when a URL is set, the JSON object the URL answers; the URL's values beat the file's.
/// Values set for the run beat both and read at once. Nothing runs on other threads: requests
/// go through engine::Http and every continuation runs from update().
class DesktopRemoteConfig : public RemoteConfig {
  public:
    /// The file read from the data directory.
    static constexpr const char* kFileName = "remote.json";

    /// Reads `dataDir`/remote.json now. A missing file is no file; a malformed one is logged
    /// once and left out. `http` (may be null when no URL is used) must outlive this object.
    explicit DesktopRemoteConfig(const std::string& dataDir, Http* http = nullptr,
                                 std::string url = {});

    void checkAndFixDependencies(DependencyDone done) override;
    void setDefaults(const RemoteValues& defaults) override;
    void fetch(double cacheExpirySeconds, FetchDone done) override;
    void activate() override;
    RemoteValue getValue(const std::string& key) const override;
    FetchInfo info() const override { return info_; }
    void update() override;

    /// A value for this run, read at once as if fetched and activated; later fetches keep it.
    void set(const std::string& key, const std::string& value);
    /// set() for every entry of a JSON object file; false (and one log line) when it cannot
    /// be read.
    bool setFromFile(const std::string& path);
    /// The values of the local file and of the run, the run's winning (what a recording needs
    /// to start the same way).
    std::map<std::string, std::string> localValues() const {
        Texts all = file_;
        for (const auto& [k, v] : overrides_) all[k] = v;
        return all;
    }
    /// Where fetches also ask (empty: the file and the run's values only).
    void setUrl(std::string url) { url_ = std::move(url); }
    /// Wall clock for fetch times and the cache (virtual in headless runs).
    void setClock(std::function<WallTime()> clock) { clock_ = std::move(clock); }
    /// Limit of one URL request.
    void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }

    /// Reads a JSON object of key → value into texts; false with `why` when it is not one. A
    /// single entry that cannot be read (a number out of range, invalid UTF-8, nesting too
    /// deep) is logged and left out; the rest are kept.
    static bool parseValues(const std::string& jsonText, std::map<std::string, std::string>& out,
                            std::string& why);

  private:
    using Texts = std::map<std::string, std::string>;
    struct PendingFetch {
        FetchDone done;
        std::shared_ptr<HttpRequest> request;
        /// Answered from the last fetch (younger than the cache expiry).
        bool cached = false;
        /// Nothing to ask: fails with this text.
        std::string refused;
    };

    void finish(PendingFetch& p);
    void succeed(const Texts& fetched);
    static void deliver(const FetchDone& done, const FetchTask& task);

    Http* http_;
    std::string url_;
    double timeoutSeconds_ = 10;
    std::function<WallTime()> clock_;

    Texts defaults_;
    Texts file_;
    Texts overrides_;
    Texts fetched_;
    Texts active_;
    bool hasFetch_ = false;
    FetchInfo info_;

    std::vector<DependencyDone> dependencyChecks_;
    std::vector<PendingFetch> fetches_;
};

}  // namespace engine
