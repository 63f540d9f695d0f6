#pragma once
// Rendering a scene to a PNG without a display.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace engine {

class Scene;

/// Ticks `scene` for `frames` frames of 1/60 s and saves the last one, drawn by the software
/// renderer into an offscreen surface of `width` × `height`, as a PNG. With 0 frames the
/// scene is drawn as it stands. False (with a log line) when drawing or saving failed.
bool saveScreenshot(Scene& scene, const std::string& pngPath, int frames, int width = 540,
                    int height = 960);
/// The same, ticking until `ready()` holds (asked after each frame) or `maxFrames` have run,
/// then saving the next frame.
bool saveScreenshotWhen(Scene& scene, const std::string& pngPath,
                        const std::function<bool()>& ready, int maxFrames, int width = 540,
                        int height = 960);

/// What a PNG holds, read back for checks.
struct PngInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    /// Distinct colours, counted up to 4096.
    int colors = 0;
    /// 0xAARRGGBB, row by row from the top.
    std::vector<uint32_t> pixels;
    /// Colour at a pixel (top-left origin).
    Color at(int x, int y) const;
};

/// Loads a PNG (SDL_image) and describes it.
PngInfo probePng(const std::string& path);

}  // namespace engine
