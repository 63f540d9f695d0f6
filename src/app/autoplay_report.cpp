/*
 * Turns the finished tries of an autopilot run into one HTML page with inline SVG charts and a
 * table. The tries are folded into rows per level and each failed try gets a cause text; html()
 * draws both through two chart helpers, and write() saves the result. Causes come from the fail
 * events read from a log where one matches, so that log has to be read before the page is built;
 * otherwise the cause stored with the try is used. Results are computed afresh from the tries and
 * events on each call, with nothing cached.
 */
#include "app/autoplay_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tumbrix {

namespace {

// Callers put the result between tags, not into attributes: the attributes written here are
// single-quoted, and an apostrophe passes through unchanged.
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

std::string num(double v, int decimals = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A "nice" upper bound for an axis: 1, 2 or 5 times a power of ten.
double niceCeil(double v) {
    // Zero and negative values have no usable logarithm, and the result is later used as a
    // divisor, so it has to stay positive.
    if (v <= 0) return 1;
    // The power of ten at or below v. For 37 this is 10; the loop then rejects 10 and 20 and
    // returns 50.
    double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (v <= m * p) return m * p;
    // The loop normally returns by its last factor; this covers rounding in the logarithm and the
    // power.
    return 10 * p;
}

// Colours for the failure causes, handed out by rank and reused from the start after ten.
const char* kPalette[] = {"#4c6ef5", "#f76707", "#37b24d", "#d6336c", "#7048e8",
                          "#1098ad", "#f59f00", "#868e96", "#e03131", "#5c940d"};

// One plot area with axes in SVG: x over level numbers (or indices), y from 0 to `top`.
class Plot {
  public:
    // Both divisors of the scale are kept above zero here: the x range is at least one unit wide,
    // and niceCeil() returns a positive top. A largest value of 7 gives an axis up to 10.
    Plot(std::string title, double xmin, double xmax, double top, std::string ylabel)
        : title_(std::move(title)),
          xmin_(xmin),
          xmax_(std::max(xmax, xmin + 1)),
          top_(niceCeil(top)),
          ylabel_(std::move(ylabel)) {}

    double x(double v) const { return kLeft + (v - xmin_) / (xmax_ - xmin_) * kInnerW; }
    // SVG y grows downward, so the value is subtracted from the bottom edge. With a top of 10, the
    // value 0 lands at 194, 5 at 114 and 10 at 34.
    double y(double v) const { return kTop + kInnerH - v / top_ * kInnerH; }
    // Four fifths of a slot, so neighbours keep a gap, and at least one pixel, so bars stay
    // visible on long runs. A range of 0.5 to 10.5 gives 780 / 11 * 0.8, about 57 pixels.
    double barWidth() const { return std::max(1.0, kInnerW / (xmax_ - xmin_ + 1) * 0.8); }

    // The bar is centred on `at` and rises from the zero line. Later bars paint over earlier ones,
    // which the stacked chart in html() relies on. The title element is what browsers show as a
    // tooltip.
    void bar(double at, double value, const std::string& colour, const std::string& tip) {
        double w = barWidth();
        body_ << "<rect x='" << num(x(at) - w / 2, 1) << "' y='" << num(y(value), 1) << "' width='"
              << num(w, 1) << "' height='" << num(y(0) - y(value), 1) << "' fill='" << colour
              << "'><title>" << escape(tip) << "</title></rect>";
    }
    // Adds its own legend entry; an empty series leaves neither a line nor an entry.
    void line(const std::vector<std::pair<double, double>>& pts, const std::string& colour,
              const std::string& name) {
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
    // For bar charts, since bar() adds no legend entry of its own.
    void legend(const std::string& name, const std::string& colour) {
        legend_.push_back({name, colour});
    }

    std::string svg() const {
        std::ostringstream o;
        // The base height holds the plot and its axis labels; each legend row adds 18 pixels, so
        // one row gives 248.
        int height = kHeight + legendRows() * 18;
        o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << height
          << "' viewBox='0 0 " << kWidth << ' ' << height << "' font-family='sans-serif'>";
        o << "<rect width='100%' height='100%' fill='white'/>";
        o << "<text x='" << kLeft << "' y='20' font-size='15' font-weight='bold'>" << escape(title_)
          << "</text>";
        // Five steps of a "nice" top are nice steps too (0.2, 0.4 or 1 times a power of ten).
        double step = top_ / 5;
        // Enough decimals to tell the steps apart: a top of 1 has steps of 0.2 and needs one, a
        // top of 5 has steps of 1 and needs none.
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
        double stepX = span <= 20 ? 1 : span <= 60 ? 5 : 10;
        // Starts at the first multiple of the step inside the range: from 0.5 with a step of 5,
        // the first label is 5. The small tolerance keeps a label that falls right on the upper
        // end despite rounding.
        for (double v = std::ceil(xmin_ / stepX) * stepX; v <= xmax_ + 1e-9; v += stepX)
            o << "<text x='" << num(x(v), 1) << "' y='" << kTop + kInnerH + 16
              << "' text-anchor='middle' font-size='11'>" << num(v) << "</text>";
        o << "<line x1='" << kLeft << "' x2='" << kLeft + kInnerW << "' y1='" << y(0) << "' y2='"
          << y(0) << "' stroke='#495057'/>";
        // SVG paints in document order, so the marks go in after the background and grid to lie on
        // top of them.
        o << body_.str();
        // The legend runs in rows under the plot, as many as its names need.
        double lx = kLeft, ly = kTop + kInnerH + 30;
        for (auto& [name, colour] : legend_) {
            // An estimate, as text can't be measured here: 30 pixels for the swatch and gaps plus
            // 6.5 per byte of the name. Keep it equal to the one in legendRows().
            double w = 30 + 6.5 * double(name.size());
            // The second condition lets a name wider than the whole chart stay on its row instead
            // of leaving an empty row before it.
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
    // Repeats the wrapping of svg() without drawing, because the height must be written before the
    // legend is laid out. If the two differ, the last rows are cut off or blank space remains.
    int legendRows() const {
        if (legend_.empty()) return 0;
        int rows = 1;
        double lx = kLeft;
        for (auto& l : legend_) {
            double w = 30 + 6.5 * double(l.first.size());
            if (lx + w > kWidth && lx > kLeft) {
                lx = kLeft;
                ++rows;
            }
            lx += w;
        }
        return rows;
    }

    static constexpr int kWidth = 860, kHeight = 230;
    // The plot ends at x 836 and y 194, leaving 24 pixels on the right and 36 below for the level
    // labels.
    static constexpr double kLeft = 56, kTop = 34, kInnerW = 780, kInnerH = 160;
    std::string title_;
    double xmin_, xmax_, top_;
    std::string ylabel_;
    // Marks already converted to pixels; the scale is fixed at construction, so they can be added
    // in sequence and written out later by svg().
    std::ostringstream body_;
    std::vector<std::pair<std::string, std::string>> legend_;
};

// Horizontal bars for named counts.
std::string countBars(const std::string& title,
                      const std::vector<std::pair<std::string, int>>& rows, const char* colour) {
    const int row = 22, left = 230, width = 860;
    // An empty list still gets the height of one row, which holds the "none" text.
    int height = 40 + row * int(std::max<size_t>(rows.size(), 1));
    // Starting at 1 keeps the division below valid when there are no positive counts.
    int top = 1;
    for (auto& r : rows) top = std::max(top, r.second);
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "' font-family='sans-serif'><rect width='100%' height='100%' fill='white'/>"
      << "<text x='8' y='20' font-size='15' font-weight='bold'>" << escape(title) << "</text>";
    if (rows.empty()) o << "<text x='8' y='50' font-size='12'>none</text>";
    for (size_t i = 0; i < rows.size(); ++i) {
        double y = 32 + double(i) * row;
        // The largest count fills 570 pixels, with 60 kept on the right for its number. Counts of
        // 8 and 2 give bars of 570 and 142.5.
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

// The order of the tests matters: the wall and spinner names also contain "triangle", so the plain
// test has to come after them. The bullet prefix goes first, so "b_cannon" becomes "bullet of
// cannon" whatever the shooter's name contains.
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

// Appends to failEvents in file order, which causeOfEachTry() depends on. The first skipLines
// lines are passed over, and a file that can't be opened adds nothing.
void AutoplayReport::readFailEvents(const std::string& path, size_t skipLines) {
    std::ifstream in(path);
    size_t n = 0;
    // Matched as plain text, not parsed as JSON, so the spacing must be exactly this. One event at
    // most is taken from a line.
    const std::string key = "\"name\":\"fail_";
    for (std::string line; std::getline(in, line);) {
        if (n++ < skipLines) continue;
        size_t at = line.find(key);
        if (at == std::string::npos) continue;
        at += key.size();
        size_t end = line.find('"', at);
        if (end == std::string::npos) continue;
        std::string rest = line.substr(at, end - at);  // "<level>_<object name>"
        // Cuts at the first underscore because object names may contain more: "12_b_cannon" gives
        // level 12 and "b_cannon".
        size_t cut = rest.find('_');
        if (cut == std::string::npos) continue;
        int level = std::atoi(rest.substr(0, cut).c_str());
        failEvents.emplace_back(level, rest.substr(cut + 1));
    }
}

// Groups consecutive tries. A cleared level closes its row, so playing it again opens a new one:
// died, cleared, died at level 3 gives a cleared row with 2 attempts and an open row with 1.
std::vector<AutoplayReport::Level> AutoplayReport::levels() const {
    std::vector<Level> out;
    for (const LevelResult& r : tries) {
        if (out.empty() || out.back().level != r.level || out.back().cleared)
            out.emplace_back().level = r.level;
        Level& l = out.back();
        l.attempts += 1;
        l.seconds += r.gameSeconds;
        // Score and gold are overwritten, so the row shows them as of its last try, while attempts
        // and seconds add up.
        l.score = r.score;
        l.gold = r.gold;
        l.cleared = r.result == "cleared";
        // A later try without a booster keeps the name from an earlier one.
        if (!r.booster.empty()) l.booster = r.booster;
    }
    return out;
}

// Each death takes the next "fail_" event of its own level: a ball can still be hit after
// its level has ended, which logs an event that ends no try.
std::vector<std::string> AutoplayReport::causeOfEachTry() const {
    std::vector<std::string> out;
    // First event not yet passed. It moves just beyond each match, so an event serves one death at
    // most. With events for levels 4, 5 and 5, two deaths at level 5 take the second and the
    // third. Without a match it stays put and the try's own cause stands.
    size_t next = 0;
    for (const LevelResult& r : tries) {
        if (r.result == "cleared") {
            // The empty entry keeps the result in step with `tries`, which html() indexes side by
            // side.
            out.emplace_back();
            continue;
        }
        std::string cause = r.result == "timeout" ? "time ran out" : causeName(r.cause);
        if (r.result == "died") {
            for (size_t k = next; k < failEvents.size(); ++k) {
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
    // The map delivers causes by name, and the stable sort keeps that order among equal counts, so
    // the output is repeatable.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
}

std::string AutoplayReport::html() const {
    std::vector<Level> ls = levels();
    std::ostringstream o;
    int cleared = 0, worst = 0, deaths = 0;
    double seconds = 0;
    for (const Level& l : ls) {
        cleared += l.cleared;
        worst = std::max(worst, l.attempts);
        // Counts timeouts too: every attempt except the one that cleared the level.
        deaths += l.attempts - (l.cleared ? 1 : 0);
        seconds += l.seconds;
    }
    double first = ls.empty() ? 1 : ls.front().level, last = ls.empty() ? 1 : ls.back().level;
    o << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Tumbrix autoplay</title>"
      << "<style>body{font-family:sans-serif;margin:24px;color:#212529}svg{display:block;"
      << "margin:12px 0;border:1px solid #dee2e6}table{border-collapse:collapse;font-size:13px}"
      << "td,th{border:1px solid #dee2e6;padding:2px 8px;text-align:right}</style></head><body>";
    o << "<h1>Tumbrix autoplay</h1><p>Seed " << escape(seed) << ", rewarded videos "
      << (videos ? "on" : "off") << ". " << cleared << " levels cleared (" << num(first) << "–"
      << num(last) << "), " << deaths << " failed tries, at most " << worst
      << " tries at one level, " << num(seconds / 60, 1) << " minutes of game time.</p>";

    // Attempts per level, coloured by how hard the level was.
    {
        // Half a level of room on each side keeps the first and last bars inside the plot. The top
        // is at least 5, so the line drawn at 5 tries stays in view.
        Plot p("Tries per level", first - 0.5, last + 0.5, std::max(worst, 5), "tries");
        for (const Level& l : ls) {
            const char* c = !l.cleared        ? "#e03131"
                            : l.attempts == 1 ? "#37b24d"
                            : l.attempts <= 3 ? "#f59f00"
                                              : "#f76707";
            p.bar(
                l.level, l.attempts, c,
                "level " + std::to_string(l.level) + ": " + std::to_string(l.attempts) + " tries");
        }
        p.hline(5, "#e03131", "5 tries");
        o << p.svg();
    }
    {
        double top = 1;
        for (const Level& l : ls) top = std::max(top, l.seconds);
        Plot p("Game time per level (all tries)", first - 0.5, last + 0.5, top, "seconds");
        for (const Level& l : ls)
            p.bar(l.level, l.seconds, "#4c6ef5",
                  "level " + std::to_string(l.level) + ": " + num(l.seconds, 1) + " s");
        o << p.svg();
    }
    // Gold and score after each try, over the run.
    for (int which = 0; which < 2; ++which) {
        double top = 1;
        std::vector<std::pair<double, double>> pts;
        double clock = 0;
        for (const LevelResult& r : tries) {
            // Each point sits at the end of its try: tries of 30 and 90 seconds land at 0.5 and 2
            // minutes.
            clock += r.gameSeconds / 60;
            double v = which == 0 ? r.gold : r.score;
            top = std::max(top, v);
            pts.emplace_back(clock, v);
        }
        Plot p(which == 0 ? "Gold over the run" : "Score over the run", 0, std::max(clock, 1.0),
               top, which == 0 ? "gold" : "score");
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
        // The causes come sorted by count, so the commonest get the first colours. The tries below
        // draw on the same cause texts, so each lookup finds its colour.
        for (size_t i = 0; i < cs.size(); ++i)
            colour[cs[i].first] = kPalette[i % (sizeof kPalette / sizeof *kPalette)];
        std::map<int, std::vector<std::string>> byLevel;
        std::vector<std::string> each = causeOfEachTry();
        for (size_t i = 0; i < tries.size(); ++i)
            if (!each[i].empty()) byLevel[tries[i].level].push_back(each[i]);
        int most = 1;
        for (auto& [lv, v] : byLevel) most = std::max(most, int(v.size()));
        Plot p("Failed tries by level and cause", first - 0.5, last + 0.5, std::max(most, 5),
               "failed tries");
        for (auto& [lv, v] : byLevel) {
            // Stacked: one block per failed try.
            for (size_t i = 0; i < v.size(); ++i) {
                // All blocks start at zero and the tallest is drawn first, so each shorter one
                // covers the lower part. Three failures are drawn with heights 3, 2 and 1, leaving
                // the first try as the top block.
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
        // Counts rows from levels(), not tries, so a level retried with the same booster counts
        // once.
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
    o << "</table></body></html>\n";
    return o.str();
}

bool AutoplayReport::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << html();
    // Flushing before the stream is tested lets a failed write, such as on a full disk, show in
    // the return value.
    return bool(out.flush());
}

}  // namespace tumbrix
