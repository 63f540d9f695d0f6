#pragma once
// The address a request comes from: the peer, or, when the peer is a trusted proxy, the client
// it names in X-Forwarded-For.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tumbrix::server {

class TrustedProxies {
  public:
    /// Addresses or networks ("10.0.0.5", "10.0.0.0/8", "fd00::/8"); throws
    /// std::invalid_argument for one that is neither.
    explicit TrustedProxies(const std::vector<std::string>& entries);

    bool trusts(std::string_view address) const;
    /// The client behind `peer`: `peer` itself unless it is trusted, then the nearest address
    /// in `forwardedFor` that is not a trusted proxy.
    std::string clientOf(const std::string& peer, std::string_view forwardedFor) const;

  private:
    struct Network {
        std::array<uint8_t, 16> bytes{};
        int family = 0;
        int prefix = 0;
    };
    static bool parse(std::string_view text, std::array<uint8_t, 16>& bytes, int& family);

    std::vector<Network> networks_;
};

}  // namespace tumbrix::server
