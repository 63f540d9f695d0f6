#pragma once
// The page an autoplay leaves behind: plots of the run drawn as inline SVG in one HTML file
// that any browser opens, with no script and nothing fetched.

#include <string>
#include <utility>
#include <vector>

#include "app/autopilot.h"

namespace tumbrix {

class AutoplayReport {
  public:
    /// Every try of the run, in order (the autopilot's history).
    std::vector<LevelResult> tries;
    /// What ended each death, from the "fail_…" analytics events: (level, object name).
    std::vector<std::pair<int, std::string>> failEvents;
    std::string seed = "random";
    bool videos = true;

    /// Reads the "fail_" events from an event file (JSON lines), skipping its first lines.
    void readFailEvents(const std::string& path, size_t skipLines);
    /// One level per entry: tries, game time summed over them, score and gold at its end.
    struct Level {
        int level = 0;
        int attempts = 0;
        double seconds = 0;
        int score = 0;
        int gold = 0;
        bool cleared = false;
        std::string booster;
    };
    std::vector<Level> levels() const;
    /// What ended each failed try, the events first and the autopilot's own sighting where
    /// no event names one; counted per cause, most frequent first.
    std::vector<std::pair<std::string, int>> causes() const;
    /// The cause of every try, in order ("" for a cleared one).
    std::vector<std::string> causeOfEachTry() const;
    std::string html() const;
    bool write(const std::string& path) const;

    /// A cause as a designer reads it: the bullet's shooter, the hazard's kind.
    static std::string causeName(const std::string& objectName);
};

}  // namespace tumbrix
