#pragma once
// Plain log lines to stderr, optionally to a file; tests capture them.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Process log. Lines carry no level; the game decides what they say.
class Log {
  public:
    /// Writes one line (a trailing newline is added).
    static void line(std::string_view text);
    /// Writes one line that reaches stderr even when quiet: a fault the player must hear of
    /// (settings that cannot be saved), which the log file may be unable to hold.
    static void alert(std::string_view text);
    /// Also append every line to `path` (empty closes the file).
    static void toFile(const std::string& path);
    /// Stop writing to stderr (headless runs keep stdout clean for results).
    static void setQuiet(bool quiet);

    /// Starts collecting lines for a test; returns the lines seen since.
    static void beginCapture();
    static std::vector<std::string> endCapture();
    /// Lines captured so far (capture stays on).
    static const std::vector<std::string>& captured();
    /// True when some captured line contains `needle`.
    static bool sawLine(std::string_view needle);
    static int countLines(std::string_view needle);

  private:
    static void write(std::string_view text, bool quiet);
};

/// Shorthand used all over the game: log(text).
inline void log(std::string_view text) {
    Log::line(text);
}

}  // namespace engine
