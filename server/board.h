#pragma once
// What the leaderboard keeps and answers, whichever store holds it.
//
// How to call it:
//   auto backend = openBackend(storeOptions);           // once, any thread; may throw
//   // on each event-loop thread, with that loop's base:
//   std::unique_ptr<LeaderboardStore> store = backend->attach(base);
//   store->board(uid, [](const StoreError& error, Board board) { ... });
// Every call is made on the handle's own loop thread, returns at once, and its callback runs
// exactly once, later, on that same thread (never inside the call). A handle is destroyed on
// its loop thread before the loop's base is freed; callbacks still pending are then dropped.
// The backend outlives every handle attached to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct event_base;

namespace tumbrix::server {

/// One listed player.
struct BoardEntry {
    int rank = 0;
    /// The asking player's own row carries its uid, so the client can mark it; every other row
    /// carries that player's public id (not a uid: a uid is never shown to anyone else).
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
    /// The uid is bound to another install's secret, or its row predates secrets and the save
    /// does not show it comes from the install that made it ("Who may write a score" in the
    /// README).
    Refused,
};

/// Why a call failed (for the log; never shown to clients); empty when it did not fail.
using StoreError = std::string;

using SaveDone = std::function<void(const StoreError& error, SaveStatus status, Board board)>;
using BoardDone = std::function<void(const StoreError& error, Board board)>;
using SizeDone = std::function<void(const StoreError& error, int64_t players)>;
using PingDone = std::function<void(const StoreError& error)>;

/// One event loop's handle on the board. Players are ordered by best score, ties by who
/// reached that score first. Not thread-safe: use it on its loop thread only.
class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;
    /// Keeps the best score the uid has sent and its latest nick and level, then answers the
    /// board as the uid sees it. On an error the save may or may not have been kept (the
    /// client sends its full score again next time); on Saved it is kept.
    virtual void save(const SaveRequest& request, SaveDone done) = 0;
    /// The board as `uid` sees it.
    virtual void board(const std::string& uid, BoardDone done) = 0;
    /// Players on the board.
    virtual void size(SizeDone done) = 0;
    /// Succeeds when the store answers (for /health).
    virtual void ping(PingDone done) = 0;

    /// Neighbours listed on each side of the player.
    static constexpr int kNeighbours = 5;
    static constexpr int kTop = 10;
};

/// Counters of a backend, summed over its handles; safe to read from any thread.
struct StoreCounters {
    /// Calls that ended in an error.
    int64_t errors = 0;
    /// Redis only: times the scripts were missing and sent again.
    int64_t scriptReloads = 0;
    /// Redis only: times the primary changed under the handles (Sentinel failover).
    int64_t primaryChanges = 0;
};

/// A store shared by every loop of a process. Thread-safe.
class LeaderboardBackend {
  public:
    virtual ~LeaderboardBackend() = default;
    /// A handle for the loop running on `base`; call it on that loop's thread.
    virtual std::unique_ptr<LeaderboardStore> attach(event_base* base) = 0;
    virtual StoreCounters counters() const = 0;
    /// "sqlite" or "redis".
    virtual const char* kind() const = 0;
    /// Threads of its own that are busy while the server is (they want cores of their own).
    virtual int busyThreads() const { return 0; }
};

/// Where the board lives, from the command line or the environment.
struct StoreOptions {
    /// SQLite file, used when no Redis is named.
    std::string db = "tumbrix-leaderboard.sqlite";
    /// Pages (4 KB) the SQLite log holds before it is started over: more use more disk and
    /// hold saves up less often (each restart waits a moment for the last pages to be copied).
    int dbLogPages = 65536;
    /// Redis primary "HOST:PORT"; empty with no Sentinel means SQLite.
    std::string redis;
    /// Read replicas "HOST:PORT": rank reads go there, saves to the primary.
    std::vector<std::string> replicas;
    /// Sentinels "HOST:PORT" that name the primary (and follow its failover).
    std::vector<std::string> sentinels;
    /// The primary's name at the Sentinels.
    std::string masterName = "tumbrix";
    std::string prefix = "tx:";
    /// Replicas a save must reach before it is acknowledged; -1: 1 when replicas or
    /// Sentinels are named, else 0.
    int waitReplicas = -1;
    /// How long a save waits for them, in milliseconds.
    int waitMs = 500;
    /// How often the cached top ten is read again, in milliseconds.
    int topRefreshMs = 200;

    /// Takes a store flag (`flag` with its `value`); false when `flag` is not one. Sets `why`
    /// when it is one with a bad value.
    bool take(const std::string& flag, const std::string& value, std::string& why);
    /// The store flags for --help, one per line.
    static const char* usage();
};

/// Opens the store the options name; throws std::runtime_error when it cannot.
std::unique_ptr<LeaderboardBackend> openBackend(const StoreOptions& options);

}  // namespace tumbrix::server
