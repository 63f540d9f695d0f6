#include "sqlite_store.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "loop_inbox.h"
#include "save_rules.h"

namespace tumbrix::server {

namespace {

// Bit-widths the score counts are kept at: a count of better scores sums, at each width, the
// blocks after the player's own inside the block one width up (at most 255 rows each), and
// counts the better scores inside the player's own block of 256 in the score index. A count
// of every single score would cost each save two more pages of the log, at random places.
constexpr int kShifts[] = {24, 16, 8};
constexpr int kTopShift = 24;
// Saves written in one transaction at most.
constexpr size_t kMaxBatch = 4096;
// Under constant reads the log never starts over by itself, and it grows: the writer starts it
// over once it holds the pages it may. The checkpointer copies the log into the file as it
// grows by each step; the writer waits for a moment when it has copied all but a short tail,
// and then up to kCatchUp for it to copy the tail (a restart that copies pages itself also
// syncs both files, which takes tens of milliseconds under load). A log that grows faster than
// it is copied is started over all the same at four times its length.
constexpr std::chrono::milliseconds kCatchUp{20};
// A writer asleep takes a few hundred microseconds to run again once it is woken on busy cores,
// longer than a transaction of a few saves: after each it watches the queue this long first.
constexpr std::chrono::microseconds kWatchQueue{300};
constexpr int kBusyMs = 5000;
// Orders of reaching the file reserves at a time.
constexpr int64_t kReachedAhead = 4096;

void pauseCpu() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

[[noreturn]] void failWith(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db));
}

// SQLite allocates the error text, so it is copied into a string and freed before the throw.
void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown";
        sqlite3_free(err);
        throw std::runtime_error(std::string("sqlite: ") + why);
    }
}

// Process-wide settings, before the first connection. SQLite's memory counters take one
// global lock on every allocation of every connection (this build has no lookaside), and a
// heap handed back to the system after a burst of frees is grown again page by page, each time
// under the process-wide map lock that every thread's page faults need too.
void tuneLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
}

sqlite3* openFile(const std::string& path, int flags) {
    tuneLibrary();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db, kBusyMs);
    return db;
}

sqlite3* openReader(const std::string& path) {
    sqlite3* db = openFile(path, SQLITE_OPEN_READONLY);
    exec(db, "PRAGMA cache_size=-16384");
    return db;
}

// A prepared statement, reset after every use.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
            failWith(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_STATIC);
        return *this;
    }
    /// True while there is a row.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        failWith(db_, "step");
    }
    void run() {
        step();
        reset();
    }
    void reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    int64_t integer(int i) const { return sqlite3_column_int64(s_, i); }
    std::string text(int i) const {
        const unsigned char* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s_, i)) : "";
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

// Resets a statement however the block is left.
struct Use {
    Statement& s;
    ~Use() { s.reset(); }
};

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS players("
    " uid TEXT PRIMARY KEY, nick TEXT NOT NULL, score INTEGER NOT NULL,"
    " level INTEGER NOT NULL, reached INTEGER NOT NULL, secret_hash TEXT NOT NULL DEFAULT '')"
    " WITHOUT ROWID;"
    // The order of the board, holding what a board lists of each row, so that listing the
    // neighbours reads no row of the table. (Files made before it have players_by_rank, the
    // order alone, which is dropped once this one is built.)
    "CREATE INDEX IF NOT EXISTS players_listed ON players(score DESC, reached ASC, nick, level);"
    "DROP INDEX IF EXISTS players_by_rank;"
    "CREATE TABLE IF NOT EXISTS score_counts("
    " width INTEGER NOT NULL, block INTEGER NOT NULL, players INTEGER NOT NULL,"
    " PRIMARY KEY(width, block)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";

bool hasMeta(sqlite3* db, const char* name) {
    Statement find(db, "SELECT 1 FROM meta WHERE name = ?1");
    return find.bind(1, std::string(name)).step();
}

// The counts are marked "blocks counted". A file of the release that also counted every
// single score ("counted") drops those; a file made before the counts existed gets them once,
// from its rows. (An older release opening a file of this one finds no "counted" and counts
// it afresh.)
void countExistingRows(sqlite3* db) {
    if (hasMeta(db, "blocks counted")) return;
    const bool countedSingles = hasMeta(db, "counted");
    exec(db, "BEGIN IMMEDIATE");
    try {
        if (countedSingles) {
            exec(db, "DELETE FROM score_counts WHERE width = 0");
            exec(db, "DELETE FROM meta WHERE name = 'counted'");
            exec(db, "INSERT INTO meta VALUES('blocks counted', 256)");
            exec(db, "COMMIT");
            return;
        }
        exec(db, "DELETE FROM score_counts");
        // The finest width from the rows, each coarser one from the width below it (the widths
        // are 8 bits apart).
        exec(db,
             "INSERT INTO score_counts SELECT 8, score >> 8, COUNT(*) FROM players"
             " GROUP BY score >> 8");
        for (int shift : {16, 24}) {
            const std::string sql = "INSERT INTO score_counts SELECT " + std::to_string(shift) +
                                    ", block >> 8, SUM(players) FROM score_counts WHERE width = " +
                                    std::to_string(shift - 8) + " GROUP BY block >> 8";
            exec(db, sql.c_str());
        }
        exec(db,
             "INSERT OR REPLACE INTO meta VALUES('reached', (SELECT COALESCE(MAX(reached), 0)"
             " FROM players))");
        exec(db, "INSERT INTO meta VALUES('blocks counted', 256)");
        exec(db, "COMMIT");
    } catch (...) {
        exec(db, "ROLLBACK");
        throw;
    }
}

}  // namespace

/// One of the best ten, with what the writer needs to tell when it changes.
struct SqliteBackend::Leader {
    BoardEntry entry;
    int64_t reached = 0;
    std::string uid;
};

namespace {

using Leader = SqliteBackend::Leader;
using Leaders = SqliteBackend::Leaders;

// The statements of one read-only connection.
struct Reader {
    sqlite3* db;
    Statement begin{db, "BEGIN"};
    Statement commit{db, "COMMIT"};
    Statement player{db,
                     "SELECT nick, score, level, reached, secret_hash FROM players WHERE uid = ?1"};
    Statement better{db,
                     "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_counts"
                     "  WHERE width = 24 AND block > ?1)"
                     " + (SELECT COALESCE(SUM(players), 0) FROM score_counts"
                     "  WHERE width = 16 AND block > ?2 AND block < ?3)"
                     " + (SELECT COALESCE(SUM(players), 0) FROM score_counts"
                     "  WHERE width = 8 AND block > ?4 AND block < ?5)"
                     " + (SELECT COUNT(*) FROM players WHERE score > ?6 AND score < ?7)"
                     " + (SELECT COUNT(*) FROM players WHERE score = ?8 AND reached < ?9)"};
    Statement tiesAbove{db,
                        "SELECT nick, score, level FROM players WHERE score = ?1 AND reached < ?2"
                        " ORDER BY score ASC, reached DESC LIMIT ?3"};
    Statement higher{db,
                     "SELECT nick, score, level FROM players WHERE score > ?1"
                     " ORDER BY score ASC, reached DESC LIMIT ?2"};
    Statement tiesBelow{db,
                        "SELECT nick, score, level FROM players WHERE score = ?1 AND reached > ?2"
                        " ORDER BY score DESC, reached ASC LIMIT ?3"};
    Statement lower{db,
                    "SELECT nick, score, level FROM players WHERE score < ?1"
                    " ORDER BY score DESC, reached ASC LIMIT ?2"};
    Statement players{db, "SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE width = 24"};

    explicit Reader(sqlite3* d) : db(d) {}
    ~Reader() = default;
};

struct Own {
    bool shown = false;
    BoardEntry entry;
    int64_t reached = 0;
};

BoardEntry rowEntry(const Statement& s) {
    BoardEntry e;
    e.nick = s.text(0);
    e.score = int(s.integer(1));
    e.savedLevel = int(s.integer(2));
    return e;
}

// Up to `limit` rows of `s` (bound, not yet stepped), in its order.
void collect(Statement& s, std::vector<BoardEntry>& into) {
    Use use{s};
    while (s.step()) into.push_back(rowEntry(s));
}

int64_t betterThan(Reader& r, int64_t score, int64_t reached) {
    Use use{r.better};
    r.better.bind(1, score >> kTopShift);
    int i = 2;
    for (int shift : {16, 8, 0}) {
        const int64_t block = score >> shift;
        r.better.bind(i, block).bind(i + 1, ((block >> 8) + 1) << 8);
        i += 2;
    }
    r.better.bind(8, score).bind(9, reached);
    r.better.step();
    return r.better.integer(0);
}

// The five above, the player and the five below.
void neighbourhood(Reader& r, const Own& own, Board& b) {
    const int64_t score = own.entry.score;
    std::vector<BoardEntry> above;
    collect(r.tiesAbove.bind(1, score).bind(2, own.reached).bind(3, LeaderboardStore::kNeighbours),
            above);
    if (above.size() < size_t(LeaderboardStore::kNeighbours))
        collect(r.higher.bind(1, score).bind(2, LeaderboardStore::kNeighbours - int(above.size())),
                above);
    std::vector<BoardEntry> below;
    collect(r.tiesBelow.bind(1, score).bind(2, own.reached).bind(3, LeaderboardStore::kNeighbours),
            below);
    if (below.size() < size_t(LeaderboardStore::kNeighbours))
        collect(r.lower.bind(1, score).bind(2, LeaderboardStore::kNeighbours - int(below.size())),
                below);
    for (auto it = above.rbegin(); it != above.rend(); ++it) b.rest.push_back(*it);
    b.rest.push_back(own.entry);
    for (BoardEntry& e : below) b.rest.push_back(std::move(e));
    const int first = b.rank - int(above.size());
    for (size_t i = 0; i < b.rest.size(); ++i) b.rest[i].rank = first + int(i);
}

// The board as `uid` sees it; after its own save (`saved`) its row is shown whatever it is.
// (inside a read transaction)
Board readBoard(Reader& r, const Leaders& leaders, const std::string& uid, bool saved) {
    Board b;
    Own own;
    {
        Use use{r.player};
        if (r.player.bind(1, uid).step()) {
            StoredRow row{true, r.player.text(0), r.player.text(4)};
            own.shown = saved || showsRank(row);
            own.entry = rowEntry(r.player);
            own.entry.uid = uid;
            own.reached = r.player.integer(3);
        }
    }
    for (const Leader& l : leaders) {
        b.top10.push_back(l.entry);
        BoardEntry& e = b.top10.back();
        e.rank = int(b.top10.size());
        if (own.shown && e.score == own.entry.score && l.reached == own.reached) e.uid = uid;
    }
    if (own.shown) {
        b.rank = int(betterThan(r, own.entry.score, own.reached)) + 1;
        own.entry.rank = b.rank;
        neighbourhood(r, own, b);
    }
    return b;
}

// Where a save's answer goes: the handle's loop, while the handle lives.
struct Outbox {
    std::mutex mutex;
    LoopInbox* inbox = nullptr;
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        if (inbox) inbox->post(std::move(work));
    }
};

class SqliteHandle : public LeaderboardStore {
  public:
    SqliteHandle(SqliteBackend& backend, const std::string& path, event_base* base)
        : backend_(backend),
          base_(base),
          db_(openReader(path)),
          reader_(std::make_unique<Reader>(db_)),
          inbox_(base),
          outbox_(std::make_shared<Outbox>()) {
        outbox_->inbox = &inbox_;
    }
    ~SqliteHandle() override {
        {
            std::lock_guard lock(outbox_->mutex);
            outbox_->inbox = nullptr;
        }
        *alive_ = false;
        endRead();
        reader_.reset();
        sqlite3_close(db_);
    }

    void save(const SaveRequest& request, SaveDone done) override {
        const std::string uid = request.uid;
        auto finish = [this, alive = alive_, uid, done = std::move(done)](
                          const StoreError& error, SaveStatus status, uint64_t commit) {
            if (!*alive) return;
            if (!error.empty() || status == SaveStatus::Refused) return done(error, status, {});
            // The answer must see the save: a read begun before its commit is ended first.
            if (readSince_ < commit) endRead();
            Board b;
            StoreError readError;
            if (!read([&] { b = readBoard(*reader_, *backend_.leaders(), uid, true); }, readError))
                return done(readError, status, {});
            done("", status, std::move(b));
        };
        backend_.enqueue(
            {request, [&backend = backend_, outbox = outbox_, finish = std::move(finish)](
                          const StoreError& error, SaveStatus status) {
                 const uint64_t commit = backend.commits();
                 outbox->post([finish, error, status, commit] { finish(error, status, commit); });
             }});
    }

    void board(const std::string& uid, BoardDone done) override {
        Board b;
        StoreError error;
        read([&] { b = readBoard(*reader_, *backend_.leaders(), uid, false); }, error);
        answer([done = std::move(done), error, b = std::move(b)]() mutable {
            done(error, std::move(b));
        });
    }

    void size(SizeDone done) override {
        int64_t n = 0;
        StoreError error;
        read(
            [&] {
                Use use{reader_->players};
                reader_->players.step();
                n = reader_->players.integer(0);
            },
            error);
        answer([done = std::move(done), error, n] { done(error, n); });
    }

    void ping(PingDone done) override {
        size([done = std::move(done)](const StoreError& error, int64_t) { done(error); });
    }

  private:
    // Reads share one transaction until the loop has run what is ready now: after a commit
    // the connection reads every page afresh, and the reads of one turn of the loop need many
    // of the same pages (the upper levels of each tree, the counts).
    template <class F>
    bool read(F&& work, StoreError& error) {
        try {
            beginRead();
            work();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            reading_ = false;
            backend_.countError();
            return false;
        }
    }
    void beginRead() {
        if (reading_) return;
        // Counted before the transaction takes its snapshot, so that it sees at least these.
        readSince_ = backend_.commits();
        reader_->begin.run();
        reading_ = true;
        later(base_, [this, alive = alive_] {
            if (*alive) endRead();
        });
    }
    void endRead() {
        if (!reading_) return;
        reading_ = false;
        try {
            reader_->commit.run();
        } catch (const std::exception&) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void answer(std::function<void()> work) {
        later(base_, [alive = alive_, work = std::move(work)] {
            if (*alive) work();
        });
    }

    SqliteBackend& backend_;
    event_base* base_;
    sqlite3* db_;
    std::unique_ptr<Reader> reader_;
    LoopInbox inbox_;
    std::shared_ptr<Outbox> outbox_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool reading_ = false;
    // Commits made before the open read transaction began.
    uint64_t readSince_ = 0;
};

}  // namespace

// The one connection that writes, used by the writer thread only.
class SqliteBackend::Writer {
  public:
    explicit Writer(const std::string& path)
        : db_(openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        exec(db_, "PRAGMA journal_mode=WAL");
        // A committed save survives the process dying; a power cut can take the last moments
        // (the client sends its full score again with its next save).
        exec(db_, "PRAGMA synchronous=NORMAL");
        // After a b-tree rebalance (a few hundred a second under saves) a commit's trim of the
        // cache walks every page it holds, so a large cache costs more than its hits save.
        exec(db_, "PRAGMA cache_size=-16384");
        // Checkpoints run on their own thread, never inside a save's transaction.
        exec(db_, "PRAGMA wal_autocheckpoint=0");
        sqlite3_wal_hook(db_, &Writer::onCommit, this);
        exec(db_, kSchema);
        countExistingRows(db_);
        statements_ = std::make_unique<Statements>(db_);
        readReached();
        readLeaders();
    }
    ~Writer() {
        statements_.reset();
        sqlite3_close(db_);
    }

    /// Decides and writes every save of `batch` in one transaction; throws when it fails, and
    /// then none of them is written.
    std::vector<SaveStatus> write(std::vector<Pending>& batch) {
        Statements& s = *statements_;
        std::vector<SaveStatus> statuses;
        statuses.reserve(batch.size());
        deltas_.clear();
        s.begin.run();
        try {
            for (Pending& p : batch) statuses.push_back(writeOne(p.request));
            for (const auto& [key, delta] : deltas_)
                if (delta) s.count.bind(1, key.first).bind(2, key.second).bind(3, delta).run();
            if (reached_ > reserved_) {
                reserved_ = reached_ + kReachedAhead;
                s.setReached.bind(1, reserved_).run();
            }
            s.commit.run();
            // The saves are in; a failed look at the best ten is tried again after the next.
            try {
                if (leadersChanged_) readLeaders();
            } catch (const std::exception&) {
                leadersChanged_ = true;
            }
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            readReached();
            throw;
        }
        return statuses;
    }

    /// The best ten as committed; read again after every transaction that may change them.
    std::shared_ptr<const Leaders> leaders() const { return leaders_; }

    /// Frames in the log after the last commit.
    int logFrames() const { return walFrames_; }

  private:
    struct Statements {
        Statement begin, commit, find, insert, update, count, leaders, reachedSoFar, setReached;
        explicit Statements(sqlite3* db)
            : begin(db, "BEGIN IMMEDIATE"),
              commit(db, "COMMIT"),
              find(db,
                   "SELECT nick, score, reached, secret_hash, level FROM players WHERE uid = ?1"),
              insert(db,
                     "INSERT INTO players(uid, nick, score, level, reached, secret_hash)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
              update(db,
                     "UPDATE players SET nick = ?2, score = ?3, level = ?4, reached = ?5,"
                     " secret_hash = ?6 WHERE uid = ?1"),
              count(db,
                    "INSERT INTO score_counts VALUES(?1, ?2, ?3) ON CONFLICT(width, block)"
                    " DO UPDATE SET players = players + excluded.players"),
              leaders(db,
                      "SELECT nick, score, level, reached, uid FROM players"
                      " ORDER BY score DESC, reached ASC LIMIT 10"),
              reachedSoFar(db, "SELECT value FROM meta WHERE name = 'reached'"),
              setReached(db, "INSERT OR REPLACE INTO meta VALUES('reached', ?1)") {}
    };

    SaveStatus writeOne(const SaveRequest& request) {
        Statements& s = *statements_;
        StoredRow row;
        int64_t score = 0, reached = 0, level = 0;
        {
            Use use{s.find};
            if (s.find.bind(1, request.uid).step()) {
                row = {true, s.find.text(0), s.find.text(3)};
                score = s.find.integer(1);
                reached = s.find.integer(2);
                level = s.find.integer(4);
            }
        }
        const SaveVerdict verdict = judgeSave(row, request);
        if (verdict == SaveVerdict::Refused) return SaveStatus::Refused;
        const bool better = !row.exists || request.score > score;
        // Most saves bring no better score; one that changes nothing writes nothing (a written
        // row costs its pages in the log whatever changed).
        if (!better && verdict == SaveVerdict::Write && request.nick == row.nick &&
            request.savedLevel == level)
            return SaveStatus::Saved;
        if (better) {
            if (row.exists) countScore(score, -1);
            countScore(request.score, +1);
            score = request.score;
            reached = ++reached_;
        }
        const std::string& secret =
            verdict == SaveVerdict::WriteAndBind ? request.secretHash : row.secretHash;
        noteWrite(request.uid, score);
        // An UPDATE finds the row once; an upsert would look for it twice.
        Statement& write = row.exists ? s.update : s.insert;
        write.bind(1, request.uid)
            .bind(2, request.nick)
            .bind(3, score)
            .bind(4, request.savedLevel)
            .bind(5, reached)
            .bind(6, secret)
            .run();
        return SaveStatus::Saved;
    }

    static int onCommit(void* self, sqlite3*, const char*, int frames) {
        static_cast<Writer*>(self)->walFrames_ = frames;
        return SQLITE_OK;
    }

  public:
    /// Copies what is left of the log into the file and starts the log over; false when the
    /// readers still in it did not leave in time (a later call tries again). The readers
    /// leave within microseconds, so the writer polls for them rather than sleeping whole
    /// milliseconds; readers never wait.
    bool restartLog() {
        sqlite3_busy_handler(db_, &Writer::pollReaders, nullptr);
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        sqlite3_busy_timeout(db_, kBusyMs);
        if (rc != SQLITE_OK) return false;
        walFrames_ = 0;
        return true;
    }

  private:
    static int pollReaders(void*, int tries) {
        if (tries >= 100) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return 1;
    }

    // A written row changes the best ten when it is one of them or reaches the tenth's score.
    void noteWrite(const std::string& uid, int64_t score) {
        if (leadersChanged_) return;
        const Leaders& now = *leaders_;
        leadersChanged_ =
            now.size() < size_t(LeaderboardStore::kTop) || score >= now.back().entry.score ||
            std::any_of(now.begin(), now.end(), [&](const Leader& l) { return l.uid == uid; });
    }

    void readLeaders() {
        auto fresh = std::make_shared<Leaders>();
        Statement& q = statements_->leaders;
        Use use{q};
        while (q.step()) {
            Leader l;
            l.entry = rowEntry(q);
            l.reached = q.integer(3);
            l.uid = q.text(4);
            fresh->push_back(std::move(l));
        }
        leaders_ = std::move(fresh);
        leadersChanged_ = false;
    }

    // The file keeps a mark at or above every order of reaching handed out; numbers are
    // handed out from it on, and it moves ahead by a block at a time rather than with every
    // transaction (ties need only the order; a restart skips the rest of the block).
    void readReached() {
        Statement& q = statements_->reachedSoFar;
        Use use{q};
        reached_ = reserved_ = q.step() ? q.integer(0) : 0;
    }

    void countScore(int64_t score, int delta) {
        for (int shift : kShifts) deltas_[{shift, score >> shift}] += delta;
    }

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    int64_t reached_ = 0;
    int64_t reserved_ = 0;
    int walFrames_ = 0;
    std::shared_ptr<const Leaders> leaders_;
    bool leadersChanged_ = false;
    // Count changes of the open transaction, written once at its end.
    std::map<std::pair<int, int64_t>, int64_t> deltas_;
};

SqliteBackend::SqliteBackend(std::string path, int logPages)
    : path_(std::move(path)),
      writer_(std::make_unique<Writer>(path_)),
      longLog_(logPages),
      tooLongLog_(4 * logPages),
      checkpointStep_(std::clamp(logPages / 64, 1, 1024)),
      shortTail_(std::clamp(logPages / 32, 1, 2048)) {
    publishLeaders();
    thread_ = std::thread([this] { writeLoop(); });
    checkpointer_ = std::thread([this] { checkpointLoop(); });
    // Named for top -H and the profilers.
    pthread_setname_np(thread_.native_handle(), "sqlite-writer");
    pthread_setname_np(checkpointer_.native_handle(), "sqlite-checkpt");
}

SqliteBackend::~SqliteBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    checkpointWake_.notify_one();
    thread_.join();
    checkpointer_.join();
}

void SqliteBackend::checkpointLoop() {
    sqlite3* db = openFile(path_, SQLITE_OPEN_READWRITE);
    // A connection knows the file is in WAL mode only once it has read it.
    exec(db, "PRAGMA journal_mode=WAL");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(100),
                                 [&] { return stopping_ || (checkpointDue_ && !restarting_); });
        if (stopping_) break;
        if (restarting_) continue;
        checkpointDue_ = false;
        checkpointing_ = true;
        const uint64_t restarts = restarts_;
        lock.unlock();
        // Copies what readers no longer need back into the file; it waits for nobody.
        int copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
        lock.lock();
        // (A count from before the log last started over means nothing now.)
        if (rc == SQLITE_OK && restarts == restarts_) copied_ = copied;
        checkpointing_ = false;
        checkpointed_.notify_all();
    }
    lock.unlock();
    sqlite3_close(db);
}

std::unique_ptr<LeaderboardStore> SqliteBackend::attach(event_base* base) {
    return std::make_unique<SqliteHandle>(*this, path_, base);
}

StoreCounters SqliteBackend::counters() const {
    std::lock_guard lock(countersMutex_);
    return counters_;
}

void SqliteBackend::countError() {
    std::lock_guard lock(countersMutex_);
    ++counters_.errors;
}

void SqliteBackend::enqueue(Pending pending) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(pending));
        queued_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

void SqliteBackend::publishLeaders() {
    std::shared_ptr<const Leaders> fresh = writer_->leaders();
    std::lock_guard lock(leadersMutex_);
    leaders_ = std::move(fresh);
}

std::shared_ptr<const SqliteBackend::Leaders> SqliteBackend::leaders() const {
    std::lock_guard lock(leadersMutex_);
    return leaders_;
}

void SqliteBackend::restartLongLog() {
    const int frames = writer_->logFrames();
    if (frames < longLog_) return;
    std::unique_lock lock(mutex_);
    const bool tooLong = frames >= tooLongLog_;
    // A pass already running copies only up to an older commit, and the tail would wait for a
    // second one: the writer waits for a pass it starts itself.
    if ((frames - copied_ > shortTail_ || checkpointing_) && !tooLong) return;
    // Nothing is committed meanwhile: once the checkpointer has copied the tail too, the
    // restart has nothing left to copy or sync. When it takes too long the writer goes on
    // and tries again after a later transaction.
    const auto deadline = std::chrono::steady_clock::now() + kCatchUp;
    while ((copied_ < frames || checkpointing_) && !stopping_) {
        if (copied_ < frames) checkpointDue_ = true;
        checkpointWake_.notify_one();
        if (checkpointed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    if ((copied_ < frames || checkpointing_) && !tooLong) return;
    // No pass may start meanwhile: the restart would find the checkpoint taken and give up.
    restarting_ = true;
    while (checkpointing_) checkpointed_.wait(lock);
    lock.unlock();
    const bool restarted = writer_->restartLog();
    lock.lock();
    restarting_ = false;
    if (restarted) {
        copied_ = 0;
        ++restarts_;
    }
    checkpointWake_.notify_one();
}

void SqliteBackend::nudgeCheckpointer() {
    const int frames = writer_->logFrames();
    if (frames < nudgedAt_) nudgedAt_ = 0;
    if (frames - nudgedAt_ < checkpointStep_) return;
    nudgedAt_ = frames;
    {
        std::lock_guard lock(mutex_);
        checkpointDue_ = true;
    }
    checkpointWake_.notify_one();
}

void SqliteBackend::watchQueue() const {
    const auto until = std::chrono::steady_clock::now() + kWatchQueue;
    while (!queued_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        pauseCpu();
}

void SqliteBackend::writeLoop() {
    std::vector<Pending> batch;
    for (;;) {
        watchQueue();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            // Whatever queued while the last transaction ran goes into the next one.
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            queued_.store(!queue_.empty(), std::memory_order_relaxed);
        }
        std::vector<SaveStatus> statuses;
        try {
            statuses = writer_->write(batch);
            // The answers read the best ten from here and compare commits: both are published
            // before any answer goes out.
            publishLeaders();
            commits_.fetch_add(1, std::memory_order_release);
        } catch (const std::exception& e) {
            for (Pending& p : batch) {
                countError();
                p.finish(e.what(), SaveStatus::Refused);
            }
            batch.clear();
            continue;
        }
        for (size_t i = 0; i < batch.size(); ++i) batch[i].finish("", statuses[i]);
        batch.clear();
        // After the answers: a restart may wait a moment for the checkpointer.
        nudgeCheckpointer();
        restartLongLog();
    }
}

}  // namespace tumbrix::server
