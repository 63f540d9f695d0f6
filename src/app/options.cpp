/*
 * Turns the command line into an Options struct in one left-to-right pass, and holds the help text
 * that describes the same switches. Each argument is compared whole with the known names; an
 * option that takes a value consumes the argument after it. Numbers are checked as they are read,
 * and the first bad one ends the pass with a message in the caller's error string. Nothing is
 * acted on here: the caller reads the filled struct afterwards.
 */
#include "app/options.h"

#include "app/input_tape.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/press_script.h"

namespace tumbrix {

namespace {
// A 4K portrait screen and a little more; beyond it a screenshot only eats memory.
constexpr int kMaxWidth = 4320;
// Together with kMaxWidth this is eight times the default 540x960 in each direction. Both limits
// are themselves allowed.
constexpr int kMaxHeight = 7680;

// True only when the whole text is one number that fits T. Empty text, a leading space or plus
// sign, trailing characters and overflow all fail, as does a minus sign for an unsigned T. With
// trailing characters `out` is already written: "12x" stores 12 and returns false, so callers must
// not use it after a failure.
template <class T>
bool number(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// One string literal, so the caller must not free it. It is kept by hand beside parseOptions: a
// new option or a changed default has to be entered in both.
const char* usageText() {
    return "usage: tumbrix [options]\n"
           "  --headless            run without a window (as fast as it can)\n"
           "  --autoplay N          the autopilot plays until N levels are cleared\n"
           "  --report FILE.html    after an autoplay, write a page of plots of the run\n"
           "  --compare DIR         put the autoplay kept in data folder DIR beside it there\n"
           "  --seed S              fix the random seed\n"
           "  --seconds T           headless: stop after T seconds of simulated time\n"
           "  --screenshot FILE     render with the software renderer and save a PNG of the\n"
           "                        first screen past the loading screen (after the --press\n"
           "                        clicks, once the screen has settled)\n"
           "  --frames N            instead, the frame N after the start (e.g. a moment of\n"
           "                        an --autoplay)\n"
           "  --size WxH            window or screenshot size (default 540x960)\n"
           "  --data-dir DIR        keep settings, events and the log in DIR (default:\n"
           "                        $XDG_DATA_HOME/tumbrix, else ~/.local/share/tumbrix)\n"
           "  --data DIR            read the game's tables (levels, enemies, themes, skins,\n"
           "                        score, shop...) from DIR (default: $TUMBRIX_DATA, else the\n"
           "                        data folder beside the program)\n"
           "  --remote KEY=VALUE    set a remote value for this run (repeatable);\n"
           "                        --list-remote prints every key with its default\n"
           "  --remote-file FILE    read remote values from a JSON object\n"
           "  --api URL             leaderboard server base URL (default "
           "http://127.0.0.1:6088/api)\n"
           "  --probe-url URL       page fetched by the connectivity check (default: the server's\n"
           "                        start data)\n"
           "  --press NAME          tap the button (or text field) NAME where it is drawn once it\n"
           "                        shows (repeatable, in order); --list-presses prints the names\n"
           "  --type TEXT           type TEXT into the field pressed before (in order with\n"
           "                        --press)\n"
           "  --list-presses        print every button name --press accepts, then stop\n"
           "  --list-remote         print every remote key with its default, then stop\n"
           "  --monkey FRAMES       headless: press everything at random for FRAMES frames\n"
           "                        (seeded by --seed); fails on a crash, an escaped exception\n"
           "                        or a stuck screen, and keeps its tape to replay\n"
           "  --monkey-remote       with --monkey: draw the remote switches from the seed (most "
           "of\n"
           "                        those off by default on) and, unless --ad-consent is given,\n"
           "                        the ad consent regime, so the screens behind them show\n"
           "  --record FILE         write the run's seed, settings and every input to FILE\n"
           "  --replay FILE         play a recorded run back headless\n"
           "  --ad-fill P           chance 0..1 that an ad loads (default 1; 0: never a video)\n"
           "  --ad-latency S        seconds until an ad request is answered (default 1)\n"
           "  --ad-consent TYPE     privacy regime the ad network reports (GDPR or CCPA asks)\n"
           "  --no-videos           the autopilot turns rewarded-video offers down\n"
           "  --demo                show the widget demo scene\n"
           "  --help                this text\n"
           "controls (the window stands for a phone, the mouse for a finger):\n"
           "  press anywhere and drag to aim: the ball flies the way you drag, farther the\n"
           "  longer the drag; release to fling. While the button is held, time runs slow.\n"
           "  Escape is the phone's back key: in a level it opens and closes the quit dialog.\n";
}

// `error` must come in empty, as several branches keep a text already there in preference to their
// own. On false, `o` holds whatever was parsed before the bad argument and perhaps the rejected
// value too, so it should not be run with. A repeated option overwrites its earlier value, except
// --remote, --press and --type, which add to a list.
bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps the loop's own index, so the value is not parsed as an option next. Whatever
        // follows is taken, dashes or not: "--report --headless" names the report "--headless".
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--autoplay") {
            // The order matters: value() has to succeed before number() may read `v`, which is
            // null until then. A missing value has already set its message, and the line below
            // keeps it.
            if (!value(v) || !number(v, o.autoplay) || o.autoplay < 0) {
                error = error.empty() ? "--autoplay wants a level count" : error;
                return false;
            }
        } else if (a == "--report") {
            if (!value(v)) return false;
            o.report = v;
        } else if (a == "--compare") {
            if (!value(v)) return false;
            o.compare = v;
        } else if (a == "--seed") {
            // Read into a plain integer because from_chars cannot fill an optional. `o.seed` stays
            // unset without the option, which keeps "no seed" apart from seed 0.
            unsigned long long s = 0;
            if (!value(v) || !number(v, s)) {
                error = error.empty() ? "--seed wants a number" : error;
                return false;
            }
            o.seed = s;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            // `end` equal to `v` means no number was found, and a character left at `end` means
            // something trails it, as in "10s". Too large a number, such as 1e999, becomes
            // infinity and is refused as well.
            o.seconds = std::strtod(v, &end);
            // NaN would run the default minute, infinity for ever.
            if (end == v || *end || !std::isfinite(o.seconds) || o.seconds < 0) {
                error = "--seconds wants a number of seconds";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--frames") {
            if (!value(v) || !number(v, o.frames) || o.frames < 1) {
                error = error.empty() ? "--frames wants a positive count" : error;
                return false;
            }
            // Needed because 120 typed by hand looks the same as the default count.
            o.framesGiven = true;
        } else if (a == "--list-presses") {
            o.listPresses = true;
        } else if (a == "--list-remote") {
            o.listRemote = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            std::string s = v;
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
            // for the height, which number() refuses. The missing-x test must come first, since
            // npos + 1 wraps to 0 and the second substr would take the whole text.
            size_t x = s.find('x');
            if (x == std::string::npos || !number(s.substr(0, x).c_str(), o.width) ||
                !number(s.substr(x + 1).c_str(), o.height) || o.width < 90 || o.height < 160 ||
                o.width > kMaxWidth || o.height > kMaxHeight) {
                error = "--size wants WxH from 90x160 to " + std::to_string(kMaxWidth) + "x" +
                        std::to_string(kMaxHeight) + ", e.g. 540x960";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--data") {
            if (!value(v)) return false;
            o.tables = v;
        } else if (a == "--remote") {
            if (!value(v)) return false;
            std::string kv = v;
            // Only the first equals sign splits, so "a=b=c" sets a to "b=c". "a=" gives an empty
            // value; an empty key is refused.
            size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--remote wants KEY=VALUE";
                return false;
            }
            o.remote.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--remote-file") {
            if (!value(v)) return false;
            o.remoteFile = v;
        } else if (a == "--monkey") {
            // Its tape must replay: no longer than a tape may run.
            if (!value(v) || !number(v, o.monkey) || o.monkey < 1 ||
                o.monkey > InputTape::kMaxFrames) {
                error = error.empty() ? "--monkey wants a frame count 1.." +
                                            std::to_string(InputTape::kMaxFrames)
                                      : error;
                return false;
            }
        } else if (a == "--monkey-remote") {
            o.monkeyRemote = true;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v)) return false;
            o.replay = v;
        } else if (a == "--api") {
            if (!value(v)) return false;
            o.api = v;
        } else if (a == "--probe-url") {
            if (!value(v)) return false;
            o.probeUrl = v;
        } else if (a == "--ad-fill" || a == "--ad-latency") {
            if (!value(v)) return false;
            char* end = nullptr;
            double d = std::strtod(v, &end);
            // The two options share their checks except for the upper bound: 1.5 is refused as a
            // chance but accepted as a latency. The number goes into `d` first, so a refused one
            // leaves the defaults alone.
            bool fill = a == "--ad-fill";
            if (*end || end == v || !std::isfinite(d) || d < 0 || (fill && d > 1)) {
                error = fill ? "--ad-fill wants a chance from 0 to 1"
                             : "--ad-latency wants a number of seconds";
                return false;
            }
            (fill ? o.adFill : o.adLatency) = d;
        } else if (a == "--ad-consent") {
            if (!value(v)) return false;
            o.adConsent = v;
            o.adConsentGiven = true;
        } else if (a == "--no-videos") {
            o.noVideos = true;
        } else if (a == "--press") {
            if (!value(v)) return false;
            o.press.push_back(v);
        } else if (a == "--type") {
            if (!value(v)) return false;
            // Shares the list with --press, marked by the prefix, because the order between taps
            // and typed text must survive: a text goes into the field pressed before it.
            o.press.push_back(std::string(PressScript::kTypePrefix) + v);
        } else {
            // Stray words without dashes end here too, and so does "--seed=5", as a value must be
            // an argument of its own.
            error = "unknown option " + a;
            return false;
        }
    }
    // Also reached with no arguments at all, leaving every default in place. Combinations are not
    // checked here: --monkey-remote passes without --monkey.
    return true;
}

}  // namespace tumbrix
