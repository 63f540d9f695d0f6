#include "sqlite_store.h"

#include <mutex>
#include <stdexcept>

#include <sqlite3.h>

namespace tumbrix::server {

namespace {

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown";
        sqlite3_free(err);
        throw std::runtime_error(std::string("sqlite: ") + why);
    }
}

std::string column(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, i)) : "";
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
    open(path);
    load();
}

SqliteStore::~SqliteStore() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (db_) sqlite3_close(db_);
}

void SqliteStore::open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        throw std::runtime_error("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec(db_, "PRAGMA journal_mode=WAL");
    exec(db_, "PRAGMA synchronous=NORMAL");
    exec(
        db_,
        "CREATE TABLE IF NOT EXISTS players("
        " uid TEXT PRIMARY KEY, nick TEXT NOT NULL, score INTEGER NOT NULL,"
        " level INTEGER NOT NULL, reached INTEGER NOT NULL, secret_hash TEXT NOT NULL DEFAULT '')");
    exec(db_, "CREATE INDEX IF NOT EXISTS players_by_rank ON players(score DESC, reached ASC)");
    const char* sql =
        "INSERT INTO players(uid, nick, score, level, reached, secret_hash)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
        " ON CONFLICT(uid) DO UPDATE SET nick = excluded.nick, score = excluded.score,"
        " level = excluded.level, reached = excluded.reached, secret_hash = excluded.secret_hash";
    if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
}

void SqliteStore::load() {
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT uid, nick, score, level, reached, secret_hash FROM players"
        " ORDER BY score DESC, reached ASC";
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    while (sqlite3_step(s) == SQLITE_ROW) {
        Player p;
        std::string uid = column(s, 0);
        p.nick = column(s, 1);
        p.score = sqlite3_column_int(s, 2);
        p.level = sqlite3_column_int(s, 3);
        p.reached = sqlite3_column_int64(s, 4);
        p.secretHash = column(s, 5);
        lastReached_ = std::max(lastReached_, p.reached);
        order_.insert({keyOf(p), uid});
        players_.emplace(std::move(uid), std::move(p));
    }
    sqlite3_finalize(s);
}

void SqliteStore::write(const std::string& uid, const Player& p) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, uid.data(), int(uid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, p.nick.data(), int(p.nick.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 3, p.score);
    sqlite3_bind_int(upsert_, 4, p.level);
    sqlite3_bind_int64(upsert_, 5, p.reached);
    sqlite3_bind_text(upsert_, 6, p.secretHash.data(), int(p.secretHash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
}

SaveStatus SqliteStore::save(const SaveRequest& request, Board& out) {
    std::unique_lock lock(mutex_);
    auto it = players_.find(request.uid);
    const bool known = it != players_.end();
    Player next = known ? it->second : Player{};
    if (!next.secretHash.empty() && next.secretHash != request.secretHash)
        return SaveStatus::Refused;
    if (next.secretHash.empty()) next.secretHash = request.secretHash;
    const bool better = !known || request.score > next.score;
    if (better) {
        next.score = request.score;
        next.reached = lastReached_ + 1;
    }
    next.nick = request.nick;
    next.level = request.savedLevel;
    // The file first: memory changes only once the row is safe.
    write(request.uid, next);
    if (better) {
        lastReached_ = next.reached;
        if (known) order_.erase(keyOf(it->second));
        order_.insert({keyOf(next), request.uid});
    }
    players_[request.uid] = std::move(next);
    out = boardLocked(request.uid);
    return SaveStatus::Saved;
}

Board SqliteStore::board(const std::string& uid) {
    std::shared_lock lock(mutex_);
    return boardLocked(uid);
}

int64_t SqliteStore::size() {
    std::shared_lock lock(mutex_);
    return int64_t(players_.size());
}

BoardEntry SqliteStore::entryAt(size_t position) const {
    auto at = order_.find_by_order(position);
    const Player& p = players_.at(at->second);
    return {int(position) + 1, at->second, p.nick, p.score, p.level};
}

Board SqliteStore::boardLocked(const std::string& uid) const {
    Board b;
    const size_t n = order_.size();
    for (size_t i = 0; i < n && i < size_t(LeaderboardStore::kTop); ++i)
        b.top10.push_back(entryAt(i));
    auto it = players_.find(uid);
    if (it == players_.end()) return b;
    const size_t position = order_.order_of_key(keyOf(it->second));
    b.rank = int(position) + 1;
    const size_t from = position >= size_t(LeaderboardStore::kNeighbours)
                            ? position - LeaderboardStore::kNeighbours
                            : 0;
    const size_t to = std::min(n, position + LeaderboardStore::kNeighbours + 1);
    for (size_t i = from; i < to; ++i) b.rest.push_back(entryAt(i));
    return b;
}

}  // namespace tumbrix::server
