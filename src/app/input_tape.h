#pragma once
// A run written down so it can be played again: what it started from and every input with
// its frame.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/net/http.h"
#include "platform/store/store.h"

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

/// One JSON value a line, so a run cut short by a crash still leaves a tape to replay:
///   {"tape":1,"seed":S,"start":MS,"monotonic":SEC,"adsCloseThemselves":B,"remote":{..},
///    "settings":[[k,kind,v],..],"consent":"GDPR"}                  ("consent" only when asked)
///   [frame,"down"|"move"|"up"|"back"|"text"|"backspace"|"enter",x,y,"text"]   (each input)
///   [frame,"click",0,0,"root/panel/button"]   (older tapes: a button clicked by name, replayed)
///   [frame,"http",sent,status,networkError,"body","why"]    (an answer from outside landing)
///   {"end":FRAMES}                                                             (a run that ended)
class InputTape {
  public:
    /// The longest run a tape holds; a recording never asks for more (see --monkey).
    static constexpr long long kMaxFrames = 10'000'000;
    /// A line holds at most one answer, and answers are at most 16 MiB.
    static constexpr std::size_t kMaxLineBytes = std::size_t(64) << 20;
    /// The latest start a tape may name: 2100-01-01, in milliseconds since 1970.
    static constexpr long long kLastStartMs = 4'102'444'800'000;
    /// Seconds of the monotonic clock, which counts from boot.
    static constexpr double kMaxMonotonic = 1e10;

    struct Event {
        uint64_t frame = 0;
        engine::InputEvent input{engine::InputEvent::BackKey, {}, {}};
        /// A button clicked by name, as older tapes wrote a script's press: its path of object
        /// names from the scene's root; empty for an input event.
        std::string click;
    };
    struct Header {
        unsigned long long seed = 0;
        long long startMs = 0;
        double monotonic = 0;
        /// Full-screen ads closed at the end of their countdown, not by a press on their X.
        bool adsCloseThemselves = true;
        std::vector<std::pair<std::string, std::string>> remote;
        std::vector<engine::Store::Row> settings;
        /// The privacy regime the simulated ad network reported.
        std::string adConsent = "NONE";
    };

    /// Starts writing `path`; false with `why` when it cannot be created.
    bool record(const std::string& path, const Header& header, std::string& why);
    /// Installs the input observer that writes each event of `scene` as its frame takes it.
    void recordFrom(engine::Scene& scene);
    /// Writes down each answer `http` lands, with its frame: outside servers answer at moments
    /// of real time, which a replay cannot meet again.
    void recordAnswersFrom(engine::Http& http);
    /// Closes a recording with the frame count.
    void finish(uint64_t frames);

    /// Reads a tape; false with `why` when it is not one.
    bool load(const std::string& path, std::string& why);
    const Header& header() const { return header_; }
    /// The frames the recorded run lasted (its last event's frame when it was cut short).
    uint64_t frames() const { return frames_; }
    /// The recorded run ended (rather than being cut short).
    bool ended() const { return ended_; }
    /// Installs the frame hook that pushes each event at its frame.
    void replayInto(engine::Scene& scene);
    /// Answers every send of `http` with what the recording got, at the frame it got it; a
    /// request still waiting when the recording ended never lands. Call after replayInto.
    void answerFrom(engine::Http& http);

  private:
    void write(const std::string& line);
    void readHeader(const std::string& line);
    bool readLine(const nlohmann::json& j);

    Header header_;
    std::unique_ptr<std::ofstream> out_;
    engine::Scene* scene_ = nullptr;
    struct Answer {
        uint64_t frame = 0;
        long status = 0;
        bool networkError = false;
        std::string body;
        std::string why;
    };

    std::vector<Event> events_;
    std::map<size_t, Answer> answers_;
    engine::Http* http_ = nullptr;
    size_t sent_ = 0;
    size_t next_ = 0;
    uint64_t frames_ = 0;
    bool ended_ = false;
};

}  // namespace tumbrix
