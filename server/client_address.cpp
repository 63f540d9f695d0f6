/*
 * Decides which address a request is attributed to when proxies may stand in front of the server.
 * The constructor turns the configured entries into networks_, which no later method changes;
 * clientOf() checks the peer with trusts() and, on a match, walks the forwarded list from its
 * right end. Each address compared goes through parse(), so an IPv4 address and its IPv4-mapped
 * IPv6 form end up with the same bytes and family.
 */
#include "client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

namespace tumbrix::server {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool TrustedProxies::parse(std::string_view text, std::array<uint8_t, 16>& bytes, int& family) {
    // 45 characters is the longest text form of an IPv6 address, so anything longer is refused
    // before it is copied.
    if (text.empty() || text.size() > 45) return false;
    const std::string s(text);
    bytes.fill(0);
    if (inet_pton(AF_INET, s.c_str(), bytes.data()) == 1) {
        family = AF_INET;
        return true;
    }
    if (inet_pton(AF_INET6, s.c_str(), bytes.data()) == 1) {
        // An IPv4 client seen through an IPv6 socket is the same client.
        static const uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(bytes.data(), kMapped, 12) == 0) {
            std::memmove(bytes.data(), bytes.data() + 12, 4);
            std::memset(bytes.data() + 4, 0, 12);
            family = AF_INET;
            return true;
        }
        family = AF_INET6;
        return true;
    }
    return false;
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& entries) {
    for (const auto& entry : entries) {
        Network n;
        std::string_view text = entry;
        const size_t slash = text.find('/');
        if (!parse(text.substr(0, slash), n.bytes, n.family))
            throw std::invalid_argument("--trusted-proxy wants an address or network: " + entry);
        const int bits = n.family == AF_INET ? 32 : 128;
        n.prefix = bits;
        if (slash != std::string_view::npos) {
            const std::string p(text.substr(slash + 1));
            char* end = nullptr;
            const long v = std::strtol(p.c_str(), &end, 10);
            // An entry that was IPv4-mapped counts as IPv4 by now, so its prefix may not exceed
            // 32.
            if (p.empty() || *end || v < 0 || v > bits)
                throw std::invalid_argument("--trusted-proxy has a bad prefix: " + entry);
            n.prefix = int(v);
        }
        networks_.push_back(n);
    }
}

bool TrustedProxies::trusts(std::string_view address) const {
    std::array<uint8_t, 16> bytes{};
    int family = 0;
    if (networks_.empty() || !parse(address, bytes, family)) return false;
    for (const auto& n : networks_) {
        if (n.family != family) continue;
        const int whole = n.prefix / 8;
        const int rest = n.prefix % 8;
        if (std::memcmp(bytes.data(), n.bytes.data(), size_t(whole)) != 0) continue;
        // For a /12, whole is 1 and rest is 4: the first byte must be equal and mask 0xf0 compares
        // the top half of the second. Skipping this when rest is 0 matters at /128, where whole is
        // 16 and would index past the array.
        if (rest) {
            const uint8_t mask = uint8_t(0xff << (8 - rest));
            if ((bytes[size_t(whole)] & mask) != (n.bytes[size_t(whole)] & mask)) continue;
        }
        return true;
    }
    return false;
}

std::string TrustedProxies::clientOf(const std::string& peer, std::string_view forwardedFor) const {
    if (!trusts(peer)) return peer;
    // Read from the nearest hop back: entries further left were written by whoever sent them.
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const size_t comma = rest.rfind(',');
        const std::string_view hop =
            trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        std::array<uint8_t, 16> bytes{};
        int family = 0;
        // A hop that does not parse, such as the empty one after a trailing comma, ends the walk
        // with the peer instead of moving on to entries further left.
        if (!parse(hop, bytes, family)) return peer;
        // With "A, B, P" and only P trusted, P is passed over and B is returned; A is not looked
        // at.
        if (!trusts(hop)) return std::string(hop);
    }
    return peer;
}

}  // namespace tumbrix::server
