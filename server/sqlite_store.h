#pragma once
// The leaderboard in one SQLite file, for a single server process.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board.h"

struct sqlite3;

namespace tumbrix::server {

/// Rows live in SQLite (WAL), ordered by an index on (score DESC, reached) that also holds what
/// a board lists of each row. Ranks come from SQL too: a table of player counts by score, kept
/// at three bit-widths of the score, gives the number of better scores with three short range
/// sums, and the index counts those inside the player's block of 256 and the ties ahead.
/// Nothing is loaded at start.
///
/// Saves queue to one writer thread, which writes whatever has queued in one transaction
/// (group commit), keeps the top ten, and then answers each save on its own loop. Every loop's
/// handle reads through its own read-only connection, which WAL never makes wait for the
/// writer. A checkpointer thread copies the log into the file; the writer starts the log over
/// once it is long.
class SqliteBackend : public LeaderboardBackend {
  public:
    /// Opens (or creates) the file; throws std::runtime_error when it cannot. The log is
    /// started over once it holds `logPages` pages.
    explicit SqliteBackend(std::string path, int logPages = 65536);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    std::unique_ptr<LeaderboardStore> attach(event_base* base) override;
    StoreCounters counters() const override;
    const char* kind() const override { return "sqlite"; }
    /// The writer and the checkpointer.
    int busyThreads() const override { return 2; }

    /// A save waiting for the writer; `finish` runs on the writer thread once it is decided
    /// (`error` empty) or failed.
    struct Pending {
        SaveRequest request;
        std::function<void(const StoreError& error, SaveStatus status)> finish;
    };
    void enqueue(Pending pending);
    void countError();

    struct Leader;
    using Leaders = std::vector<Leader>;
    /// The best ten as last committed, kept by the writer so that reads need not look them up.
    std::shared_ptr<const Leaders> leaders() const;
    /// Transactions the writer has committed so far.
    uint64_t commits() const { return commits_.load(std::memory_order_acquire); }

  private:
    class Writer;
    void writeLoop();
    void watchQueue() const;
    void checkpointLoop();
    void nudgeCheckpointer();
    void restartLongLog();
    void publishLeaders();

    std::string path_;
    std::unique_ptr<Writer> writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable checkpointWake_;
    std::condition_variable checkpointed_;
    std::deque<Pending> queue_;
    // Saves wait in the queue (set with it, read without the lock).
    std::atomic<bool> queued_{false};
    bool stopping_ = false;
    // The log has grown a step since the checkpointer was last woken.
    bool checkpointDue_ = false;
    // Pages of the log the checkpointer has copied into the file, and the times the writer
    // has started the log over.
    // Pages of the log: when it is started over, when it is started over whatever the cost,
    // each step the checkpointer is woken at, and the tail it may leave for the restart.
    const int longLog_;
    const int tooLongLog_;
    const int checkpointStep_;
    const int shortTail_;
    int copied_ = 0;
    uint64_t restarts_ = 0;
    // A checkpoint pass is running; the writer is starting the log over.
    bool checkpointing_ = false;
    bool restarting_ = false;
    std::thread thread_;
    std::thread checkpointer_;
    // Log frames when the checkpointer was last woken (writer thread only).
    int nudgedAt_ = 0;
    std::atomic<uint64_t> commits_{0};
    mutable std::mutex leadersMutex_;
    std::shared_ptr<const Leaders> leaders_;
    mutable std::mutex countersMutex_;
    StoreCounters counters_;
};

}  // namespace tumbrix::server
