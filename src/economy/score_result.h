#pragma once
// One leaderboard answer: the top ten, the player's neighbourhood and rank.

#include <vector>

#include "economy/score_item.h"
#include "platform/net/json.h"

namespace tumbrix {

/// The server's answer to a rank or save request.
struct ScoreResult {
    std::vector<ScoreItem> top10;
    std::vector<ScoreItem> rest;
    /// This player's world rank.
    int rank = 0;
    int httpStatus = 0;
    int resultCode = 0;
};

TX_JSON_RECORD(ScoreResult, top10, rest, rank, httpStatus, resultCode)

}  // namespace tumbrix
