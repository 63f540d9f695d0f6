#pragma once
// The leaderboard in one SQLite file, for a single server process.

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include "board.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tumbrix::server {

/// Rows live in SQLite (WAL), ordered by an index on (score DESC, reached). A b-tree cannot
/// count the rows ahead of a key without walking them, so the process also keeps an
/// order-statistic tree over the same order, loaded from that index at start: a rank is then
/// O(log n), and every change is written to SQLite before it is applied in memory.
class SqliteStore {
  public:
    /// Opens (or creates) the file; throws std::runtime_error when it cannot.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    SaveStatus save(const SaveRequest& request, Board& out);
    Board board(const std::string& uid);
    int64_t size();

  private:
    struct Player {
        std::string nick;
        int score = 0;
        int level = 0;
        /// Order of reaching the current best: smaller ranks higher among equal scores.
        int64_t reached = 0;
        std::string secretHash;
    };
    /// (-score, reached): ascending is the board's order.
    using Key = std::pair<int64_t, int64_t>;
    using Order = __gnu_pbds::tree<Key, std::string, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;

    static Key keyOf(const Player& p) { return {-int64_t(p.score), p.reached}; }
    void open(const std::string& path);
    void load();
    void write(const std::string& uid, const Player& p);
    BoardEntry entryAt(size_t position) const;
    Board boardLocked(const std::string& uid) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::shared_mutex mutex_;
    std::unordered_map<std::string, Player> players_;
    Order order_;
    int64_t lastReached_ = 0;
};

}  // namespace tumbrix::server
