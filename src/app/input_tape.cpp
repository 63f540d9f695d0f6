/*
 * Turns one run into lines of JSON and back. A recording goes through record, which writes the
 * starting state, then recordFrom and recordAnswersFrom, whose observers append a line for an
 * input or answer as it happens, then finish. A replay goes through load, which checks the lines
 * and fills the header, the event list and the answers by request number, then replayInto and
 * answerFrom, whose callbacks hand them out by frame. Both directions take frame numbers from the
 * scene kept in scene_, so the scene step comes before the http step. Faults in a tape travel as
 * exceptions inside load and leave it as a message.
 */
#include "app/input_tape.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/regular_file.h"
#include "platform/net/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"

namespace tumbrix {
namespace {

using engine::InputEvent;

// The object at `path`, preferring active ones where names repeat.
engine::ObjRef findPath(engine::Scene& scene, const std::string& path) {
    // Splits at slashes: "root/panel/button" gives three names. On the last one slash is npos, and
    // substr clamps the huge length to the end of the string.
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<engine::GameObject*> level(scene.roots().begin(), scene.roots().end());
    engine::GameObject* found = nullptr;
    // Walks down one level per name and never backtracks: once an object is chosen, only its
    // children are searched for the next name. Among equals the first wins, unless it is inactive
    // and a later one is active.
    for (const std::string& name : names) {
        found = nullptr;
        for (engine::GameObject* g : level)
            if (g->name() == name &&
                (!found || (g->activeInHierarchy() && !found->activeInHierarchy())))
                found = g;
        if (!found) return {};
        level.assign(found->children().begin(), found->children().end());
    }
    return found ? found->ref() : engine::ObjRef();
}

// Indexed by the enum's value, so the order must match InputEvent::Kind. The loop bound in kindOf
// must match the length.
constexpr const char* kKindNames[] = {"down", "move", "up", "back", "text", "backspace", "enter"};

const char* kindName(InputEvent::Kind k) {
    return kKindNames[static_cast<int>(k)];
}

bool kindOf(const std::string& name, InputEvent::Kind& out) {
    for (int i = 0; i < 7; ++i)
        if (name == kKindNames[i]) {
            out = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

}  // namespace

bool InputTape::record(const std::string& path, const Header& header, std::string& why) {
    auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out) {
        why = "cannot create " + path;
        return false;
    }
    // Replaced only after the new file has opened, so a failed call leaves a recording in progress
    // untouched.
    out_ = std::move(out);
    header_ = header;
    nlohmann::json h;
    h["tape"] = 1;
    h["seed"] = header.seed;
    h["start"] = header.startMs;
    h["monotonic"] = header.monotonic;
    h["adsCloseThemselves"] = header.adsCloseThemselves;
    // Set to an array first so that an empty list is written as [] and not null, which readHeader
    // would refuse.
    h["remote"] = nlohmann::json::array();
    for (const auto& [k, v] : header.remote) h["remote"].push_back({k, v});
    h["settings"] = nlohmann::json::array();
    for (const auto& r : header.settings) h["settings"].push_back({r.key, r.kind, r.value});
    if (header.adConsent != "NONE") h["consent"] = header.adConsent;
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw and lose the line.
    write(h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
}

void InputTape::recordFrom(engine::Scene& scene) {
    scene_ = &scene;
    scene.input().setObserver([this](const InputEvent& e) {
        nlohmann::json line = {scene_->frameCount(), kindName(e.kind), e.position.x, e.position.y,
                               e.text};
        write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

// Call after recordFrom: the observer reads the frame through scene_, which is set there.
void InputTape::recordAnswersFrom(engine::Http& http) {
    http_ = &http;
    http.setObserver([this](size_t sent, const engine::HttpRequest& r) {
        nlohmann::json line = {scene_->frameCount(), "http",   sent,         r.status(),
                               r.networkError(),     r.body(), r.errorText()};
        write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

// Detaches the observers first, since they hold this tape's address. The closing line is what
// later tells a finished run from a cut one, so it is written last.
void InputTape::finish(uint64_t frames) {
    if (http_) http_->setObserver({});
    if (scene_) {
        scene_->input().setObserver({});
    }
    if (!out_) return;
    write(nlohmann::json{{"end", frames}}.dump());
    out_.reset();
}

void InputTape::write(const std::string& line) {
    if (!out_) return;
    // Flushed at once: a run that dies next still leaves its tape.
    *out_ << line << '\n';
    out_->flush();
}

namespace {

using Json = nlohmann::json;

// A fault in a tape, named by what it is: the loader says where.
struct TapeFault {
    // Whole-file faults start with "is ", which load relies on when it joins the path and the
    // message.
    std::string what;
};

[[noreturn]] void fault(std::string what) {
    throw TapeFault{std::move(what)};
}

// Accepts lo and hi themselves, and refuses fractions such as 3.0. Unsigned values are compared
// before conversion, because 18446744073709551615 would otherwise turn into -1. That comparison
// needs hi to be zero or more.
long long wholeIn(const Json& v, long long lo, long long hi, const char* what) {
    bool whole = v.is_number_integer() || v.is_number_unsigned();
    if (whole && v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)hi)
        whole = false;
    long long n = whole ? v.get<long long>() : 0;
    if (!whole || n < lo || n > hi)
        fault(std::string(what) + " is not a whole number " + std::to_string(lo) + ".." +
              std::to_string(hi));
    return n;
}

double numberIn(const Json& v, double lo, double hi, const char* what) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
        fault(std::string(what) + " is not a number in range");
    return v.get<double>();
}

// The reference points into v, so it lasts only as long as that JSON value does.
const std::string& textOf(const Json& v, const char* what) {
    if (!v.is_string()) fault(std::string(what) + " is not a text");
    return v.get_ref<const std::string&>();
}

bool flagOf(const Json& v, const char* what) {
    if (!v.is_boolean()) fault(std::string(what) + " is not true or false");
    return v.get<bool>();
}

// Looks the key up with find because operator[] on a const object is undefined for a missing key.
const Json& member(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) fault(std::string("\"") + key + "\" is missing");
    return *it;
}

// An array of exactly `n` elements.
const Json& items(const Json& v, std::size_t n, const char* what) {
    if (!v.is_array() || v.size() != n)
        fault(std::string(what) + " is not a list of " + std::to_string(n));
    return v;
}

const Json& listOf(const Json& v, const char* what) {
    if (!v.is_array()) fault(std::string(what) + " is not a list");
    return v;
}

enum class LineRead { Line, Cut, End, TooLong };

// The next line of `in`, read no further than `maxBytes`; Cut when the file ends inside it.
LineRead nextLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    // The newline is not counted: with maxBytes 3, "abc" and a newline is a Line, while "abcd" is
    // TooLong. A file that ends right after a newline gives End, not an empty line.
    line.clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return LineRead::Line;
        if (line.size() == maxBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    return line.empty() ? LineRead::End : LineRead::Cut;
}

}  // namespace

void InputTape::readHeader(const std::string& line) {
    Json h;
    try {
        h = engine::parseJson<Json>(line, {kMaxLineBytes, 4});
    } catch (const engine::JsonError&) {
        fault("is not a tape");
    }
    if (!h.is_object() || !h.contains("tape") || h["tape"] != Json(1)) fault("is not a tape");
    header_.seed = static_cast<unsigned long long>(
        wholeIn(member(h, "seed"), 0, std::numeric_limits<long long>::max(), "the seed"));
    header_.startMs = wholeIn(member(h, "start"), 0, kLastStartMs, "the start time");
    header_.monotonic = numberIn(member(h, "monotonic"), 0, kMaxMonotonic, "the monotonic time");
    // Older tapes were all replayed with ads that close themselves.
    if (h.contains("adsCloseThemselves"))
        header_.adsCloseThemselves = flagOf(h["adsCloseThemselves"], "\"adsCloseThemselves\"");
    for (const Json& kv : listOf(member(h, "remote"), "\"remote\"")) {
        const Json& pair = items(kv, 2, "a remote value");
        header_.remote.emplace_back(textOf(pair[0], "a remote key"),
                                    textOf(pair[1], "a remote value"));
    }
    for (const Json& r : listOf(member(h, "settings"), "\"settings\"")) {
        const Json& row = items(r, 3, "a setting");
        header_.settings.push_back({textOf(row[0], "a setting's key"),
                                    textOf(row[1], "a setting's kind"),
                                    textOf(row[2], "a setting's value")});
    }
    if (h.contains("consent")) header_.adConsent = textOf(h["consent"], "the ad consent");
}

// Reads one event line; false when it is the closing line.
bool InputTape::readLine(const Json& j) {
    if (j.is_object()) {
        // Overrides the running maximum: with a last event at frame 90 and an end of 120, the run
        // lasts 120 frames. Without this line it stays 90.
        frames_ = static_cast<uint64_t>(wholeIn(member(j, "end"), 0, kMaxFrames, "the end"));
        ended_ = true;
        return false;
    }
    if (!j.is_array() || j.size() < 2) fault("is not an event");
    Event e;
    e.frame = static_cast<uint64_t>(wholeIn(j[0], 0, kMaxFrames, "the frame"));
    const std::string& kind = textOf(j[1], "the kind");
    if (kind == "http") {
        items(j, 7, "an answer");
        // Keyed by request number because answers may land in another order than the requests went
        // out. A repeated number keeps the later answer.
        answers_[static_cast<size_t>(wholeIn(j[2], 0, kMaxFrames, "the request number"))] = {
            e.frame, static_cast<long>(wholeIn(j[3], 0, 999, "the status")),
            flagOf(j[4], "the network error"), textOf(j[5], "the body"),
            textOf(j[6], "the reason")};
        frames_ = std::max(frames_, e.frame);
        return true;
    }
    items(j, 5, "an event");
    if (kind == "click") {
        e.click = textOf(j[4], "the button");
    } else {
        // Skipped before frames_ is raised, so an unknown event does not lengthen the run.
        if (!kindOf(kind, e.input.kind)) return true;  // a kind this build does not know
        // JSON has no NaN or infinity: they were written as null.
        auto coord = [](const Json& v) {
            if (v.is_null()) return std::numeric_limits<float>::quiet_NaN();
            return static_cast<float>(numberIn(v, -1e9, 1e9, "a position"));
        };
        e.input.position = {coord(j[2]), coord(j[3])};
        e.input.text = textOf(j[4], "the text");
    }
    frames_ = std::max(frames_, e.frame);
    events_.push_back(std::move(e));
    return true;
}

bool InputTape::load(const std::string& path, std::string& why) {
    // A FIFO or a device would block or never end.
    if (std::string what; !engine::regularOrAbsent(path, what)) {
        why = path + " " + what;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 1;
    try {
        LineRead r = nextLine(in, line, kMaxLineBytes);
        if (r == LineRead::End) fault("is empty");
        if (r == LineRead::TooLong) fault("is not a tape");
        readHeader(line);
        for (++number;; ++number) {
            // A cut line that still parses is used like any other, and the next read then gives
            // End. A blank line in the middle is not JSON and fails the load.
            r = nextLine(in, line, kMaxLineBytes);
            if (r == LineRead::End) break;
            if (r == LineRead::TooLong) fault("line " + std::to_string(number) + " is too long");
            Json j;
            try {
                j = engine::parseJson<Json>(line, {kMaxLineBytes, 4});
            } catch (const engine::JsonError&) {
                // The last line cut by a crash ends the tape; anywhere else it is damage.
                if (r == LineRead::Cut) break;
                fault("line " + std::to_string(number) + " is not JSON");
            }
            try {
                // Reading stops at the closing line; whatever follows it is ignored.
                if (!readLine(j)) break;
            } catch (const TapeFault& f) {
                fault("line " + std::to_string(number) + ": " + f.what);
            }
        }
    } catch (const TapeFault& f) {
        why = path + (number == 1 && f.what.rfind("is ", 0) == 0 ? " " : ": ") + f.what;
        return false;
    }
    return true;
}

// The hook keeps this tape's address, so the tape must stay alive while the scene runs frames.
void InputTape::replayInto(engine::Scene& scene) {
    scene_ = &scene;
    next_ = 0;
    scene.setFrameHook([this] {
        // The hook runs before the frame counts itself: its events carry the next number.
        uint64_t frame = scene_->frameCount() + 1;
        // Relies on events standing in frame order, as a recording writes them. With frames 5, 5
        // and 7, the hook for frame 5 delivers two and stops at the third.
        while (next_ < events_.size() && events_[next_].frame <= frame) {
            const Event& e = events_[next_++];
            if (e.click.empty())
                scene_->input().push(e.input);
            else  // a tape from before every press went through the pointer
                scene_->ui().click(findPath(*scene_, e.click));
        }
    });
}

}  // namespace tumbrix

namespace tumbrix {

// Matches answers by counting sends from zero, so the replay must send its requests in the
// recorded order.
void InputTape::answerFrom(engine::Http& http) {
    sent_ = 0;
    http.setScripted([this](const engine::HttpRequestSpec&) {
        engine::ScriptedReply reply;
        auto found = answers_.find(sent_++);
        if (found == answers_.end()) return reply;  // never lands: see setDue below
        const Answer& a = found->second;
        reply.status = a.status;
        reply.body = a.body;
        reply.networkError = a.networkError;
        reply.errorText = a.why;
        return reply;
    });
    // Holds each reply until its recorded frame: an answer noted at frame 40 is due once
    // frameCount() reaches 40. No one is added here, unlike in the frame hook. A request without
    // an answer is never due, so its blank reply stays undelivered.
    http.setDue([this](size_t sent) {
        auto found = answers_.find(sent);
        return found != answers_.end() && scene_->frameCount() >= found->second.frame;
    });
}

}  // namespace tumbrix
