#include "platform/store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "platform/log.h"

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";

// What a row holds once its kind text and its value have been checked against each other.
// `Other` is a row this code did not write (unknown kind, or a value of the wrong type): the key
// exists but no getter reads it.
enum class Kind { Absent, Int, Float, String, Other };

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

}  // namespace

struct Store::Impl {
    std::string path;
    bool fallback = false;
    bool memory = false;
    bool readErrorLogged = false;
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
        if (rc != SQLITE_OK) return reasonOf(db, rc);
        if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
        sqlite3_busy_timeout(db, 2000);
        // Read the schema before anything writes, so a file that is not a database is refused
        // while its bytes are still untouched.
        if (std::string r = exec("SELECT count(*) FROM sqlite_master"); !r.empty()) return r;
        if (std::string r = exec("CREATE TABLE IF NOT EXISTS prefs("
                                 "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
            !r.empty())
            return r;
        // The upsert names the primary key, so a foreign `prefs` table fails here, unchanged.
        if (std::string r = prepare("SELECT kind, value FROM prefs WHERE key = ?1", &get);
            !r.empty())
            return r;
        if (std::string r = prepare(
                "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                &put);
            !r.empty())
            return r;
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

    std::string exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        std::string reason;
        if (rc != SQLITE_OK) reason = err ? err : reasonOf(db, rc);
        sqlite3_free(err);
        return reason;
    }

    std::string prepare(const char* sql, sqlite3_stmt** st) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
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
            }
        } else if (std::strcmp(kind, "float") == 0 &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            c.kind = Kind::Float;
            c.f = sqlite3_column_double(get, 1);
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
        if (!ok) log("store: cannot " + what + " in '" + path + "': " + reasonOf(db, rc));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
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
        if (run(put, "store '" + key + "'"))
            cache.insert_or_assign(key, std::move(value));
        else
            cache.erase(key);
    }
};

Store::Store(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    std::string reason = impl_->open(path);
    if (reason.empty()) return;
    impl_->close();
    log("store: cannot use '" + path + "': " + reason + "; settings stay in memory this run");
    impl_->fallback = true;
    // An in-memory database needs no file; should even that fail, the store stays empty.
    if (!impl_->open(kMemoryPath).empty()) impl_->close();
}

Store::~Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

bool Store::has(const std::string& key) {
    return impl_->lookup(key).kind != Kind::Absent;
}

int Store::getInt(const std::string& key, int def) {
    const Cached& c = impl_->lookup(key);
    return c.kind == Kind::Int ? static_cast<int>(c.i) : def;
}

float Store::getFloat(const std::string& key, float def) {
    const Cached& c = impl_->lookup(key);
    return c.kind == Kind::Float ? static_cast<float>(c.f) : def;
}

std::string Store::getString(const std::string& key, std::string def) {
    const Cached& c = impl_->lookup(key);
    return c.kind == Kind::String ? c.s : def;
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

void Store::deleteKey(const std::string& key) {
    Impl& s = *impl_;
    if (!s.del) return;
    sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (s.run(s.del, "delete '" + key + "'"))
        s.cache.insert_or_assign(key, Cached{});
    else
        s.cache.erase(key);
}

void Store::deleteAll() {
    Impl& s = *impl_;
    if (!s.delAll) return;
    s.run(s.delAll, "delete all keys");
    s.cache.clear();
}

void Store::flush() {
    Impl& s = *impl_;
    if (!s.db || s.memory) return;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) log("store: cannot flush '" + s.path + "': " + reasonOf(s.db, rc));
}

const std::string& Store::path() const {
    return impl_->path;
}

bool Store::inMemoryFallback() const {
    return impl_->fallback;
}

}  // namespace engine
