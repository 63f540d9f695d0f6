#include "platform/services/event_log.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/base/regular_file.h"

namespace engine {

namespace {

bool endsInsideALine(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

}  // namespace

EventLog::EventLog() : EventLog(std::string()) {}

EventLog::EventLog(const std::string& path) : path_(path) {
    if (path_.empty()) return;
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A FIFO or device here would block the launch or swallow the events.
    if (std::string why; !regularOrAbsent(path_, why)) {
        log("event log: " + path_ + " " + why + ", keeping events in memory");
        return;
    }
    const bool torn = endsInsideALine(path_);
    auto f = std::make_unique<std::ofstream>(path_, std::ios::app | std::ios::binary);
    if (!f->is_open()) {
        Log::alert("event log: cannot open " + path_ + ", keeping events in memory");
        return;
    }
    // A line cut short (the disk filled up, the run was killed) ends here, so the next
    // event starts a line of its own.
    if (torn) *f << '\n';
    file_ = std::move(f);
}

EventLog::~EventLog() = default;

std::string EventLog::fileIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "events.jsonl").string();
}

std::string EventLog::isoTime(WallTime t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    int rem = static_cast<int>(ms % 1000);
    // Division truncates towards zero, so times before 1970 leave a negative remainder. For -1 ms,
    // secs 0 and rem -1 become -1 and 999, printed as 1969-12-31T23:59:59.999Z.
    if (rem < 0) {
        rem += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, rem);
    return buf;
}

void EventLog::setClock(std::function<WallTime()> clock) {
    clock_ = std::move(clock);
}

void EventLog::write(std::string_view sdk, std::string_view name,
                     const std::vector<EventParam>& params) {
    WallTime at = clock_ ? clock_() : WallClock::now();
    nlohmann::ordered_json j;
    j["sdk"] = sdk;
    j["name"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const EventParam& param : params)
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    j["params"] = std::move(p);
    j["at"] = isoTime(at);
    // Replace rather than throw on bad UTF-8: an odd object name must not lose the event.
    std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file_) {
        *file_ << line << '\n';
        file_->flush();
        if (!*file_) {
            Log::alert("event log: writing " + path_ + " failed, keeping events in memory");
            file_.reset();
        }
    }
    if (keep_)
        entries_.push_back(Entry{std::string(sdk), std::string(name), params, at, std::move(line)});
}

int EventLog::count(std::string_view sdk, std::string_view name) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.sdk == sdk && e.name == name) ++n;
    return n;
}

}  // namespace engine
