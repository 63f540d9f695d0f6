#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/services/desktop/desktop_ads.h"

namespace engine {

namespace {

bool endsIdle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

// SDL's software renderer hands its frames to the window system as images. Left to itself,
// SDL would put them on screen through a GL context of its own, which on a machine without a
// graphics processor costs more than the drawing.
void presentSoftwareFramesAsImages() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool softwareRendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// A GL renderer whose GL is a software rasteriser (no graphics processor behind it) draws
// the same frame for several threads' worth of processor time: SDL's own software renderer
// is the cheaper one there.
bool glWithoutGraphicsProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const GLubyte*(GLAPIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return false;
    std::string_view n(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (n.find(soft) != std::string_view::npos) return true;
    return false;
}

// A full-screen ad counts down: it keeps the frame rate like anything else that moves.
bool adOnScreen(Scene& scene) {
    auto* ads = dynamic_cast<DesktopAds*>(scene.services().ads);
    return ads && ads->overlayVisible();
}

}  // namespace

SdlApp::SdlApp() : SdlApp(Options{}) {}

SdlApp::SdlApp(Options options) : options_(std::move(options)) {}

SdlApp::SdlApp(SdlApp&& other) noexcept
    : options_(std::move(other.options_)),
      window_(std::exchange(other.window_, nullptr)),
      sdlRenderer_(std::exchange(other.sdlRenderer_, nullptr)),
      renderer_(std::move(other.renderer_)),
      vsyncOn_(other.vsyncOn_),
      videoUp_(std::exchange(other.videoUp_, false)),
      mouseDown_(other.mouseDown_),
      fingerId_(other.fingerId_),
      lastCounter_(other.lastCounter_),
      lastInputCounter_(other.lastInputCounter_),
      idle_(other.idle_),
      frameInterval_(other.frameInterval_) {}

SdlApp::~SdlApp() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlApp::open() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touch and mouse are told apart here; SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    videoUp_ = true;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (softwareRendererAsked()) presentSoftwareFramesAsImages();
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (sdlRenderer_ && glWithoutGraphicsProcessor(sdlRenderer_)) {
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
    }
    if (!sdlRenderer_) {
        presentSoftwareFramesAsImages();
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        log(std::string("Cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    vsyncOn_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 &&
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_ =
        std::make_unique<SdlRenderer>(sdlRenderer_, SdlRenderer::Options{options_.fontPath});
    // Drawn by the processor, a still screen then costs a copy a frame, not a redraw (a GPU
    // draws the frame for less than the copy).
    renderer_->setRetained((info.flags & SDL_RENDERER_SOFTWARE) != 0);
    SDL_StartTextInput();
    lastCounter_ = lastInputCounter_ = SDL_GetPerformanceCounter();
    return true;
}

Letterbox SdlApp::pointerBox(const Screen& screen) const {
    int w = options_.width, h = options_.height;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h, screen.width, screen.height);
}

void SdlApp::handleEvent(Scene& scene, const SDL_Event& e) {
    Input& in = scene.input();
    const Screen& sc = scene.screen();
    // Window points, not output pixels: on a high-density display the two differ.
    auto boxed = [&]() { return pointerBox(sc); };
    switch (e.type) {
        case SDL_QUIT:
            scene.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) scene.quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            mouseDown_ = true;
            in.pushPointerDown(boxed().toReference({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            in.pushPointerUp(boxed().toReference({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.pushPointerMove(boxed().toReference({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the primary pointer until it lifts.
            if (e.type == SDL_FINGERDOWN && fingerId_ < 0)
                fingerId_ = (long long)e.tfinger.fingerId;
            if ((long long)e.tfinger.fingerId != fingerId_) break;
            int w = options_.width, h = options_.height;
            if (window_) SDL_GetWindowSize(window_, &w, &h);
            Vec2 p = boxed().toReference({e.tfinger.x * float(w), e.tfinger.y * float(h)});
            if (e.type == SDL_FINGERDOWN) in.pushPointerDown(p);
            if (e.type == SDL_FINGERMOTION) in.pushPointerMove(p);
            if (e.type == SDL_FINGERUP) {
                in.pushPointerUp(p);
                fingerId_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    if (!e.key.repeat) in.pushBackKey();
                    break;
                case SDLK_BACKSPACE:
                    in.push({InputEvent::Backspace, {}, {}});
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!e.key.repeat) in.push({InputEvent::Enter, {}, {}});
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            in.pushText(e.text.text);
            break;
        default:
            break;
    }
}

void SdlApp::frame(Scene& scene) {
    if (!renderer_) return;
    SDL_Event e;
    Uint64 now = SDL_GetPerformanceCounter();
    while (SDL_PollEvent(&e)) {
        // Anything the player does (or the window going through a change) ends idle pacing.
        if (endsIdle(e)) lastInputCounter_ = now;
        handleEvent(scene, e);
    }
    Uint64 freq = SDL_GetPerformanceFrequency();
    double dt = double(now - lastCounter_) / double(freq);
    lastCounter_ = now;
    scene.setRenderer(renderer_.get());
    // A stall (dragging the window, a debugger) must not come back as one huge frame.
    scene.tick(std::clamp(dt, 0.0, 0.25));
    SDL_RenderPresent(sdlRenderer_);
    int fps = frameRateFor(scene, now);
    if (fps > 0) waitForNextFrame(now, fps);
}

int SdlApp::frameRateFor(Scene& scene, unsigned long long now) {
    int fps = scene.time().targetFrameRate();
    double still = double(now - lastInputCounter_) / double(SDL_GetPerformanceFrequency());
    idle_ = options_.idleFrameRate > 0 && still > options_.idleAfterSeconds &&
            !scene.frameRateKept() && !adOnScreen(scene) && !scene.physics().anyBodyAwake();
    if (idle_ && (fps <= 0 || fps > options_.idleFrameRate)) fps = options_.idleFrameRate;
    return fps;
}

}  // namespace engine
