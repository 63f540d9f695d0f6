#pragma once
// Draws a scene with an SDL_Renderer: the world through the main camera, then the UI.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/sdl/letterbox.h"

struct SDL_Renderer;

namespace engine {

struct SdlCall;

class TtfTextRenderer;

/// The SDL backend's Renderer. Letterboxes the reference screen into the target, clears the
/// bars, fills the screen with the camera's background, draws every render component far to
/// near, then every canvas on top. Shapes are tessellated once per shape and size; text lines
/// are rasterised once and kept as textures.
class SdlRenderer : public Renderer {
  public:
    struct Options {
        /// Font file (empty: $TUMBRIX_FONT or the default CJK font).
        std::string fontPath;
    };

    /// Counters of the last frame.
    struct Stats {
        size_t drawCalls = 0;
        size_t vertices = 0;
        size_t triangles = 0;
        size_t items = 0;
        /// Over the renderer's life.
        size_t textRasterizations = 0;
        size_t meshBuilds = 0;
    };

    /// Draws into `target` (borrowed; it must outlive this renderer).
    explicit SdlRenderer(SDL_Renderer* target);
    SdlRenderer(SDL_Renderer* target, Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void draw(Scene& scene) override;
    /// The text measurer the UI may lay out with (the same font the drawing uses).
    TtfTextRenderer& text();
    /// Where the reference screen sat in the last frame.
    const Letterbox& letterbox() const;
    Stats stats() const;
    /// While set, the SDL calls of the frames drawn are appended here (see GeometryBatch).
    void record(std::vector<SdlCall>* calls);
    /// Keeps the last frame in a texture and redraws only where this frame's drawing differs
    /// from the last one's (a still menu costs a copy). Off when the target cannot draw into
    /// textures.
    void setRetained(bool on);
    /// Pixels redrawn by the last frame (retained drawing; the whole output otherwise).
    size_t redrawnPixels() const;

  private:
    void drawFrame(int ow, int oh, Scene& scene);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
