#pragma once
// The part of the HTTP client that moves real transfers: libcurl on the desktop, the browser's
// fetch on the web. Http keeps the checks, the scripted answers and the requests' results.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_request.h"

namespace engine {

class HttpTransport {
  public:
    /// One transfer that ended: a reply (any status) or a network failure.
    struct Finished {
        std::size_t id = 0;
        bool networkError = false;
        long status = 0;
        std::string body;
        std::string errorText;
    };

    virtual ~HttpTransport() = default;
    /// Starts transfer `id` (its request already checked). Returns why it could not start, or
    /// empty.
    virtual std::string start(std::size_t id, const HttpRequestSpec& spec) = 0;
    /// The transfers that ended since the last call, in the order they ended. Never waits.
    virtual std::vector<Finished> poll() = 0;
    /// Drops transfer `id`; poll() never reports it.
    virtual void cancel(std::size_t id) = 0;
};

/// Replies larger than this end as a network error rather than filling memory.
constexpr std::size_t kMaxHttpBodyBytes = 16u << 20;

/// The build's own transport (made on the first real send).
std::unique_ptr<HttpTransport> makeHttpTransport();

}  // namespace engine
