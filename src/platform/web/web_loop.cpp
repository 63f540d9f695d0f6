// The web frame loop: one frame on each of the browser's animation frames
// (requestAnimationFrame through emscripten_set_main_loop), the stored settings copied to
// IndexedDB after every frame that wrote them, and the calls the page's script makes.

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/store/store.h"
#include "platform/web/browser.h"

namespace engine {
namespace {

// What a frame of the loop needs; it lives as long as the page.
struct WebLoop {
    std::unique_ptr<SdlApp> app;
    Scene* scene = nullptr;
    std::uint64_t storeChanges = 0;
    std::string state;
};

// clang-format off
// The page's script copies the settings folder to IndexedDB (Module.tumbrixSync, pre.js).
EM_JS(void, syncStoredSettings, (), {
    if (Module.tumbrixSync) Module.tumbrixSync();
});

// The page's script gets the loop to ask it for the page state; a frame has drawn.
EM_JS(void, announceLoop, (void* loop), {
    Module.tumbrixLoop = loop;
    if (Module.tumbrixStarted) Module.tumbrixStarted();
});
// clang-format on

void keepStoreInStep(WebLoop& loop) {
    Store* store = loop.scene->services().store;
    if (!store || store->changes() == loop.storeChanges) return;
    loop.storeChanges = store->changes();
    syncStoredSettings();
}

void oneFrame(void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    loop.app->frame(*loop.scene);
    keepStoreInStep(loop);
    if (loop.scene->frameCount() == 1) announceLoop(&loop);
    if (loop.scene->quitRequested()) {
        emscripten_cancel_main_loop();
        loop.scene->setRenderer(nullptr);
    }
}

}  // namespace

void SdlApp::waitForNextFrame(unsigned long long, int fps) {
    // The animation frames pace the loop (about 60 a second); a still screen skips some.
    const int interval = fps > 0 && fps < 60 ? (60 + fps / 2) / fps : 1;
    if (interval == frameInterval_) return;
    frameInterval_ = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

int SdlApp::run(Scene& scene) {
    if (!renderer_) return 1;
    scene.setRenderer(renderer_.get());
    useBrowserServices(scene.services());
    lastCounter_ = SDL_GetPerformanceCounter();
    // The browser runs the frames once this has handed control back to it, when the caller's
    // stack is gone (the scene and the services live on the heap): the window moves to the
    // loop, which lives as long as the page.
    auto* loop = new WebLoop{std::make_unique<SdlApp>(std::move(*this)), &scene, 0, {}};
    if (Store* store = scene.services().store) loop->storeChanges = store->changes();
    emscripten_set_main_loop_arg(oneFrame, loop, 0, 1);
    return 0;
}

}  // namespace engine

// The page's script calls these (see pre.js).
extern "C" {

/// The page state as JSON (see pageState); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tumbrixPageState(void* loop) {
    auto& l = *static_cast<engine::WebLoop*>(loop);
    l.state = engine::pageState(*l.scene, *l.app);
    return l.state.c_str();
}

/// The browser's back gesture: the back key, as Escape gives it.
EMSCRIPTEN_KEEPALIVE void tumbrixBack() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}
}
