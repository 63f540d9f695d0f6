#pragma once
// What the leaderboard keeps and answers, whichever store holds it.

#include <cstdint>
#include <string>
#include <vector>

namespace tumbrix::server {

/// One listed player.
struct BoardEntry {
    int rank = 0;
    std::string uid;
    std::string nick;
    int score = 0;
    int savedLevel = 0;
};

/// The leaderboard as one player sees it.
struct Board {
    std::vector<BoardEntry> top10;
    /// The five players above, the player, and the five below.
    std::vector<BoardEntry> rest;
    /// 1-based world rank; 0 for a player the board does not know.
    int rank = 0;
};

/// A checked save.
struct SaveRequest {
    std::string uid;
    std::string nick;
    int score = 0;
    int savedLevel = 0;
    /// Hash of the install secret the client sent; empty when it sent none.
    std::string secretHash;
};

enum class SaveStatus {
    Saved,
    /// The uid is bound to another install's secret.
    Refused,
};

/// Players ordered by best score, ties by who reached that score first. Thread-safe.
class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;
    /// Keeps the best score the uid has sent and its latest nick and level, then fills `out`
    /// as the uid sees the board. Throws std::runtime_error when the store fails.
    virtual SaveStatus save(const SaveRequest& request, Board& out) = 0;
    /// The board as `uid` sees it.
    virtual Board board(const std::string& uid) = 0;
    /// Players on the board.
    virtual int64_t size() = 0;

    /// Neighbours listed on each side of the player.
    static constexpr int kNeighbours = 5;
    static constexpr int kTop = 10;
};

}  // namespace tumbrix::server
