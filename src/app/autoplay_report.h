#pragma once
// The page an autoplay leaves behind: plots of the run drawn as inline SVG in one HTML file
// that any browser opens, with no script and nothing fetched.

#include <map>
#include <sstream>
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
    /// Every change of the gold (the autopilot's bookings).
    std::vector<GoldFlow> gold;
    /// Rewarded videos completed and interstitials shown, by the level under way.
    std::map<int, int> videosAt, interstitialsAt;
    std::string seed = "random";
    bool videos = true;
    /// Other runs shown beside this one (a player who watches no videos, say).
    std::vector<AutoplayReport> others;

    /// Reads the "fail_" events, the completed videos and the interstitials from an event
    /// file (JSON lines), skipping its first lines.
    void readEvents(const std::string& path, size_t skipLines);
    /// Keeps the run in `folder` (its tries and gold, and where its events begin in the
    /// folder's event file) for a later report to show beside its own.
    bool keep(const std::string& folder, size_t eventsFrom) const;
    /// Reads a run kept in `folder`; false with `why` when there is none.
    bool load(const std::string& folder, std::string& why);
    /// Gold in and out per level, by source or sink.
    std::map<int, std::map<std::string, int>> goldByLevel() const;
    /// The first level at whose end `field` of the stored record was above zero, 0 for none.
    int firstLevelWith(int LevelResult::*field) const;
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

  private:
    /// The plots of play and economy for `runs`, over levels first to last.
    static void economy(std::ostringstream& o, const std::vector<const AutoplayReport*>& runs,
                        double first, double last);
};

}  // namespace tumbrix
