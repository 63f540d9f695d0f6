#pragma once
// The checks every request passes before it reaches a store.

#include <string>
#include <string_view>

#include "board.h"

namespace tumbrix::server {

/// Largest save body taken.
inline constexpr std::size_t kMaxBody = 4096;
/// Longest nickname, in characters.
inline constexpr std::size_t kMaxNick = 24;

/// 1 to 20 decimal digits, with an optional leading minus.
bool validUid(std::string_view uid);
/// Valid UTF-8 of at most kMaxNick characters with at least one that shows, none of them a
/// control character or one that reorders the text around the nick.
bool validNick(std::string_view nick);
/// Reads a save body into `out` (all but the secret); false with a short reason otherwise.
bool parseSave(std::string_view body, SaveRequest& out, std::string& why);

}  // namespace tumbrix::server
