#pragma once
// One player's leaderboard entry, as the server sends and receives it.

#include <cstdint>
#include <string>

#include "platform/net/json.h"

namespace tumbrix {

/// A leaderboard entry; JSON keys are the field names, in this order.
struct ScoreItem {
    int rank = 0;
    int64_t id = 0;
    std::string uid;
    std::string nick;
    std::string appver;
    std::string diamond;
    int score = 0;
    int lastScore = 0;
    int httpStatus = 0;
    int resultCode = 0;
    int savedLevel = 0;
};

TX_JSON_RECORD(ScoreItem, rank, id, uid, nick, appver, diamond, score, lastScore, httpStatus,
               resultCode, savedLevel)

}  // namespace tumbrix
