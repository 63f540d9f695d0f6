/*
 * Renders a scene into an offscreen surface and writes it as a PNG, and reads PNGs back as pixels.
 * Both save calls share one helper that ticks the scene undrawn, then draws a single frame and
 * saves it; they differ in the rule that ends the undrawn ticks. The helper lends the scene its
 * own renderer and, where the scene has none, a text measurer, and takes both back before it
 * returns.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/ttf_text_renderer.h"

namespace engine {

namespace {

// Ticks `scene` while `again(frame)` holds (frames of 1/60 s, text measured by the
// screenshot's renderer), then draws one more frame, or the scene as it stands when `tickLast`
// is false, and saves it.
bool shoot(Scene& scene, const std::string& pngPath, int width, int height,
           const std::function<bool(int)>& again, bool tickLast) {
    // A software renderer on a plain surface needs no video driver at all.
    OffscreenTarget target(width, height);
    if (!target.ok()) {
        log("Screenshot failed: " + target.error());
        return false;
    }
    SdlRenderer renderer(target.renderer());
    Services& services = scene.services();
    TextRenderer* oldText = services.text;
    if (!oldText) services.text = &renderer.text();
    for (int frame = 0; again(frame); ++frame) scene.tick(1.0 / 60.0);
    if (tickLast) {
        scene.setRenderer(&renderer);
        scene.tick(1.0 / 60.0);
        // The renderer is local to this call, so the scene is left with none, whatever it had
        // before.
        scene.setRenderer(nullptr);
    } else {
        renderer.draw(scene);
    }
    services.text = oldText;
    if (target.savePng(pngPath)) return true;
    log("Screenshot not saved to " + pngPath + ": " + target.error());
    return false;
}

}  // namespace

// With 3 frames the condition holds for frames 0 and 1, giving two undrawn ticks, and the drawn
// tick is the third.
bool saveScreenshot(Scene& scene, const std::string& pngPath, int frames, int width, int height) {
    // Only the last frame is looked at: draw that one.
    return shoot(
        scene, pngPath, width, height, [frames](int frame) { return frame + 1 < frames; },
        frames > 0);
}

bool saveScreenshotWhen(Scene& scene, const std::string& pngPath,
                        const std::function<bool()>& ready, int maxFrames, int width, int height) {
    // `ready` is first asked before any tick, and one tick follows even when it holds at once or
    // `maxFrames` is 0.
    return shoot(
        scene, pngPath, width, height, [&](int frame) { return frame + 1 < maxFrames && !ready(); },
        true);
}

// Coordinates outside the image, or a PNG that failed to load, give the clear colour. 0x80FF0000
// becomes red 1, green 0, blue 0, alpha 128/255.
Color PngInfo::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return {float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255,
            float(p >> 24) / 255};
}

PngInfo probePng(const std::string& path) {
    PngInfo info;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return info;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return info;
    info.ok = true;
    info.width = s->w;
    info.height = s->h;
    std::unordered_set<uint32_t> seen;
    info.pixels.reserve(size_t(s->w) * size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows lie `pitch` bytes apart, which may be more than width × 4, so the row start is
        // computed in bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            info.pixels.push_back(row[x]);
            if (seen.size() < 4096) seen.insert(row[x]);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    info.colors = int(seen.size());
    return info;
}

}  // namespace engine
