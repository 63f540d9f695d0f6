#pragma once
// Stored settings: a persistent key-value table of ints, floats and texts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Settings kept in one SQLite file. Each setter is its own committed statement, so a value is
/// on disk (in the write-ahead log) when the setter returns and survives a kill of the process.
/// A key holds one kind at a time; reading it as another kind (or a value out of range) gives
/// the default and is logged once per key. A file that cannot be opened or is not a database is
/// logged once and left untouched, and the store keeps its values in memory for the run.
class Store {
  public:
    /// Opens (or creates) the store at `path`; ":memory:" keeps it in memory.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    /// A moved-from store may only be destroyed or assigned to.
    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;

    /// True when `key` holds a value of any kind.
    bool has(const std::string& key);
    /// The int at `key`, or `def` when it is missing or holds another kind.
    int getInt(const std::string& key, int def = 0);
    /// The float at `key`, or `def` when it is missing or holds another kind.
    float getFloat(const std::string& key, float def = 0);
    /// The text at `key`, or `def` when it is missing or holds another kind.
    std::string getString(const std::string& key, std::string def = "");

    /// Stores `value` at `key`, replacing whatever kind it held.
    void setInt(const std::string& key, int value);
    /// Stores `value` at `key`; NaN cannot be stored and is logged and dropped.
    void setFloat(const std::string& key, float value);
    /// Stores `value` at `key`, replacing whatever kind it held.
    void setString(const std::string& key, const std::string& value);

    /// Removes `key` (no-op when missing).
    void deleteKey(const std::string& key);
    /// Removes every key.
    void deleteAll();
    /// Moves the write-ahead log into the main file and syncs it, so earlier writes also
    /// survive a power loss. Setters do not need it to survive a crash.
    void flush();

    /// One stored value as text: `kind` is "int", "float" or "string".
    struct Row {
        std::string key, kind, value;
    };
    /// Every value this store can read, in key order.
    std::vector<Row> rows();
    /// Stores a row as rows() gave it (a kind it does not know is dropped).
    void putRow(const Row& row);

    /// Writes that have succeeded so far (a web page copies the file to lasting storage when
    /// this grows).
    std::uint64_t changes() const;
    /// The path given to the constructor.
    const std::string& path() const;
    /// True when the file could not be used and values live in memory only. Whatever rows of
    /// it could still be read (a read-only or partly damaged file) are in memory too.
    bool inMemoryFallback() const;
    /// True when the file is unusable because of what it holds (not a database, a foreign
    /// table, a damaged page) rather than where it is.
    bool damaged() const;
    /// Renames a damaged file to "<path>.damaged-<time>" and starts a new file at the path
    /// holding the values read from the old one. Returns where the old file went ("" when
    /// nothing was moved).
    std::string moveAside();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
