#pragma once
// The event log: what analytics, attribution and social would send, one JSON object a line.

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/time.h"
#include "platform/services/event_param.h"

namespace engine {

/// Appends {"sdk", "name", "params", "at"} lines to a file (events.jsonl under the data dir) and
/// keeps them in memory for tests. A file that cannot be opened is logged once; the log then
/// keeps events in memory only.
class EventLog {
  public:
    /// One written event.
    struct Entry {
        std::string sdk;
        std::string name;
        std::vector<EventParam> params;
        WallTime at;
        /// The JSON line as written (no newline).
        std::string line;
    };

    /// Keeps events in memory only.
    EventLog();
    /// Appends to `path`; an empty path keeps events in memory only.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// The log file inside a data directory.
    static std::string fileIn(const std::string& dataDir);
    /// ISO-8601 UTC text with milliseconds ("2024-05-01T12:34:56.789Z").
    static std::string isoTime(WallTime t);

    /// Where "at" comes from (the scene's wall clock in headless runs); default the real clock.
    void setClock(std::function<WallTime()> clock);
    /// Turns the in-memory list off for long runs (the file still gets every line).
    void setKeepInMemory(bool keep) { keep_ = keep; }

    /// Writes one event stamped with the clock's now.
    void write(std::string_view sdk, std::string_view name,
               const std::vector<EventParam>& params = {});

    /// Events written since construction or clear() (while kept in memory).
    const std::vector<Entry>& entries() const { return entries_; }
    /// Number of kept events of `sdk` named `name`.
    int count(std::string_view sdk, std::string_view name) const;
    /// Forgets the in-memory list; the file is untouched.
    void clear() { entries_.clear(); }

    /// The file given to the constructor ("" when memory only).
    const std::string& path() const { return path_; }
    /// True while lines reach the file.
    bool writingFile() const { return file_ != nullptr; }

  private:
    std::string path_;
    std::unique_ptr<std::ofstream> file_;
    std::function<WallTime()> clock_;
    std::vector<Entry> entries_;
    bool keep_ = true;
};

}  // namespace engine
