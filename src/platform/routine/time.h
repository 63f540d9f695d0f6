#pragma once
// Frame clocks: game time (scaled), real time, the fixed step, the wall clock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

using WallClock = std::chrono::system_clock;
using WallTime = WallClock::time_point;

/// Clocks of one running scene. The loop advances them; the game reads them.
class Time {
  public:
    /// Longest game time one frame may advance, so a slow frame cannot spiral.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    /// Scaled seconds of the current frame (the fixed step inside fixed updates).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of the current frame.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// While paused game time stands still whatever the time scale (real time goes on), as
    /// when the app is sent to the background.
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-5f ? s : 1e-5f; }
    /// Game seconds since the scene started (the fixed clock inside fixed updates).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Real seconds since the scene started.
    double unscaledTime() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Wall clock ("now"). Real by default; virtual clocks follow the simulated frames.
    WallTime now() const;
    /// Monotonic high-resolution seconds.
    double monotonicSeconds() const;
    /// Makes the wall clock and the monotonic timer advance with real frame time only,
    /// starting from `start` (headless runs and tests).
    void useVirtualClocks(WallTime start);
    /// Same with the monotonic timer starting at `monotonicStart` seconds (replays).
    void useVirtualClocks(WallTime start, double monotonicStart);
    bool virtualClocks() const { return virtual_; }

    // Driven by the loop.
    void beginFrame(double realDelta);
    bool nextFixedStep();
    void endFixedSteps() { inFixedStep_ = false; }

  private:
    float timeScale_ = 1;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double time_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    bool inFixedStep_ = false;
    bool paused_ = false;
    bool virtual_ = false;
    WallTime virtualStart_{};
    double monotonicBase_ = 0;
};

/// "dd.MM.yyyy HH:mm:ss" in local time, the format stored deadlines use.
std::string formatDateTime(WallTime t);
/// Parses formatDateTime's text; false when it does not match.
bool parseDateTime(const std::string& text, WallTime& out);

}  // namespace engine
