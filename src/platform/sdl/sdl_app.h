#pragma once
// The desktop window: a resizable 9:16 window, its input, and the frame loop.

#include <memory>
#include <string>

#include "platform/sdl/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Scene;
class SdlRenderer;
struct Screen;

/// Opens the window, turns SDL events into the scene's input (mouse and touch as the primary
/// pointer in reference pixels, Escape and the Android back key as the back key, typed text,
/// backspace and enter), and runs one tick per frame at the scene's target frame rate (vsync
/// where the driver gives it, a sleeping limiter otherwise). Closing the window quits.
class SdlApp {
  public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Tumbrix";
        bool vsync = true;
        /// Font file for the renderer (empty: the default).
        std::string fontPath;
        /// With no input for `idleAfterSeconds` and no moving body awake, only ambient
        /// effects change: frames come at this rate (0: always the scene's target rate).
        int idleFrameRate = 6;
        double idleAfterSeconds = 2.0;
    };

    SdlApp();
    explicit SdlApp(Options options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;
    /// The window and its state move over; `other` is left with none.
    SdlApp(SdlApp&& other) noexcept;

    /// Creates the window and renderer; false (with a log line) when SDL cannot.
    bool open();
    /// Runs frames until the scene quits (or the window is closed). Returns 0.
    int run(Scene& scene);
    /// One frame: events, tick with the measured time, present, pacing.
    void frame(Scene& scene);
    /// Feeds one SDL event to the scene's input.
    void handleEvent(Scene& scene, const SDL_Event& e);

    SdlRenderer* renderer() { return renderer_.get(); }
    SDL_Window* window() const { return window_; }
    /// Window points → reference pixels as of now.
    Letterbox pointerBox(const Screen& screen) const;
    /// True when the last frame was paced at the idle rate.
    bool idle() const { return idle_; }

  private:
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool vsyncOn_ = false;
    bool videoUp_ = false;
    bool mouseDown_ = false;
    long long fingerId_ = -1;
    unsigned long long lastCounter_ = 0;
    unsigned long long lastInputCounter_ = 0;
    bool idle_ = false;
    // Animation frames per frame on the web (a still screen skips some).
    int frameInterval_ = 1;

    int frameRateFor(Scene& scene, unsigned long long now);
    void waitForNextFrame(unsigned long long frameStart, int fps);
};

}  // namespace engine
