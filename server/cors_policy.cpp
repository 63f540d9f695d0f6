/*
 * Builds the cross-origin response headers from a fixed list of allowed origins. The constructor
 * normalizes that list, allows() looks an origin up in it, and preflightHeaders() extends what
 * answerHeaders() returns. With an empty list, both return no headers.
 */
#include "cors_policy.h"

#include <algorithm>
#include <cctype>

namespace tumbrix::server {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> origins) {
    for (auto& o : origins) {
        // Browsers send an origin without a trailing slash, so slashes are cut here; an entry made
        // only of slashes ends up empty and is dropped.
        std::string clean = lower(o);
        while (!clean.empty() && clean.back() == '/') clean.pop_back();
        if (!clean.empty()) origins_.push_back(std::move(clean));
    }
}

bool CorsPolicy::allows(std::string_view origin) const {
    if (origin.empty()) return false;
    return std::find(origins_.begin(), origins_.end(), lower(origin)) != origins_.end();
}

HeaderList CorsPolicy::answerHeaders(std::string_view origin) const {
    if (origins_.empty()) return {};
    // Caches must not hand one origin's answer to another.
    HeaderList out{{"Vary", "Origin"}};
    // The origin goes back as received, not lowercased, because the browser compares it with its
    // own spelling. One that is not allowed gets Vary alone.
    if (allows(origin)) out.emplace_back("Access-Control-Allow-Origin", std::string(origin));
    return out;
}

HeaderList CorsPolicy::preflightHeaders(std::string_view origin) const {
    HeaderList out = answerHeaders(origin);
    if (!allows(origin)) return out;
    out.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    // The game's save carries its install secret in its own header.
    out.emplace_back("Access-Control-Allow-Headers", "Content-Type, X-Tumbrix-Secret");
    out.emplace_back("Access-Control-Max-Age", "600");
    return out;
}

}  // namespace tumbrix::server
