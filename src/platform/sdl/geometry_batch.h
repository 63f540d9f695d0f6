#pragma once
// Coloured triangles gathered into one SDL_RenderGeometry call per run of untextured drawing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

/// Local shape units → output pixels: (x, y) ↦ (a·x + b·y + tx, c·x + d·y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
};

/// Output-pixel rectangle (top-left origin) for clipping.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    PixelRect intersect(const PixelRect& o) const;
};

/// One call the batch made to SDL, as kept by a recording (benchmarks replay a frame with
/// bare SDL from it).
struct SdlCall {
    enum Kind { Geometry, Textured, Fill, Strip, Copy, Clip, NoClip } kind = Geometry;
    // Geometry and Textured: position (x, y), colour (RGBA bytes) and, textured, texture
    // coordinates (u, v) per vertex, and the triangles.
    std::vector<float> xy;
    std::vector<uint32_t> colors;
    std::vector<int> indices;
    std::vector<float> uv;
    // Fill, Strip and Clip: the pixel rectangle; Fill: its RGBA; Strip: a texture one pixel
    // wide and a row per pixel row, stretched across; Copy: the texture, its tint and place.
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t rgba = 0;
    SDL_Texture* texture = nullptr;
    float fx = 0, fy = 0, fw = 0, fh = 0;
    bool operator==(const SdlCall& o) const;
};

/// Collects triangles with per-vertex colours and hands them to SDL in large calls; a
/// texture draw or a clip change flushes first so the painter's order is kept.
class GeometryBatch {
  public:
    explicit GeometryBatch(SDL_Renderer* r);
    ~GeometryBatch();
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;
    SDL_Renderer* renderer() const { return renderer_; }

    /// Fills a mesh; the colour runs linearly from `bottom` at the lowest on-screen vertex to
    /// `top` at the highest (pass the same colour twice for a flat fill).
    void fillMesh(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top);
    /// A band `width` pixels wide outside a closed loop given in output pixels.
    void strokeLoop(const std::vector<Vec2>& loop, float width, Color color);
    /// Axis-aligned rectangle in output pixels with a vertical gradient.
    void fillRect(float x, float y, float w, float h, Color top, Color bottom);
    /// Appends one vertex; returns its index for addTriangle.
    int vertex(Vec2 p, Color c);
    int vertex(Vec2 p, uint32_t rgba);
    void triangle(int i0, int i1, int i2);
    /// Draws a texture tinted by `color` at a pixel rectangle (flushes the triangles first).
    void texture(SDL_Texture* t, float x, float y, float w, float h, Color color);
    /// Textured triangles (flushes the untextured ones first).
    void texturedGeometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* indices,
                          int count);
    /// Clip for what follows (none: the whole target).
    void setClip(const PixelRect* clip);
    /// Narrows the clip to its intersection with `r` until popClip.
    void pushClip(const PixelRect& r);
    void popClip();
    /// Sends what was gathered.
    void flush();

    /// Counters of the last frame, for the benchmark and tests.
    size_t drawCalls = 0;
    size_t vertices = 0;
    size_t triangles = 0;
    /// Textures made since takeFresh(): a call showing one shows new pixels even where the
    /// texture's address is an old one's.
    void markFresh(SDL_Texture* t) { fresh_.push_back(t); }
    std::vector<SDL_Texture*> takeFresh() { return std::exchange(fresh_, {}); }

    static uint32_t pack(Color c);

    /// While set, every call to SDL is also appended here.
    std::vector<SdlCall>* recording = nullptr;
    /// While set, drawing goes into `calls` instead of SDL (nullptr: straight to SDL again).
    void defer(std::vector<SdlCall>* calls);
    /// Straight to SDL for a while (drawing into a texture of its own) and back to deferring.
    void suspend();
    void resume();
    /// Sends the calls to SDL with every clip narrowed to `limit` (none: as they are).
    static void replay(SDL_Renderer* r, const std::vector<SdlCall>& calls, const PixelRect* limit);
    /// The pixels a drawing call may touch (false for clips).
    static bool bounds(const SdlCall& call, PixelRect& out);

  private:
    // Axis-aligned rectangles skip the triangle filler: a flat one is one SDL fill, a vertical
    // gradient a cached one-pixel-wide strip stretched across it. False when the mesh
    // does not land on screen as an upright rectangle.
    bool fillAxisRect(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top);
    void fillPixels(float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom);
    SDL_Texture* gradient(uint32_t top, uint32_t bottom, int rows, float firstT, float stepT);
    void send(SdlCall&& call);
    // One call; `clip` is the clip in force (strips are cut to it here, as SDL would round a
    // one-pixel source away).
    static void play(SDL_Renderer* r, const SdlCall& call, const PixelRect* clip);

    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    SDL_Renderer* renderer_;
    std::vector<Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_;
    bool clipped_ = false;
    PixelRect clip_;
    std::vector<std::pair<bool, PixelRect>> clipStack_;
    std::vector<SdlCall>* deferred_ = nullptr;
    std::vector<SDL_Texture*> fresh_;
    struct Suspended {
        std::vector<SdlCall>* calls = nullptr;
        bool clipped = false;
        PixelRect clip;
    } suspended_;
    // Gradient strips by colours, rows and where the first row starts (in 1/256 of the rows).
    std::map<std::tuple<uint32_t, uint32_t, int, int>, SDL_Texture*> gradients_;
};

}  // namespace engine
