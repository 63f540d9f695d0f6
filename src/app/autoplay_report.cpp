/*
 * Turns a run of the autopilot into an HTML page of SVG plots and tables, and keeps a run on disk
 * so that it can be loaded again beside another. The list of tries and the list of gold changes
 * are the raw data, joined by counts that readEvents takes from the event log. The grouping
 * methods (levels, causeOfEachTry, causes, goldByLevel) recompute their views from those lists at
 * each call, so the lists must be filled before html() runs. html() lines up this report and its
 * others on one level range, passes them to economy() and closingNote(), and draws the remaining
 * sections from this report alone. Each chart gathers its marks in a Plot or in countBars, which
 * return finished SVG text.
 */
#include "app/autoplay_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tumbrix {

namespace {

// Works on one character at a time and appends to a separate string, so the ampersands it writes
// are not escaped again: "a<b" becomes "a&lt;b". It must run once per text, since a second pass
// would show the entities literally.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Rounds to a fixed number of decimals, so num(66.58, 1) gives "66.6" and num(66.58) gives "67".
// snprintf cuts the text at the buffer's size instead of writing past it.
std::string num(double v, int decimals = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A "nice" upper bound for an axis: 1, 2 or 5 times a power of ten.
double niceCeil(double v) {
    // Zero and negative values have no usable logarithm, and a top of 0 would make Plot::y divide
    // by zero, so they get an axis up to 1.
    if (v <= 0) return 1;
    // The power of ten at or below v. For v = 37 it is 10, the steps 10 and 20 are too small, and
    // the axis ends at 50. For v = 0.3 it is 0.1 and the axis ends at 0.5.
    double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (v <= m * p) return m * p;
    // Catches a v that rounding in log10 and pow leaves just above ten times p.
    return 10 * p;
}

// Callers index this modulo its length, so the eleventh entry of a chart shares the first one's
// colour.
const char* kPalette[] = {"#4c6ef5", "#f76707", "#37b24d", "#d6336c", "#7048e8",
                          "#1098ad", "#f59f00", "#868e96", "#e03131", "#5c940d"};

// One plot area with axes in SVG: x over level numbers (or indices), y from 0 to `top`.
class Plot {
  public:
    // Both divisors of the coordinate mapping are kept above zero here: the x range is widened to
    // at least 1 and the top goes through niceCeil. The top must already cover the highest value
    // to be drawn, because the marks are not clipped to it.
    Plot(std::string title, double xmin, double xmax, double top, std::string ylabel)
        : title_(std::move(title)),
          xmin_(xmin),
          xmax_(std::max(xmax, xmin + 1)),
          top_(niceCeil(top)),
          ylabel_(std::move(ylabel)) {}

    // Linear map from data to pixels. With a range of 0.5 to 10.5, level 1 lands at 56 + 0.5 / 10
    // * 780 = 95, half a level in from the axis, which leaves room for half a bar.
    double x(double v) const { return kLeft + (v - xmin_) / (xmax_ - xmin_) * kInnerW; }
    // SVG counts y downwards, so the value is subtracted from the bottom edge: 0 gives 194 and
    // top_ gives 34.
    double y(double v) const { return kTop + kInnerH - v / top_ * kInnerH; }
    // Leaves a fifth of each level's share as a gap and keeps at least one pixel, so that bars
    // still show when a run has very many levels.
    double barWidth() const { return std::max(1.0, kInnerW / (xmax_ - xmin_ + 1) * 0.8); }

    void bar(double at, double value, const std::string& colour, const std::string& tip) {
        span(at, 0, value, colour, tip);
    }
    // A bar from `from` to `to`, in slot `slot` of `slots` side by side at `at`.
    void span(double at, double from, double to, const std::string& colour, const std::string& tip,
              int slot = 0, int slots = 1) {
        // The slots split one bar's width, and the group as a whole stays centred on `at`. If a
        // bar is 56 pixels wide and centred on x = 95, two slots start at 67 and 95, each 28 wide.
        double w = barWidth() / slots;
        double left = x(at) - barWidth() / 2 + w * slot;
        // The rectangle hangs from its upper edge y(to). The height is held at zero or more
        // because SVG does not allow a negative one. The title element is what a browser shows as
        // a tooltip.
        body_ << "<rect x='" << num(left, 1) << "' y='" << num(y(to), 1) << "' width='" << num(w, 1)
              << "' height='" << num(std::max(0.0, y(from) - y(to)), 1) << "' fill='" << colour
              << "'><title>" << escape(tip) << "</title></rect>";
    }
    /// What the x axis counts (levels unless told otherwise).
    std::string xlabel = "level";
    void line(const std::vector<std::pair<double, double>>& pts, const std::string& colour,
              const std::string& name) {
        // Without points there is no legend entry either, so a missing curve reserves no legend
        // row.
        if (pts.empty()) return;
        body_ << "<polyline fill='none' stroke='" << colour << "' stroke-width='2' points='";
        for (auto [a, b] : pts) body_ << num(x(a), 1) << ',' << num(y(b), 1) << ' ';
        body_ << "'/>";
        legend_.push_back({name, colour});
    }
    void hline(double value, const std::string& colour, const std::string& text) {
        body_ << "<line x1='" << kLeft << "' x2='" << kLeft + kInnerW << "' y1='"
              << num(y(value), 1) << "' y2='" << num(y(value), 1) << "' stroke='" << colour
              << "' stroke-dasharray='5,4'/><text x='" << kLeft + kInnerW - 4 << "' y='"
              << num(y(value) - 4, 1) << "' text-anchor='end' font-size='11' fill='" << colour
              << "'>" << escape(text) << "</text>";
    }
    // Names a colour for bars, which do not enter themselves in the legend as line() does. The
    // order of the calls is the order in the legend.
    void legend(const std::string& name, const std::string& colour) {
        legend_.push_back({name, colour});
    }

    // Puts the page together from what was collected and changes nothing in the plot, so it can be
    // called again after more marks are added. Later elements paint over earlier ones, hence the
    // order: background, grid, axis, marks, legend.
    std::string svg() const {
        std::ostringstream o;
        // The height has to be known before the first tag is written, so the legend's rows are
        // counted ahead. One row gives 248 + 18 = 266 pixels, and its text sits at y = 242.
        int height = kHeight + legendRows() * 18;
        o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << height
          << "' viewBox='0 0 " << kWidth << ' ' << height << "' font-family='sans-serif'>";
        o << "<rect width='100%' height='100%' fill='white'/>";
        o << "<text x='" << kLeft << "' y='20' font-size='15' font-weight='bold'>" << escape(title_)
          << "</text>";
        // Five steps of a "nice" top are nice steps too (0.2, 0.4 or 1 times a power of ten).
        double step = top_ / 5;
        // Enough decimals to tell the five steps apart: a top of 5 steps by 1 and needs none, a
        // top of 1 steps by 0.2 and needs one, a top of 0.2 steps by 0.04 and needs two.
        int decimals = step < 1 ? (step < 0.1 ? 2 : 1) : 0;
        for (int i = 0; i <= 5; ++i) {
            double v = step * i;
            o << "<line x1='" << kLeft << "' x2='" << kLeft + kInnerW << "' y1='" << num(y(v), 1)
              << "' y2='" << num(y(v), 1) << "' stroke='#e9ecef'/>";
            o << "<text x='" << kLeft - 6 << "' y='" << num(y(v) + 4, 1)
              << "' text-anchor='end' font-size='11'>" << num(v, decimals) << "</text>";
        }
        o << "<text transform='translate(14," << kTop + kInnerH / 2
          << ") rotate(-90)' text-anchor='middle' font-size='12'>" << escape(ylabel_) << "</text>";
        double span = xmax_ - xmin_;
        // Wider ranges get sparser labels so that they don't run into each other: 15 levels are
        // labelled one by one, 40 at every fifth and 100 at every tenth.
        double stepX = span <= 20 ? 1 : span <= 60 ? 5 : 10;
        // Starts at the first multiple of the step inside the range: from 0.5 that is 1 with step
        // 1 and 5 with step 5. The small allowance keeps the last label when the sum lands a hair
        // above xmax_.
        for (double v = std::ceil(xmin_ / stepX) * stepX; v <= xmax_ + 1e-9; v += stepX)
            o << "<text x='" << num(x(v), 1) << "' y='" << kTop + kInnerH + 16
              << "' text-anchor='middle' font-size='11'>" << num(v) << "</text>";
        o << "<text x='" << kLeft + kInnerW / 2 << "' y='" << kTop + kInnerH + 30
          << "' text-anchor='middle' font-size='12'>" << escape(xlabel) << "</text>";
        o << "<line x1='" << kLeft << "' x2='" << kLeft + kInnerW << "' y1='" << y(0) << "' y2='"
          << y(0) << "' stroke='#495057'/>";
        // Comes after the grid and the zero line, so bars cover them.
        o << body_.str();
        // The legend runs in rows under the plot, as many as its names need.
        double lx = kLeft, ly = kTop + kInnerH + 48;
        for (auto& [name, colour] : legend_) {
            double w = 30 + 6.5 * double(name.size());
            // The second condition keeps a name wider than the whole plot on the row it starts.
            // Without it such a name would leave an empty row above itself.
            if (lx + w > kWidth && lx > kLeft) {
                lx = kLeft;
                ly += 18;
            }
            o << "<rect x='" << num(lx, 1) << "' y='" << num(ly - 10, 1)
              << "' width='12' height='12' fill='" << colour << "'/><text x='" << num(lx + 16, 1)
              << "' y='" << num(ly, 1) << "' font-size='12'>" << escape(name) << "</text>";
            lx += w;
        }
        o << "</svg>";
        return o.str();
    }

  private:
    // Repeats the wrapping of svg() without drawing. The width formula and the wrap test must stay
    // the same in both, or the last rows would fall outside the image or leave blank space.
    int legendRows() const {
        if (legend_.empty()) return 0;
        int rows = 1;
        double lx = kLeft;
        for (auto& l : legend_) {
            // An estimate, as the text is not measured: 30 pixels for the swatch and gaps and 6.5
            // per byte of the name, so a name of 20 bytes takes 160.
            double w = 30 + 6.5 * double(l.first.size());
            if (lx + w > kWidth && lx > kLeft) {
                lx = kLeft;
                ++rows;
            }
            lx += w;
        }
        return rows;
    }

    // The base height reaches below the axis title, whose baseline is at 34 + 160 + 30 = 224.
    // Legend rows are added to it.
    static constexpr int kWidth = 860, kHeight = 248;
    static constexpr double kLeft = 56, kTop = 34, kInnerW = 780, kInnerH = 160;
    std::string title_;
    double xmin_, xmax_, top_;
    std::string ylabel_;
    std::ostringstream body_;
    // Name first, then colour. Kept apart from body_ because its layout is settled only once all
    // the names are known.
    std::vector<std::pair<std::string, std::string>> legend_;
};

// Horizontal bars for named counts.
std::string countBars(const std::string& title,
                      const std::vector<std::pair<std::string, int>>& rows, const char* colour) {
    const int row = 22, left = 230, width = 860;
    // An empty list still gets the height of one row, 62 pixels, which holds the word "none" at y
    // = 50.
    int height = 40 + row * int(std::max<size_t>(rows.size(), 1));
    // Starting from 1 keeps the division below defined when every count is zero.
    int top = 1;
    for (auto& r : rows) top = std::max(top, r.second);
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "' font-family='sans-serif'><rect width='100%' height='100%' fill='white'/>"
      << "<text x='8' y='20' font-size='15' font-weight='bold'>" << escape(title) << "</text>";
    if (rows.empty()) o << "<text x='8' y='50' font-size='12'>none</text>";
    for (size_t i = 0; i < rows.size(); ++i) {
        double y = 32 + double(i) * row;
        // The largest count fills 860 - 230 - 60 = 570 pixels, and the 60 held back leave room for
        // the number after the bar. A count of 3 where the largest is 12 gets 142.5.
        double w = double(rows[i].second) / top * (width - left - 60);
        o << "<text x='" << left - 8 << "' y='" << y + 14 << "' text-anchor='end' font-size='12'>"
          << escape(rows[i].first) << "</text><rect x='" << left << "' y='" << y + 2 << "' width='"
          << num(std::max(w, 1.0), 1) << "' height='" << row - 6 << "' fill='" << colour
          << "'/><text x='" << num(left + w + 6, 1) << "' y='" << y + 14 << "' font-size='12'>"
          << rows[i].second << "</text>";
    }
    o << "</svg>";
    return o.str();
}

}  // namespace

// Sorts object names into a few readable causes. The tests run from special to general: the plain
// "triangle" test would also match the wall and spinner names, so it has to come after them.
std::string AutoplayReport::causeName(const std::string& objectName) {
    // Bullets are named after their shooter.
    if (objectName.rfind("b_", 0) == 0) return "bullet of " + objectName.substr(2);
    if (objectName.find("triangleL") != std::string::npos ||
        objectName.find("triangleR") != std::string::npos)
        return "wall spikes";
    if (objectName.find("triangleSpinner") != std::string::npos) return "spinning blades";
    if (objectName.find("triangle") != std::string::npos) return "spikes";
    return objectName.empty() ? "unknown" : objectName + " (its spikes)";
}

// The level under way is the one the last "Level Started" named: a video watched at a level's
// end counts to that level.
void AutoplayReport::readEvents(const std::string& path, size_t skipLines) {
    // A file that can't be opened yields no lines, so the counts just stay as they were and
    // nothing is reported.
    std::ifstream in(path);
    size_t n = 0;
    int level = 0;
    for (std::string line; std::getline(in, line);) {
        // Every line counts towards the skip, readable or not, so the number means lines of the
        // file and not events. With skipLines = 2 the third line is the first one read.
        if (n++ < skipLines) continue;
        // With exceptions turned off, a broken line parses to a discarded value, which is not an
        // object. The next test drops it and reading goes on.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        const std::string name = e["name"].get<std::string>();
        if (name == "Level Started") {
            const nlohmann::json& p = e.value("params", nlohmann::json::object());
            // The level is expected as text. A "Level Started" without it leaves the previous
            // level in force, and events ahead of the first usable one are counted under level 0.
            if (p.contains("level") && p["level"].is_string())
                level = std::atoi(p["level"].get<std::string>().c_str());
        } else if (name == "rwd_completed") {
            ++videosAt[level];
        } else if (name == "interstitial_shown") {
            ++interstitialsAt[level];
        } else if (name.rfind("fail_", 0) == 0) {
            std::string rest = name.substr(5);  // "<level>_<object name>"
            // Cuts at the first underscore only, since object names can hold more of them:
            // "fail_12_b_tower" gives level 12 and the object "b_tower", which causeName can still
            // recognise as a bullet.
            size_t cut = rest.find('_');
            if (cut == std::string::npos) continue;
            failEvents.emplace_back(std::atoi(rest.substr(0, cut).c_str()), rest.substr(cut + 1));
        }
    }
}

namespace {
constexpr const char* kKeptRun = "autoplay.json";
}

// Writes what load() reads back, so the keys and the order inside each gold entry must match
// there. The events are not copied: eventsFrom tells load() how many lines of the folder's event
// log to skip. The `others` are not written.
bool AutoplayReport::keep(const std::string& folder, size_t eventsFrom) const {
    nlohmann::json j;
    j["seed"] = seed;
    j["videos"] = videos;
    j["eventsFrom"] = eventsFrom;
    j["tries"] = nlohmann::json::array();
    for (const LevelResult& r : tries)
        j["tries"].push_back({{"level", r.level},
                              {"result", r.result},
                              {"attempt", r.attempt},
                              {"seconds", r.gameSeconds},
                              {"score", r.score},
                              {"gold", r.gold},
                              {"frames", r.frames},
                              {"booster", r.booster},
                              {"cause", r.cause},
                              {"timeBonus", r.timeBonus},
                              {"boosterUses", r.boosterUses},
                              {"flags", r.flags},
                              {"sets", r.sets},
                              {"skins", r.skins}});
    j["gold"] = nlohmann::json::array();
    // A bare array of level, name and amount. load() picks the three by position.
    for (const GoldFlow& f : gold) j["gold"].push_back({f.level, f.what, f.amount});
    std::ofstream out((std::filesystem::path(folder) / kKeptRun).string(), std::ios::trunc);
    // Bytes that are not valid UTF-8 are replaced instead of making dump() throw, so an odd object
    // name can't lose the whole run.
    out << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // A file that failed to open leaves the stream in a failed state through all the writes, so
    // this one test covers both opening and writing.
    return bool(out.flush());
}

// Adds to the lists instead of replacing them, so it belongs on a fresh report. `why` is set only
// when it returns false, and by then part of the run may already have been read in.
bool AutoplayReport::load(const std::string& folder, std::string& why) {
    std::string path = (std::filesystem::path(folder) / kKeptRun).string();
    std::ifstream in(path);
    if (!in) {
        why = "no autoplay kept in " + folder + " (" + path + ")";
        return false;
    }
    // A parse error gives a discarded value here, so the test below handles broken text and valid
    // JSON of the wrong kind alike.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        why = path + " is not a kept autoplay";
        return false;
    }
    try {
        seed = j.value("seed", std::string("random"));
        videos = j.value("videos", true);
        // at() throws when the list is absent, while value() falls back to a default for an absent
        // field. A file without tries is refused, but a try without, say, "skins" loads with 0. A
        // field of the wrong type throws in both cases.
        for (const nlohmann::json& t : j.at("tries")) {
            LevelResult r;
            r.level = t.value("level", 0);
            r.result = t.value("result", std::string());
            r.attempt = t.value("attempt", 1);
            r.gameSeconds = t.value("seconds", 0.0);
            r.score = t.value("score", 0);
            r.gold = t.value("gold", 0);
            r.frames = t.value("frames", uint64_t(0));
            r.booster = t.value("booster", std::string());
            r.cause = t.value("cause", std::string());
            r.timeBonus = t.value("timeBonus", 0);
            r.boosterUses = t.value("boosterUses", 0);
            r.flags = t.value("flags", 0);
            r.sets = t.value("sets", 0);
            r.skins = t.value("skins", 0);
            tries.push_back(r);
        }
        for (const nlohmann::json& f : j.at("gold"))
            gold.push_back({f.at(0).get<int>(), f.at(1).get<std::string>(), f.at(2).get<int>()});
        // Uses the same skip count that keep() stored, so that events logged ahead of this run are
        // left out. An absent count means the log is read from its first line.
        readEvents((std::filesystem::path(folder) / "events.jsonl").string(),
                   j.value("eventsFrom", size_t(0)));
    } catch (const nlohmann::json::exception& e) {
        why = path + ": " + e.what();
        return false;
    }
    return true;
}

std::map<int, std::map<std::string, int>> AutoplayReport::goldByLevel() const {
    std::map<int, std::map<std::string, int>> out;
    // Amounts keep their sign and add up under one name: two armor buys of -50 and -70 at a level
    // give -120. Absent entries start at zero.
    for (const GoldFlow& f : gold) out[f.level][f.what] += f.amount;
    return out;
}

// The field is chosen through a pointer to member, so one search serves skins, sets and flags.
// These are running totals, which is why the first try with a value above zero marks the
// milestone. 0 stands for not reached.
int AutoplayReport::firstLevelWith(int LevelResult::*field) const {
    for (const LevelResult& r : tries)
        if (r.*field > 0) return r.level;
    return 0;
}

std::vector<AutoplayReport::Level> AutoplayReport::levels() const {
    std::vector<Level> out;
    for (const LevelResult& r : tries) {
        // A new group starts when the level changes or the group before it was cleared. Tries at
        // level 3 that go died, cleared, died therefore give two groups for level 3, the first
        // with two attempts.
        if (out.empty() || out.back().level != r.level || out.back().cleared)
            out.emplace_back().level = r.level;
        Level& l = out.back();
        l.attempts += 1;
        l.seconds += r.gameSeconds;
        // Score and gold are overwritten, so the last try's figures stay, while attempts and
        // seconds add up.
        l.score = r.score;
        l.gold = r.gold;
        l.cleared = r.result == "cleared";
        // A later try without a booster does not erase the one used before, so a level counts as
        // boosted if any of its tries was.
        if (!r.booster.empty()) l.booster = r.booster;
    }
    return out;
}

// Each death takes the next "fail_" event of its own level: a ball can still be hit after
// its level has ended, which logs an event that ends no try.
std::vector<std::string> AutoplayReport::causeOfEachTry() const {
    std::vector<std::string> out;
    size_t next = 0;
    for (const LevelResult& r : tries) {
        if (r.result == "cleared") {
            out.emplace_back();
            continue;
        }
        // The cause noted during play is the fallback. It stays when no logged event is left for
        // this death.
        std::string cause = r.result == "timeout" ? "time ran out" : causeName(r.cause);
        if (r.result == "died") {
            for (size_t k = next; k < failEvents.size(); ++k) {
                // Events of other levels are passed over. Once a match is found the search resumes
                // after it, so no event explains two deaths. Say the log holds levels 4, 4, 5 and
                // the deaths are at 4 and 5: the second 4 is skipped and the death at 5 takes the
                // third event.
                if (failEvents[k].first != r.level) continue;
                cause = causeName(failEvents[k].second);
                next = k + 1;
                break;
            }
        }
        out.push_back(cause);
    }
    return out;
}

std::vector<std::pair<std::string, int>> AutoplayReport::causes() const {
    std::map<std::string, int> count;
    for (const std::string& c : causeOfEachTry())
        if (!c.empty()) ++count[c];
    std::vector<std::pair<std::string, int>> out(count.begin(), count.end());
    // The map hands the names over in alphabetical order and the stable sort keeps it among equal
    // counts, so the same data gives the same order and the same colours in html().
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
}

namespace {

// Used modulo 4 wherever runs stand side by side, so a run keeps its colour from one plot to the
// next.
const char* const kRunColours[] = {"#4c6ef5", "#f76707", "#37b24d", "#7048e8"};
// These names must match GoldFlow::what exactly. They also fix the stacking order and the colours,
// and a name found in neither list gets no bar.
const char* const kSources[] = {"level end", "multiplier", "wheel",     "gift",
                                "sets",      "videos",     "failed try"};
const char* const kSinks[] = {"armor", "fuel", "boosters", "skins", "missions", "other"};

std::string runName(const AutoplayReport& r) {
    return std::string(r.videos ? "watches videos" : "watches no videos") + " (seed " + r.seed +
           ")";
}

std::string colourOf(size_t i) {
    return kPalette[i % (sizeof kPalette / sizeof *kPalette)];
}

void note(std::ostringstream& o, const std::string& text) {
    o << "<p class='note'>" << escape(text) << "</p>";
}

// A plot of one figure per level for every run, bars side by side.
template <class Fn>
void perLevelBars(std::ostringstream& o, const std::vector<const AutoplayReport*>& runs,
                  double first, double last, const std::string& title, const std::string& ylabel,
                  const std::string& what, Fn value) {
    // Each run's values are worked out once and kept, because the common top has to be known
    // before the first bar can be scaled.
    std::vector<std::map<int, double>> values;
    double top = 1;
    for (const AutoplayReport* r : runs) {
        values.push_back(value(*r));
        for (auto& [lv, v] : values.back()) top = std::max(top, v);
    }
    // The half level on each side gives the first and last groups room inside the axes.
    Plot p(title, first - 0.5, last + 0.5, top, ylabel);
    // The run's index serves as both slot and colour. A level absent from a run's map leaves its
    // slot empty, so the other runs' bars don't shift.
    for (size_t k = 0; k < runs.size(); ++k) {
        for (auto& [lv, v] : values[k])
            p.span(
                lv, 0, v, kRunColours[k % 4],
                runName(*runs[k]) + ", level " + std::to_string(lv) + ": " + num(v, 1) + " " + what,
                int(k), int(runs.size()));
        p.legend(runName(*runs[k]), kRunColours[k % 4]);
    }
    o << p.svg();
}

// The sum keeps its sign: sinks come out negative, which is why closingNote() negates them before
// printing.
int total(const AutoplayReport& r, const char* what) {
    int sum = 0;
    for (const GoldFlow& f : r.gold)
        if (f.what == what) sum += f.amount;
    return sum;
}

int sumOf(const std::map<int, int>& m) {
    int n = 0;
    for (auto& [k, v] : m) n += v;
    return n;
}

// What the runs show about the economy, side by side, in numbers.
void closingNote(std::ostringstream& o, const std::vector<const AutoplayReport*>& runs) {
    o << "<h2>What the runs show</h2>";
    for (const AutoplayReport* r : runs) {
        int in = 0, out = 0, fromVideos = 0;
        // The conditional picks which of the two sums to add to. `out` therefore ends at zero or
        // below and is printed with its sign turned.
        for (const GoldFlow& f : r->gold) (f.amount > 0 ? in : out) += f.amount;
        for (const char* v : {"multiplier", "wheel", "gift", "videos"}) fromVideos += total(*r, v);
        int boosted = 0, levels = 0;
        for (const AutoplayReport::Level& l : r->levels()) {
            ++levels;
            boosted += !l.booster.empty();
        }
        o << "<p><b>" << escape(runName(*r)) << "</b>: " << in << " gold earned, "
          << (in > 0 ? num(100.0 * fromVideos / in) : "0") << "% of it through videos (wheel "
          << total(*r, "wheel") << ", multiplier " << total(*r, "multiplier") << ", gift "
          << total(*r, "gift") << ", other videos " << total(*r, "videos") << "), level ends "
          << total(*r, "level end") << ", sets " << total(*r, "sets") << "; " << -out
          << " spent (armor " << -total(*r, "armor") << ", fuel " << -total(*r, "fuel")
          << ", boosters " << -total(*r, "boosters") << "). " << sumOf(r->videosAt)
          << " rewarded videos and " << sumOf(r->interstitialsAt) << " interstitials; " << boosted
          << " of " << levels << " levels played with a booster.</p>";
    }
    if (runs.size() < 2) return;
    // Compares the first two runs only, and the first of them is the report the page is made for.
    // Further runs have just their own paragraph above.
    const AutoplayReport &a = *runs[0], &b = *runs[1];
    auto earned = [](const AutoplayReport& r) {
        int in = 0;
        for (const GoldFlow& f : r.gold) in += std::max(f.amount, 0);
        return in;
    };
    // The difference is taken relative to the second run: 1500 against 1000 prints 50. If the
    // second earned nothing there is no ratio and "n/a" is printed.
    int ea = earned(a), eb = earned(b);
    o << "<p>Side by side: the first run earned " << ea << " gold against " << eb << " ("
      << (eb > 0 ? num(100.0 * (ea - eb) / eb) : "n/a") << "% more) and watched "
      << sumOf(a.videosAt) << " videos against " << sumOf(b.videosAt) << ", while it saw "
      << sumOf(a.interstitialsAt) << " interstitials against " << sumOf(b.interstitialsAt)
      << ": every completed video restarts the interstitial clock.</p>";
}

}  // namespace

void AutoplayReport::economy(std::ostringstream& o, const std::vector<const AutoplayReport*>& runs,
                             double first, double last) {
    if (runs.size() > 1) {
        o << "<p>Runs side by side:";
        for (size_t k = 0; k < runs.size(); ++k)
            o << " <span style='color:" << kRunColours[k % 4] << "'>&#9632;</span> "
              << escape(runName(*runs[k]));
        o << ".</p>";
    }
    note(o, "How many tries each level took (a cleared level counts its winning try).");
    perLevelBars(o, runs, first, last, "Tries per level", "tries", "tries",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     // Adds instead of assigning, because levels() can list one level twice when
                     // it was played again after being cleared.
                     for (const Level& l : r.levels()) m[l.level] += l.attempts;
                     return m;
                 });
    note(o, "Game seconds spent on each level, all its tries and the videos watched meanwhile.");
    perLevelBars(o, runs, first, last, "Game time per level", "seconds", "s",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     for (const Level& l : r.levels()) m[l.level] += l.seconds;
                     return m;
                 });
    // Gold in and out, stacked by source and by sink, one plot a run, all on one scale.
    double top = 1;
    // Finds the tallest stack over all runs and both directions first. With a shared top, bar
    // heights can be compared between the plots.
    for (const AutoplayReport* r : runs)
        for (auto& [lv, m] : r->goldByLevel()) {
            double earned = 0, spent = 0;
            for (auto& [what, v] : m) (v > 0 ? earned : spent) += std::abs(v);
            top = std::max({top, earned, spent});
        }
    for (const AutoplayReport* r : runs) {
        auto byLevel = r->goldByLevel();
        for (int side = 0; side < 2; ++side) {
            bool in = side == 0;
            Plot p(std::string(in ? "Gold earned per level by source — "
                                  : "Gold spent per level by sink — ") +
                       runName(*r),
                   first - 0.5, last + 0.5, top, "gold");
            const char* const* names = in ? kSources : kSinks;
            size_t count = in ? std::size(kSources) : std::size(kSinks);
            for (auto& [lv, m] : byLevel) {
                double base = 0;
                for (size_t i = 0; i < count; ++i) {
                    auto it = m.find(names[i]);
                    // Sinks are stored as negative amounts and are turned positive for drawing. An
                    // entry that doesn't have the sign of its side is skipped by the next test, so
                    // a stack grows upwards only.
                    int v = it == m.end() ? 0 : (in ? it->second : -it->second);
                    if (v <= 0) continue;
                    p.span(
                        lv, base, base + v, colourOf(i),
                        "level " + std::to_string(lv) + ", " + names[i] + ": " + std::to_string(v));
                    // The next block starts where this one ended: 300 from level ends and 100 from
                    // the wheel are drawn as 0 to 300 and 300 to 400.
                    base += v;
                }
            }
            for (size_t i = 0; i < count; ++i) p.legend(names[i], colourOf(i));
            note(o, in ? "Where the gold came from, level by level, as the autopilot saw each "
                         "change of the stored gold."
                       : "Where the gold went, level by level: armor, fuel, boosters, skins, "
                         "missions.");
            o << p.svg();
        }
    }
    note(o, "Rewarded videos completed per level (the game's \"rwd_completed\" events).");
    perLevelBars(o, runs, first, last, "Rewarded videos per level", "videos", "videos",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     for (auto& [lv, n] : r.videosAt) m[lv] = n;
                     return m;
                 });
    note(o, "Interstitials shown per level (the game's \"interstitial_shown\" events).");
    perLevelBars(o, runs, first, last, "Interstitials per level", "interstitials", "interstitials",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     for (auto& [lv, n] : r.interstitialsAt) m[lv] = n;
                     return m;
                 });
    note(o,
         "Levels of boosters in stock as each level began (its last try), the one it is "
         "played with included.");
    perLevelBars(o, runs, first, last, "Boosters owned", "levels of boosters", "levels in stock",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     // Later tries overwrite earlier ones, which leaves the last try's stock for
                     // each level.
                     for (const LevelResult& t : r.tries) m[t.level] = t.boosterUses;
                     return m;
                 });
    note(o, "Tries played with a booster, per level.");
    perLevelBars(o, runs, first, last, "Boosters used", "tries with a booster", "tries",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     for (const LevelResult& t : r.tries)
                         if (!t.booster.empty()) m[t.level] += 1;
                     return m;
                 });
    note(o, "The time bonus left on the clock when each level was cleared.");
    perLevelBars(o, runs, first, last, "Time bonus earned", "bonus points", "points",
                 [](const AutoplayReport& r) {
                     std::map<int, double> m;
                     for (const LevelResult& t : r.tries)
                         if (t.result == "cleared") m[t.level] = t.timeBonus;
                     return m;
                 });
    o << "<h2>Milestones</h2><table><tr><th>run</th><th>first skin</th><th>first set</th>"
      << "<th>first building down</th></tr>";
    for (const AutoplayReport* r : runs) {
        // Turns the 0 that firstLevelWith() returns for no match into words.
        auto at = [&](int LevelResult::*f) {
            int lv = r->firstLevelWith(f);
            return lv ? "level " + std::to_string(lv) : std::string("not reached");
        };
        o << "<tr><td>" << escape(runName(*r)) << "</td><td>" << at(&LevelResult::skins)
          << "</td><td>" << at(&LevelResult::sets) << "</td><td>" << at(&LevelResult::flags)
          << "</td></tr>";
    }
    o << "</table>";
}

std::string AutoplayReport::html() const {
    std::vector<Level> ls = levels();
    std::ostringstream o;
    int cleared = 0, worst = 0, deaths = 0;
    double seconds = 0;
    for (const Level& l : ls) {
        cleared += l.cleared;
        worst = std::max(worst, l.attempts);
        // Counts the tries that did not clear the level: a level cleared on its third try adds 2,
        // one given up after 12 adds all 12.
        deaths += l.attempts - (l.cleared ? 1 : 0);
        seconds += l.seconds;
    }
    // With no tries at all the range falls back to level 1, so the plots still have axes. The
    // heading uses this report's own range, and the loop over the runs widens it afterwards for
    // the shared plots.
    double first = ls.empty() ? 1 : ls.front().level, last = ls.empty() ? 1 : ls.back().level;
    o << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Tumbrix autoplay</title>"
      << "<style>body{font-family:sans-serif;margin:24px;color:#212529}svg{display:block;"
      << "margin:12px 0;border:1px solid #dee2e6}table{border-collapse:collapse;font-size:13px}"
      << "td,th{border:1px solid #dee2e6;padding:2px 8px;text-align:right}"
      << ".note{margin:18px 0 0;color:#495057;font-size:13px}</style></head><body>";
    o << "<h1>Tumbrix autoplay</h1><p>Seed " << escape(seed) << ", rewarded videos "
      << (videos ? "on" : "off") << ". " << cleared << " levels cleared (" << num(first) << "–"
      << num(last) << "), " << deaths << " failed tries, at most " << worst
      << " tries at one level, " << num(seconds / 60, 1) << " minutes of game time.</p>";

    std::vector<const AutoplayReport*> runs{this};
    // Only pointers are collected, which is enough because the reports stay unchanged while the
    // page is built. This report comes first, and so gets the first colour and the first place in
    // the comparison.
    for (const AutoplayReport& r : others) runs.push_back(&r);
    for (const AutoplayReport* r : runs)
        for (const Level& l : r->levels()) {
            first = std::min(first, double(l.level));
            last = std::max(last, double(l.level));
        }
    economy(o, runs, first, last);
    // Gold and score after each try, over the run.
    for (int which = 0; which < 2; ++which) {
        double top = 1;
        std::vector<std::pair<double, double>> pts;
        double clock = 0;
        for (const LevelResult& r : tries) {
            // Running total in minutes, so each point sits where its try ended. A long try shows
            // as a wide step.
            clock += r.gameSeconds / 60;
            double v = which == 0 ? r.gold : r.score;
            top = std::max(top, v);
            pts.emplace_back(clock, v);
        }
        Plot p(which == 0 ? "Gold over the run" : "Score over the run", 0, std::max(clock, 1.0),
               top, which == 0 ? "gold" : "score");
        p.xlabel = "game minutes";
        p.line(pts, which == 0 ? "#f59f00" : "#7048e8",
               which == 0 ? "gold after each try (x: game minutes)"
                          : "score after each try (x: game minutes)");
        o << p.svg();
    }
    // What ended the failed tries, overall and by level.
    std::vector<std::pair<std::string, int>> cs = causes();
    o << countBars("What ended the failed tries", cs, "#e03131");
    {
        std::map<std::string, std::string> colour;
        // Colours follow the order of cs, the same list the bars above and the legend below use.
        // It holds every non-empty cause, so the lookups further down find their entry.
        for (size_t i = 0; i < cs.size(); ++i)
            colour[cs[i].first] = kPalette[i % (sizeof kPalette / sizeof *kPalette)];
        std::map<int, std::vector<std::string>> byLevel;
        std::vector<std::string> each = causeOfEachTry();
        for (size_t i = 0; i < tries.size(); ++i)
            if (!each[i].empty()) byLevel[tries[i].level].push_back(each[i]);
        int most = 1;
        for (auto& [lv, v] : byLevel) most = std::max(most, int(v.size()));
        // A top of at least 5 keeps the grid on whole tries. With a top of 1 the lines would be
        // labelled in steps of 0.2.
        Plot p("Failed tries by level and cause", first - 0.5, last + 0.5, std::max(most, 5),
               "failed tries");
        for (auto& [lv, v] : byLevel) {
            // Stacked: one block per failed try.
            for (size_t i = 0; i < v.size(); ++i) {
                // Every bar starts at zero and later ones are shorter, so each covers the lower
                // part of the one before and leaves one unit of it showing. Three failed tries are
                // drawn with heights 3, 2 and 1, which puts the first try on top. Drawing them in
                // the opposite order would hide all but the tallest.
                p.bar(lv, double(v.size() - i), colour[v[i]],
                      "level " + std::to_string(lv) + ": " + v[i]);
            }
        }
        for (auto& [name, n] : cs) p.legend(name, colour[name]);
        o << p.svg();
    }
    // Boosters the levels were played with.
    {
        std::map<std::string, int> used;
        // Counts groups from levels(), so each level adds one under the last booster it was tried
        // with.
        for (const Level& l : ls) ++used[l.booster.empty() ? "none" : l.booster];
        std::vector<std::pair<std::string, int>> rows(used.begin(), used.end());
        o << countBars("Boosters used (levels played with each)", rows, "#1098ad");
    }
    o << "<h2>Levels</h2><table><tr><th>level</th><th>tries</th><th>game s</th><th>score</th>"
      << "<th>gold</th><th>booster</th><th>result</th></tr>";
    for (const Level& l : ls)
        o << "<tr><td>" << l.level << "</td><td>" << l.attempts << "</td><td>" << num(l.seconds, 1)
          << "</td><td>" << l.score << "</td><td>" << l.gold << "</td><td>"
          << escape(l.booster.empty() ? "none" : l.booster) << "</td><td>"
          << (l.cleared ? "cleared" : "not cleared") << "</td></tr>";
    o << "</table>";
    // Takes all the runs, while the tables and plots since economy() show this report only.
    closingNote(o, runs);
    o << "</body></html>\n";
    return o.str();
}

// Replaces whatever the file held. Binary mode writes the line ends as they are on every platform.
bool AutoplayReport::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << html();
    // Flushing before the test brings out errors such as a full disk, which would otherwise
    // surface in the destructor, where nobody sees them.
    return bool(out.flush());
}

}  // namespace tumbrix
