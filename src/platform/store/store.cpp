#include "platform/store/store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/base/log.h"

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";
// More keys than the game will ever store; a scan past it is a damaged file going round.
constexpr int kMaxRows = 100000;

// What a row holds once its kind text and its value have been checked against each other.
// `Other` is a row this code did not write (unknown kind, or a value of the wrong type): the key
// exists but no getter reads it.
enum class Kind { Absent, Int, Float, String, Other };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Int:
            return "an int";
        case Kind::Float:
            return "a float";
        case Kind::String:
            return "a text";
        default:
            return "a value this game did not write";
    }
}

struct Cached {
    Kind kind = Kind::Absent;
    std::int64_t i = 0;
    double f = 0;
    std::string s;
};

std::string reasonOf(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

// What a file holds, not where it is, is wrong: not a database, a damaged page, a table of
// another program. A full disk, an I/O error or a lock is none of these.
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

}  // namespace

struct Store::Impl {
    std::string path;
    bool fallback = false;
    bool memory = false;
    bool readErrorLogged = false;
    // A write failed and no write has worked since: the next failures go to the log only.
    bool writeFailing = false;
    // The result code of the last statement exec(), prepare() or quickCheck() ran.
    int lastRc = SQLITE_OK;
    // The file could not serve as the store because of what it holds (not a database, a
    // foreign table, a damaged page, unreadable): moveAside() may replace it.
    bool damaged = false;
    // Keys whose value was refused once already: one log line each, not one per read.
    std::unordered_set<std::string> refusedLogged;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* version = nullptr;
    // Rows read or written by this store. Another connection's commit bumps the file's
    // data_version, which drops the whole cache, so a hit is always what the file holds.
    std::unordered_map<std::string, Cached> cache;
    std::int64_t dataVersion = -1;
    std::uint64_t changes = 0;
    // Values whose write failed (a full disk): still the game's for the run, whatever the
    // file says, until a write of the key works.
    std::unordered_map<std::string, Cached> unsaved;
    const Cached absent{};

    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt** st : {&get, &put, &del, &delAll, &version}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        cache.clear();
        dataVersion = -1;
    }

    // Returns the reason the file cannot serve as the store, or "" when it is ready.
    std::string open(const std::string& file) {
        memory = file == kMemoryPath;
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // A file that is there but cannot be opened (no permission to read it) is as
            // good as damaged.
            std::error_code ec;
            damaged = !memory && std::filesystem::is_regular_file(file, ec);
            return reasonOf(db, rc);
        }
        if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
        // A damaged page is found here, before anything is written on top of it.
        if (!memory) {
            if (std::string r = quickCheck(); !r.empty()) {
                damaged = isDamage(lastRc);
                return r;
            }
        }
        sqlite3_busy_timeout(db, 2000);
        // Read the schema before anything writes, so a file that is not a database is refused
        // while its bytes are still untouched.
        if (std::string r = exec("SELECT count(*) FROM sqlite_master"); !r.empty()) {
            damaged = isDamage(lastRc);
            return r;
        }
        if (std::string r = exec("CREATE TABLE IF NOT EXISTS prefs("
                                 "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
            !r.empty())
            return r;
        // The upsert names the primary key, so a foreign `prefs` table fails here, unchanged.
        if (std::string r = prepare("SELECT kind, value FROM prefs WHERE key = ?1", &get);
            !r.empty()) {
            damaged = isDamage(lastRc);
            return r;
        }
        if (std::string r = prepare(
                "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                &put);
            !r.empty()) {
            damaged = isDamage(lastRc);
            return r;
        }
        if (std::string r = prepare("DELETE FROM prefs WHERE key = ?1", &del); !r.empty()) return r;
        if (std::string r = prepare("DELETE FROM prefs", &delAll); !r.empty()) return r;
        if (!memory) {
            if (std::string r = prepare("PRAGMA data_version", &version); !r.empty()) return r;
            // WAL appends each commit to the log with write() before the setter returns, so
            // the OS has it even if the process dies next; NORMAL skips the fsync a power loss
            // would need (flush() does that one).
            if (std::string r = exec("PRAGMA journal_mode=WAL"); !r.empty()) return r;
            if (std::string r = exec("PRAGMA synchronous=NORMAL"); !r.empty()) return r;
        }
        return "";
    }

    std::string quickCheck() {
        sqlite3_stmt* st = nullptr;
        lastRc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (lastRc != SQLITE_OK) {
            std::string r = reasonOf(db, lastRc);
            sqlite3_finalize(st);
            return r;
        }
        std::string r;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!text || std::strcmp(text, "ok") != 0) {
                lastRc = SQLITE_CORRUPT;
                r = std::string("the file is damaged: ") + (text ? text : "?");
                for (char& ch : r)
                    if (ch == '\n') ch = ' ';
            }
        } else if (rc != SQLITE_DONE) {
            lastRc = rc;
            r = reasonOf(db, rc);
        }
        sqlite3_finalize(st);
        return r;
    }

    // Copies every row of `file`'s prefs table that can still be read into this (in-memory)
    // store: forward until a damaged page stops the scan, then backward from the end, so only
    // the rows on the damaged pages are lost. Returns how many rows were taken.
    int salvage(const std::string& file) {
        if (!put) return 0;
        // A read-only file in a folder we cannot write holds no room for the shared-memory
        // file a write-ahead log needs: then it is read as immutable.
        std::string uri = "file:";
        for (char c : file) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        int taken = 0;
        for (const std::string& name : {file, uri}) {
            if (salvageFrom(name, taken)) break;
        }
        cache.clear();
        // Both scans meet in the middle: count the rows, not the copies.
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            taken = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        return taken;
    }

    // False when the file could not even be opened and queried this way.
    bool salvageFrom(const std::string& name, int& taken) {
        sqlite3* from = nullptr;
        bool queried = false;
        if (sqlite3_open_v2(name.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY rowid",
                                    "SELECT key, kind, value FROM prefs ORDER BY rowid DESC"}) {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(from, sql, -1, &st, nullptr) != SQLITE_OK) break;
                queried = true;
                for (int n = 0; n < kMaxRows && sqlite3_step(st) == SQLITE_ROW; ++n) {
                    if (sqlite3_column_type(st, 0) != SQLITE_TEXT ||
                        sqlite3_column_type(st, 1) != SQLITE_TEXT ||
                        sqlite3_column_type(st, 2) == SQLITE_NULL)
                        continue;
                    sqlite3_bind_value(put, 1, sqlite3_column_value(st, 0));
                    sqlite3_bind_value(put, 2, sqlite3_column_value(st, 1));
                    sqlite3_bind_value(put, 3, sqlite3_column_value(st, 2));
                    if (sqlite3_step(put) == SQLITE_DONE) ++taken;
                    sqlite3_reset(put);
                    sqlite3_clear_bindings(put);
                }
                sqlite3_finalize(st);
            }
        }
        sqlite3_close_v2(from);
        return queried;
    }

    void refused(const std::string& key, const Cached& c, Kind wanted) {
        if (c.kind == Kind::Absent || !refusedLogged.insert(key).second) return;
        std::string held = c.kind == Kind::Other && !c.s.empty()
                               ? c.s
                               : std::string(kindName(c.kind)) + ", not " + kindName(wanted);
        log("store: '" + key + "' holds " + held + "; reading the default");
    }

    std::string exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        lastRc = rc;
        std::string reason;
        if (rc != SQLITE_OK) reason = err ? err : reasonOf(db, rc);
        sqlite3_free(err);
        return reason;
    }

    std::string prepare(const char* sql, sqlite3_stmt** st) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        lastRc = rc;
        return rc == SQLITE_OK ? "" : reasonOf(db, rc);
    }

    void validateCache() {
        if (!version) return;
        std::int64_t v = dataVersion;
        if (sqlite3_step(version) == SQLITE_ROW) v = sqlite3_column_int64(version, 0);
        sqlite3_reset(version);
        if (v != dataVersion) {
            cache.clear();
            dataVersion = v;
        }
    }

    const Cached& lookup(const std::string& key) {
        if (auto it = unsaved.find(key); it != unsaved.end()) return it->second;
        validateCache();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        Cached c;
        if (get) {
            sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            int rc = sqlite3_step(get);
            if (rc == SQLITE_ROW) {
                c = decodeRow();
            } else if (rc != SQLITE_DONE) {
                failedRead(key, rc);
                sqlite3_reset(get);
                sqlite3_clear_bindings(get);
                return absent;  // not cached: the next read tries the file again
            }
            sqlite3_reset(get);
            sqlite3_clear_bindings(get);
        }
        return cache.insert_or_assign(key, std::move(c)).first->second;
    }

    Cached decodeRow() {
        Cached c;
        c.kind = Kind::Other;
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
        int type = sqlite3_column_type(get, 1);
        if (!kind) return c;
        if (std::strcmp(kind, "int") == 0 && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(get, 1);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                c.kind = Kind::Int;
                c.i = v;
            } else {
                c.s = "an int out of range";
            }
        } else if (std::strcmp(kind, "float") == 0 &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            c.f = sqlite3_column_double(get, 1);
            if (std::isfinite(c.f) && std::fabs(c.f) <= std::numeric_limits<float>::max())
                c.kind = Kind::Float;
            else
                c.s = "a float out of range";
        } else if (std::strcmp(kind, "string") == 0 && type == SQLITE_TEXT) {
            c.kind = Kind::String;
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 1));
            c.s.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(get, 1)));
        }
        return c;
    }

    void failedRead(const std::string& key, int rc) {
        if (readErrorLogged) return;  // a setting read every frame must not flood the log
        readErrorLogged = true;
        log("store: cannot read '" + key + "' from '" + path + "': " + reasonOf(db, rc));
    }

    // Runs one write statement (bindings already set) as its own transaction.
    bool run(sqlite3_stmt* st, const std::string& what) {
        int rc = sqlite3_step(st);
        bool ok = rc == SQLITE_DONE;
        if (!ok) {
            std::string line = "store: cannot " + what + " in '" + path + "': " + reasonOf(db, rc);
            // The first of a run of failures reaches the player; a full disk fails every write.
            if (writeFailing)
                log(line);
            else
                Log::alert(line + "; playing on, this is not saved until a write works again");
            writeFailing = true;
        } else {
            writeFailing = false;
            ++changes;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }

    // A value the disk could not take is still the game's for the run.
    void keep(const std::string& key, Cached value, bool saved) {
        if (saved)
            unsaved.erase(key);
        else
            unsaved.insert_or_assign(key, value);
        cache.insert_or_assign(key, std::move(value));
    }

    void write(const std::string& key, Cached value) {
        if (!put) return;
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        switch (value.kind) {
            case Kind::Int:
                sqlite3_bind_text(put, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int64(put, 3, value.i);
                break;
            case Kind::Float:
                sqlite3_bind_text(put, 2, "float", 5, SQLITE_STATIC);
                sqlite3_bind_double(put, 3, value.f);
                break;
            default:
                sqlite3_bind_text(put, 2, "string", 6, SQLITE_STATIC);
                sqlite3_bind_text(put, 3, value.s.data(), static_cast<int>(value.s.size()),
                                  SQLITE_STATIC);
                break;
        }
        // The statement reads the value's text in place: it runs before the value moves on
        // (arguments have no order of their own, and a short text lives inside the string).
        const bool saved = run(put, "store '" + key + "'");
        keep(key, std::move(value), saved);
    }
};

Store::Store(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    std::string reason = impl_->open(path);
    if (reason.empty()) return;
    impl_->close();
    impl_->fallback = true;
    // An in-memory database needs no file; should even that fail, the store stays empty.
    if (!impl_->open(kMemoryPath).empty()) impl_->close();
    // What the file still holds is read, so a read-only or partly damaged file keeps the
    // player's values for the run.
    int taken = impl_->salvage(path);
    std::string kept = taken > 0 ? "; " + std::to_string(taken) + " values read from it" : "";
    Log::alert("store: cannot use '" + path + "': " + reason +
               "; settings stay in memory this run" + kept);
}

bool Store::damaged() const {
    return impl_->fallback && impl_->damaged;
}

std::string Store::moveAside() {
    Impl& s = *impl_;
    if (!damaged()) return "";
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = s.path + ".damaged-" + stamp;
    std::error_code ec;
    std::filesystem::rename(s.path, aside, ec);
    if (ec) {
        log("store: cannot move '" + s.path + "' aside: " + ec.message());
        return "";
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(s.path + side, ignored))
            std::filesystem::rename(s.path + side, aside + side, ignored);
    }
    // The values read from the old file go into the new one.
    Store fresh(s.path);
    if (fresh.inMemoryFallback()) return aside;
    sqlite3_stmt* all = nullptr;
    if (s.db && sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) ==
                    SQLITE_OK) {
        for (int n = 0; n < kMaxRows && sqlite3_step(all) == SQLITE_ROW; ++n) {
            Impl& f = *fresh.impl_;
            sqlite3_bind_value(f.put, 1, sqlite3_column_value(all, 0));
            sqlite3_bind_value(f.put, 2, sqlite3_column_value(all, 1));
            sqlite3_bind_value(f.put, 3, sqlite3_column_value(all, 2));
            f.run(f.put, "copy a value");
        }
    }
    sqlite3_finalize(all);
    *this = std::move(fresh);
    log("store: the damaged settings file was moved to '" + aside + "'; a new one starts at '" +
        impl_->path + "'");
    return aside;
}

Store::~Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

bool Store::has(const std::string& key) {
    return impl_->lookup(key).kind != Kind::Absent;
}

int Store::getInt(const std::string& key, int def) {
    const Cached& c = impl_->lookup(key);
    if (c.kind == Kind::Int) return static_cast<int>(c.i);
    impl_->refused(key, c, Kind::Int);
    return def;
}

float Store::getFloat(const std::string& key, float def) {
    const Cached& c = impl_->lookup(key);
    if (c.kind == Kind::Float) return static_cast<float>(c.f);
    impl_->refused(key, c, Kind::Float);
    return def;
}

std::string Store::getString(const std::string& key, std::string def) {
    const Cached& c = impl_->lookup(key);
    if (c.kind == Kind::String) return c.s;
    impl_->refused(key, c, Kind::String);
    return def;
}

void Store::setInt(const std::string& key, int value) {
    Cached c;
    c.kind = Kind::Int;
    c.i = value;
    impl_->write(key, std::move(c));
}

void Store::setFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which the table refuses.
    if (std::isnan(value)) {
        log("store: not storing NaN at '" + key + "'");
        return;
    }
    Cached c;
    c.kind = Kind::Float;
    c.f = value;
    impl_->write(key, std::move(c));
}

void Store::setString(const std::string& key, const std::string& value) {
    Cached c;
    c.kind = Kind::String;
    c.s = value;
    impl_->write(key, std::move(c));
}

std::vector<Store::Row> Store::rows() {
    Impl& s = *impl_;
    std::vector<Row> out;
    sqlite3_stmt* all = nullptr;
    if (s.db && sqlite3_prepare_v2(s.db, "SELECT key FROM prefs ORDER BY key", -1, &all, nullptr) ==
                    SQLITE_OK) {
        // A damaged index can lead the scan round in a loop: no store holds this many keys.
        for (int n = 0; n < kMaxRows && sqlite3_step(all) == SQLITE_ROW; ++n) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            if (!k) continue;
            std::string key = k;
            const Cached& c = s.lookup(key);
            char buf[40];
            switch (c.kind) {
                case Kind::Int:
                    out.push_back({key, "int", std::to_string(c.i)});
                    break;
                case Kind::Float:
                    std::snprintf(buf, sizeof buf, "%.17g", c.f);
                    out.push_back({key, "float", buf});
                    break;
                case Kind::String:
                    out.push_back({key, "string", c.s});
                    break;
                default:
                    break;
            }
        }
    }
    sqlite3_finalize(all);
    return out;
}

void Store::putRow(const Row& row) {
    try {
        if (row.kind == "int")
            setInt(row.key, static_cast<int>(std::stoll(row.value)));
        else if (row.kind == "float")
            setFloat(row.key, std::stof(row.value));
        else if (row.kind == "string")
            setString(row.key, row.value);
    } catch (const std::exception&) {
        log("store: cannot take '" + row.key + "' = '" + row.value + "'");
    }
}

void Store::deleteKey(const std::string& key) {
    Impl& s = *impl_;
    if (!s.del) return;
    sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    s.keep(key, Cached{}, s.run(s.del, "delete '" + key + "'"));
}

void Store::deleteAll() {
    Impl& s = *impl_;
    if (!s.delAll) return;
    if (s.run(s.delAll, "delete all keys")) s.unsaved.clear();
    s.cache.clear();
}

void Store::flush() {
    Impl& s = *impl_;
    if (!s.db || s.memory) return;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) log("store: cannot flush '" + s.path + "': " + reasonOf(s.db, rc));
}

std::uint64_t Store::changes() const {
    return impl_->changes;
}

const std::string& Store::path() const {
    return impl_->path;
}

bool Store::inMemoryFallback() const {
    return impl_->fallback;
}

}  // namespace engine
