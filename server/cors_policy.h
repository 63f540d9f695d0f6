#pragma once
// Which web pages may call the leaderboard from a browser, and the headers that tell it so.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumbrix::server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class CorsPolicy {
  public:
    /// Origins as a browser sends them ("https://play.example.org", no path); compared
    /// without regard to case.
    explicit CorsPolicy(std::vector<std::string> origins);

    bool allows(std::string_view origin) const;
    /// Headers for an answer to a request that came with `origin` (possibly empty).
    HeaderList answerHeaders(std::string_view origin) const;
    /// Headers for an allowed preflight; the caller answers 204 with them, or 403 when the
    /// origin is not allowed.
    HeaderList preflightHeaders(std::string_view origin) const;

    bool empty() const { return origins_.empty(); }

  private:
    std::vector<std::string> origins_;
};

}  // namespace tumbrix::server
