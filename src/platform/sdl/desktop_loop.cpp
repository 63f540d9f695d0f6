// The desktop frame loop: frames paced by vsync and a sleeping limiter. (The web build has
// its own, on the browser's animation frames.)

#include <SDL.h>

#include "platform/scene/scene.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"

namespace engine {

void SdlApp::waitForNextFrame(unsigned long long frameStart, int fps) {
    // Vsync may be missing, or faster than the target: sleep off what is left of the frame.
    Uint64 freq = SDL_GetPerformanceFrequency();
    double period = 1.0 / fps;
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(freq);
    double left = period - spent - (vsyncOn_ ? 0.002 : 0.0);
    if (left <= 0.001) return;
    if (!idle_) {
        SDL_Delay(Uint32(left * 1000.0));
        return;
    }
    // Idle: a press or a key must not wait out the long frame, so wake on the first event.
    SDL_WaitEventTimeout(nullptr, int(left * 1000.0));
}

int SdlApp::run(Scene& scene) {
    if (!renderer_) return 1;
    scene.setRenderer(renderer_.get());
    lastCounter_ = SDL_GetPerformanceCounter();
    while (!scene.quitRequested()) frame(scene);
    scene.setRenderer(nullptr);
    return 0;
}

}  // namespace engine
