/*
 * Sends each line to up to three sinks: stderr, an open file and a capture list. They share one
 * state object, and line and alert both pass through write, differing only in whether quiet can
 * suppress stderr. The capture queries read the list that write fills between beginCapture and
 * endCapture.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <memory>

#include "platform/base/regular_file.h"

namespace engine {
namespace {
// The log is the one process-wide sink; its state lives here.
struct LogState {
    bool quiet = false;
    bool capturing = false;
    std::vector<std::string> captured;
    std::unique_ptr<std::ofstream> file;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::line(std::string_view text) {
    write(text, state().quiet);
}

void Log::alert(std::string_view text) {
    write(text, false);
}

void Log::write(std::string_view text, bool quiet) {
    LogState& s = state();
    // Quiet affects stderr alone; the file and the capture still get the line.
    if (!quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        *s.file << text << '\n';
        s.file->flush();
    }
    if (s.capturing) s.captured.emplace_back(text);
}

void Log::toFile(const std::string& path) {
    LogState& s = state();
    // Closed before the path is checked, so a refusal is not written to the old file.
    s.file.reset();
    if (path.empty()) return;
    // A FIFO or device here would block the launch.
    if (std::string why; !regularOrAbsent(path, why)) {
        line("log: " + path + " " + why + "; not logging to it");
        return;
    }
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

void Log::beginCapture() {
    state().capturing = true;
    state().captured.clear();
}

std::vector<std::string> Log::endCapture() {
    state().capturing = false;
    // Moving the list out leaves it empty, so later queries find nothing.
    return std::move(state().captured);
}

const std::vector<std::string>& Log::captured() {
    return state().captured;
}

bool Log::sawLine(std::string_view needle) {
    return countLines(needle) > 0;
}

int Log::countLines(std::string_view needle) {
    int n = 0;
    for (const auto& l : state().captured)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
