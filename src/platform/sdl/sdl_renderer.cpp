/*
 * Draws a scene into an SDL renderer: black bars, the camera's background, the world items in
 * queue order, the UI and last the desktop ads. Drawing goes either straight to the target or,
 * when retained, into a list of calls that is compared with the previous frame's; only the regions
 * that differ are then replayed into a kept texture, which is copied to the output. The letterbox
 * must be worked out first in each frame, because the world's scale and centre come from it and
 * the pixel helpers rely on both.
 */
#include "platform/sdl/sdl_renderer.h"

#include "platform/sdl/ad_layer.h"
#include "platform/services/desktop/desktop_ads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/camera.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_queue.h"
#include "platform/render/shape_mesh_cache.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/world_text.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/text_painter.h"
#include "platform/sdl/text_texture_cache.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/sdl/ui_drawer.h"

namespace engine {

// Field order matters: `textures`, `painter` and `ui` are constructed from fields declared above
// them.
struct SdlRenderer::Impl {
    SDL_Renderer* target;
    TtfTextRenderer text;
    TextTextureCache textures;
    GeometryBatch batch;
    TextPainter painter;
    ShapeMeshCache meshes;
    RenderQueue queue;
    UiDrawer ui;
    Letterbox box;
    size_t items = 0;

    // Retained drawing: the last frame, its calls, and what made textures since.
    bool retained = false;
    // Holds the picture that `lastCalls` describes; the two must change together, or the
    // comparison in damage() would leave stale pixels. It has to be destroyed before its
    // SDL_Renderer, which is why SdlApp resets this object first.
    SDL_Texture* frame = nullptr;
    int frameW = 0, frameH = 0;
    // An empty `lastCalls` means the content of `frame` is not known, and forces a full redraw.
    std::vector<SdlCall> calls, lastCalls;
    size_t redrawn = 0;

    // World → output pixels of the current frame.
    float ppu = 1;
    // The world point that lands on `centre`, the middle of the letterbox in output pixels.
    Vec2 camPos;
    Vec2 centre;
    PixelRect view;
    // Scratch points shared by sprite outlines and trails to save allocations; the content is good
    // only within one draw method.
    std::vector<Vec2> loopPx;

    ~Impl() {
        if (frame) SDL_DestroyTexture(frame);
    }

    // Where this frame's calls differ from the last frame's, as a few rectangles. A call
    // showing a texture made this frame differs whatever its address; in a run of triangles
    // only the triangles that changed count.
    std::vector<PixelRect> damage(int ow, int oh, const std::vector<SDL_Texture*>& fresh) const {
        PixelRect all{0, 0, ow, oh};
        if (lastCalls.empty()) return {all};
        std::vector<PixelRect> boxes;
        // Clips to the output and drops empty boxes, which merge() relies on when it turns edges
        // into tile numbers.
        auto addBox = [&](PixelRect b) {
            b = b.intersect(all);
            if (b.w > 0 && b.h > 0) boxes.push_back(b);
        };
        auto add = [&](const SdlCall& k) {
            PixelRect b;
            if (GeometryBatch::bounds(k, b)) addBox(b);
        };
        auto triangle = [&](const SdlCall& k, size_t t) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int c = 0; c < 3; ++c) {
                size_t v = size_t(k.indices[t + size_t(c)]);
                float x = k.xy[2 * v], y = k.xy[2 * v + 1];
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            // One pixel is added on each side for edge rounding: x from 10.2 to 20.5 gives a box
            // from 9 with width 13, pixels 9 to 21.
            int ix = int(std::floor(x0)) - 1, iy = int(std::floor(y0)) - 1;
            addBox({ix, iy, int(std::ceil(x1)) + 1 - ix, int(std::ceil(y1)) + 1 - iy});
        };
        auto isFresh = [&](const SdlCall& k) {
            return k.texture && std::find(fresh.begin(), fresh.end(), k.texture) != fresh.end();
        };
        auto clipping = [](const SdlCall* k) {
            return k && (k->kind == SdlCall::Clip || k->kind == SdlCall::NoClip);
        };
        // Calls are paired by position, so one inserted early shifts the rest and can mark much of
        // the frame as changed.
        size_t n = std::max(calls.size(), lastCalls.size());
        for (size_t i = 0; i < n; ++i) {
            const SdlCall* a = i < calls.size() ? &calls[i] : nullptr;
            const SdlCall* b = i < lastCalls.size() ? &lastCalls[i] : nullptr;
            if (a && b && *a == *b && !isFresh(*a)) continue;
            // A clip that changed changes what every later call leaves: redraw it all.
            if (clipping(a) || clipping(b)) return {all};
            // With equal indices and vertex counts the triangles pair up one to one, so a large
            // batch with one moving shape damages only that shape's surroundings.
            if (a && b && a->kind == SdlCall::Geometry && b->kind == SdlCall::Geometry &&
                a->indices == b->indices && a->xy.size() == b->xy.size()) {
                for (size_t t = 0; t + 2 < a->indices.size(); t += 3) {
                    bool same = true;
                    for (int c = 0; c < 3 && same; ++c) {
                        size_t v = size_t(a->indices[t + size_t(c)]);
                        same = a->xy[2 * v] == b->xy[2 * v] &&
                               a->xy[2 * v + 1] == b->xy[2 * v + 1] && a->colors[v] == b->colors[v];
                    }
                    if (same) continue;
                    triangle(*a, t);
                    // The old place is damaged too, so that whatever the triangle uncovered is
                    // painted again.
                    triangle(*b, t);
                }
                continue;
            }
            if (a) add(*a);
            if (b) add(*b);
        }
        std::vector<PixelRect> regions = merge(boxes, all);
        // SDL samples a stretched texture cut by the clip differently from a whole one: a
        // region takes in every copy it touches.
        for (PixelRect& d : regions)
            for (bool grew = true; grew;) {
                // Growing over one copy can cut into another, so the pass repeats until nothing is
                // cut. It ends because a region only grows and stays within the output. Grown
                // regions may overlap; those pixels are then replayed twice.
                grew = false;
                for (const SdlCall& k : calls) {
                    if (k.kind != SdlCall::Copy && k.kind != SdlCall::Textured) continue;
                    PixelRect b;
                    if (!GeometryBatch::bounds(k, b)) continue;
                    b = b.intersect(all);
                    PixelRect cut = b.intersect(d);
                    if (cut.w <= 0 || cut.h <= 0 || cut == b) continue;
                    int x0 = std::min(d.x, b.x), y0 = std::min(d.y, b.y);
                    int x1 = std::max(d.x + d.w, b.x + b.w), y1 = std::max(d.y + d.h, b.y + b.h);
                    d = PixelRect{x0, y0, x1 - x0, y1 - y0};
                    grew = true;
                }
            }
        return regions;
    }

    // The rectangles as runs of 32-pixel tiles: rows of dirty tiles, stacked where rows
    // repeat. Too many runs become the whole.
    static std::vector<PixelRect> merge(const std::vector<PixelRect>& boxes, const PixelRect& all) {
        constexpr int kTile = 32;
        constexpr size_t kMost = 48;
        if (boxes.empty()) return {};
        // Rounded up so a partial tile at the edge counts: 540 pixels take 17 tiles. These reach
        // 544, hence the intersect with the whole output below.
        int tw = (all.w + kTile - 1) / kTile, th = (all.h + kTile - 1) / kTile;
        std::vector<uint8_t> dirty(size_t(tw) * size_t(th), 0);
        for (const PixelRect& b : boxes) {
            // The last pixel is x + w - 1: a box at 30 with width 10 covers pixels 30 to 39, so
            // tiles 0 and 1.
            int tx0 = std::max(0, b.x / kTile), tx1 = std::min(tw - 1, (b.x + b.w - 1) / kTile);
            int ty0 = std::max(0, b.y / kTile), ty1 = std::min(th - 1, (b.y + b.h - 1) / kTile);
            for (int ty = ty0; ty <= ty1; ++ty)
                for (int tx = tx0; tx <= tx1; ++tx) dirty[size_t(ty) * size_t(tw) + size_t(tx)] = 1;
        }
        auto at = [&](int tx, int ty) -> uint8_t& {
            return dirty[size_t(ty) * size_t(tw) + size_t(tx)];
        };
        std::vector<PixelRect> out;
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw;) {
                if (!at(tx, ty)) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < tw && at(end, ty)) ++end;
                // Extends the run downwards while the next row has a run over exactly the same
                // columns; a dirty tile just beside it ends the stack. Tiles taken are cleared so
                // the scan does not emit them again.
                int below = ty + 1;
                for (; below < th; ++below) {
                    bool same = (tx == 0 || !at(tx - 1, below)) && (end == tw || !at(end, below));
                    for (int x = tx; x < end && same; ++x) same = at(x, below) != 0;
                    if (!same) break;
                    for (int x = tx; x < end; ++x) at(x, below) = 0;
                }
                out.push_back(
                    PixelRect{tx * kTile, ty * kTile, (end - tx) * kTile, (below - ty) * kTile}
                        .intersect(all));
                if (out.size() > kMost) return {all};
                tx = end;
            }
        return out;
    }

    Impl(SDL_Renderer* r, const Options& o)
        : target(r),
          text(TtfTextRenderer::Options{o.fontPath, {"/usr/share/fonts"}}),
          textures(r, text),
          batch(r),
          painter(text, textures, batch),
          ui(batch, painter, meshes) {}

    // World y points up and pixel y down, hence the minus. With ppu 40, centre (270, 480) and the
    // camera at the origin, world (1, 2) lands at (310, 400).
    Vec2 toPx(Vec2 w) const {
        return {centre.x + (w.x - camPos.x) * ppu, centre.y - (w.y - camPos.y) * ppu};
    }

    // Local shape units of an object at `pose` (already scaled by `k`) → pixels.
    Affine affine(Vec2 pos, float rotationDeg, Vec2 k) const {
        float cr = std::cos(rotationDeg * kDeg2Rad), sr = std::sin(rotationDeg * kDeg2Rad);
        Vec2 o = toPx(pos);
        // The first pair gives pixel x from local x and y, the second pixel y, negated for the
        // downward axis, and the last is the offset. Unrotated with ppu 40 and `k` (2, 3), the
        // scales are 80 and -120.
        return {ppu * cr * k.x, -ppu * sr * k.y, -ppu * sr * k.x, -ppu * cr * k.y, o.x, o.y};
    }

    // Tests the square around the circle, so it may keep something just past a corner but never
    // drops a circle that touches the view.
    bool offscreen(Vec2 px, float radius) const {
        return px.x + radius < float(view.x) || px.x - radius > float(view.x + view.w) ||
               px.y + radius < float(view.y) || px.y - radius > float(view.y + view.h);
    }

    void drawSprite(const SpriteRenderer& s, const RenderPose& pose) {
        Color bottom = s.bottomColor(), top = s.topColor();
        bool outline = s.outlineWidth > 0 && s.outlineColor.a > 0;
        if (bottom.a <= 0 && top.a <= 0 && !outline) return;
        Vec2 sc{pose.scale.x * (s.flipX ? -1.0f : 1.0f), pose.scale.y * (s.flipY ? -1.0f : 1.0f)};
        Vec2 extent{std::fabs(s.size.x * sc.x), std::fabs(s.size.y * sc.y)};
        // The width follows the geometric mean of the two scales: a scale of (4, 1) doubles it.
        float outlinePx = outline ? s.outlineWidth * ppu * std::sqrt(std::fabs(sc.x * sc.y)) : 0;
        // The circle comes from `size`, not from the points of a custom shape, so custom shapes
        // are not culled.
        if (s.shape != Shape::Custom &&
            offscreen(toPx(pose.position), 0.5f * extent.length() * ppu + outlinePx))
            return;
        // Detail follows the radius in pixels and is part of the mesh key, so one sprite can use
        // different meshes as it or the zoom changes.
        int segments = ShapeMesh::segmentsFor(0.5f * std::max(extent.x, extent.y) * ppu);
        ShapeKey key = s.shapeKey(segments);
        const ShapeMesh& mesh =
            meshes.get(key, s.shape == Shape::Custom ? &s.customPoints : nullptr);
        Vec2 k = ShapeMesh::scalesWithSize(s.shape) ? Vec2{s.size.x * sc.x, s.size.y * sc.y} : sc;
        Affine m = affine(pose.position, pose.rotation, k);
        // Stroked before the fill, so the fill lies over the outline where they overlap.
        if (outline) {
            for (const auto& loop : mesh.outlines) {
                loopPx.clear();
                for (Vec2 p : loop) loopPx.push_back(m.apply(p));
                batch.strokeLoop(loopPx, outlinePx, s.outlineColor);
            }
        }
        if (bottom.a > 0 || top.a > 0) batch.fillMesh(mesh, m, bottom, top);
    }

    // Builds a ribbon with two vertices per point, one on each side, and two triangles between
    // neighbours: 5 points give 10 vertices and 8 triangles. Fewer than two points have no
    // direction and draw nothing.
    void drawTrail(const TrailRenderer& t, double now) {
        const auto& pts = t.points();
        size_t n = pts.size();
        if (n < 2) return;
        loopPx.clear();
        for (const auto& p : pts) loopPx.push_back(toPx(p.position));
        int prevA = -1, prevB = -1;
        for (size_t i = 0; i < n; ++i) {
            // The direction runs from the previous point to the next, so a bend gets a normal
            // between its two segments; at the ends the point itself stands in for the missing
            // neighbour.
            Vec2 a = loopPx[i > 0 ? i - 1 : 0], b = loopPx[i + 1 < n ? i + 1 : n - 1];
            Vec2 d = (b - a).normalized();
            Vec2 nrm{-d.y, d.x};
            double age = now - pts[i].time;
            float half = 0.5f * t.widthAt(age) * ppu;
            uint32_t c = GeometryBatch::pack(t.colorAt(age));
            int ia = batch.vertex(loopPx[i] + nrm * half, c);
            int ib = batch.vertex(loopPx[i] - nrm * half, c);
            if (prevA >= 0) {
                batch.triangle(prevA, ia, prevB);
                batch.triangle(prevB, ia, ib);
            }
            prevA = ia;
            prevB = ib;
        }
    }

    void drawParticles(const ParticleBurst& b) {
        if (!b.isAlive()) return;
        float biggest = std::max(b.startSize, b.endSize);
        ShapeKey key;
        key.shape = b.shape;
        // All particles share one mesh, detailed enough for the larger of the start and end sizes,
        // so the cache is asked once per burst.
        key.segments = ShapeMesh::segmentsFor(0.5f * biggest * ppu);
        key.cornerRadius = 0.25f;
        key.innerRatio = 0.5f;
        key.thickness = 0.25f;
        key.points = 5;
        key.sides = 6;
        key.spikes = 3;
        const ShapeMesh& mesh = meshes.get(key);
        for (const auto& p : b.particles()) {
            float size = b.sizeOf(p);
            Color c = b.colorOf(p);
            if (size <= 0 || c.a <= 0) continue;
            // The radius is the whole size, not half, which leaves room for the corners of a
            // turned shape.
            if (offscreen(toPx(p.position), size * ppu)) continue;
            batch.fillMesh(mesh, affine(p.position, p.rotation, {size, size}), c, c);
        }
    }

    void drawWorldText(const WorldText& t, const RenderPose& pose) {
        if (t.text.empty()) return;
        float px = t.size * ppu * std::fabs(pose.scale.y);
        if (TextPainter::rasterSize(px) == 0) return;
        Vec2 at = toPx(pose.position);
        float lh = painter.lineHeight(px);
        int lines = 1 + int(std::count(t.text.begin(), t.text.end(), '\n'));
        // Centres the block of lines on the position: two lines of height 20 at y 100 start at 80
        // and 100.
        float top = at.y - lh * float(lines) / 2;
        // The reach is a rough one from the byte count times the font size, so that text far
        // outside is dropped before any line is measured.
        if (offscreen(at, std::max(lh * float(lines), px * float(t.text.size())))) return;
        float outlinePx = t.outlineWidth * ppu * std::fabs(pose.scale.y);
        size_t start = 0;
        for (int i = 0; i < lines; ++i) {
            size_t nl = t.text.find('\n', start);
            std::string_view line(t.text.data() + start,
                                  (nl == std::string::npos ? t.text.size() : nl) - start);
            float w = painter.width(line, px, t.bold);
            float x = t.alignment == WorldText::Align::Left    ? at.x
                      : t.alignment == WorldText::Align::Right ? at.x - w
                                                               : at.x - w / 2;
            painter.draw(line, px, t.bold, x, top + lh * float(i), t.color, outlinePx,
                         t.outlineColor);
            // After the last line `nl` is npos and this wraps to 0, which does no harm since the
            // loop is bounded by the line count.
            start = nl + 1;
        }
    }

    void drawWorld(Scene& scene) {
        Camera* cam = scene.mainCamera();
        if (!cam) return;
        const Screen& sc = scene.screen();
        // orthographicSize is half the visible height in world units: box scale 1, screen height
        // 960 and size 12 give 960 / 24 = 40 pixels a unit. The lower bound prevents a division by
        // zero.
        ppu = box.scale * float(sc.height) / (2 * std::max(cam->orthographicSize, 1e-4f));
        camPos = cam->gameObject().position().xy();
        centre = {float(box.x) + float(box.w) / 2, float(box.y) + float(box.h) / 2};
        queue.collect(scene);
        items = queue.items().size();
        double now = scene.time().time();
        // Later items cover earlier ones, so the queue's order is the depth order. The casts below
        // are unchecked and rely on renderKind() matching the component's real class.
        for (const RenderQueue::Item& it : queue.items()) {
            RenderComponent* c = it.component;
            switch (c->renderKind()) {
                case RenderKind::Sprite:
                    drawSprite(static_cast<const SpriteRenderer&>(*c), it.pose);
                    break;
                case RenderKind::Trail:
                    drawTrail(static_cast<const TrailRenderer&>(*c), now);
                    break;
                case RenderKind::Particles:
                    drawParticles(static_cast<const ParticleBurst&>(*c));
                    break;
                case RenderKind::Text:
                    drawWorldText(static_cast<const WorldText&>(*c), it.pose);
                    break;
            }
        }
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* target) : SdlRenderer(target, Options{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* target, Options options)
    : impl_(std::make_unique<Impl>(target, options)) {}

SdlRenderer::~SdlRenderer() = default;

TtfTextRenderer& SdlRenderer::text() {
    return impl_->text;
}

const Letterbox& SdlRenderer::letterbox() const {
    return impl_->box;
}

// drawFrame() zeroes the batch counters and `items` for each frame; the last two numbers come from
// the text and mesh caches and are not reset here.
SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s;
    s.drawCalls = impl_->batch.drawCalls;
    s.vertices = impl_->batch.vertices;
    s.triangles = impl_->batch.triangles;
    s.items = impl_->items;
    s.textRasterizations = impl_->textures.rasterizations();
    s.meshBuilds = impl_->meshes.builds();
    return s;
}

// Only the pointer is kept, so the vector must stay alive until another call replaces it.
void SdlRenderer::record(std::vector<SdlCall>* calls) {
    impl_->batch.recording = calls;
}

void SdlRenderer::setRetained(bool on) {
    // The kept frame is a render-target texture, so without support for those drawing stays
    // direct.
    impl_->retained = on && SDL_RenderTargetSupported(impl_->target);
    impl_->lastCalls.clear();
}

// The sum of the region areas, with overlaps counted twice: 0 for a still retained frame, the
// whole output when drawn directly.
size_t SdlRenderer::redrawnPixels() const {
    return impl_->redrawn;
}

void SdlRenderer::draw(Scene& scene) {
    Impl& m = *impl_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m.target, &ow, &oh);
    // Without a usable size, or if the texture cannot be made, control falls through to direct
    // drawing below.
    if (m.retained && ow > 0 && oh > 0) {
        if (!m.frame || m.frameW != ow || m.frameH != oh) {
            if (m.frame) SDL_DestroyTexture(m.frame);
            m.frame = SDL_CreateTexture(m.target, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, ow, oh);
            m.frameW = ow;
            m.frameH = oh;
            // A new texture has no defined content, so there is nothing to compare with and the
            // whole of it must be painted.
            m.lastCalls.clear();
            // The copy must replace the output, not blend with it by the alpha left in the
            // texture.
            if (m.frame) SDL_SetTextureBlendMode(m.frame, SDL_BLENDMODE_NONE);
        }
        if (m.frame) {
            m.calls.clear();
            // While deferred, the batch fills the list. The text painter can still make textures,
            // and those are reported by takeFresh() because a reused address could make a changed
            // call look equal.
            m.batch.defer(&m.calls);
            drawFrame(ow, oh, scene);
            m.batch.defer(nullptr);
            std::vector<PixelRect> regions = m.damage(ow, oh, m.batch.takeFresh());
            m.redrawn = 0;
            if (!regions.empty()) {
                SDL_SetRenderTarget(m.target, m.frame);
                for (const PixelRect& d : regions) {
                    // The full list is replayed for each region, clipped to it, so everything
                    // layered there is rebuilt from the opaque background up.
                    GeometryBatch::replay(m.target, m.calls, &d);
                    m.redrawn += size_t(d.w) * size_t(d.h);
                }
                SDL_RenderSetClipRect(m.target, nullptr);
                SDL_SetRenderTarget(m.target, nullptr);
            }
            SDL_RenderSetClipRect(m.target, nullptr);
            // Copied even when nothing changed, since SDL does not promise that the output keeps
            // its pixels after a present.
            SDL_RenderCopy(m.target, m.frame, nullptr, nullptr);
            // This frame's calls become the ones to compare with next time, and the old list's
            // storage is reused.
            std::swap(m.calls, m.lastCalls);
            return;
        }
    }
    m.redrawn = size_t(ow) * size_t(oh);
    drawFrame(ow, oh, scene);
    // Empties the list of new textures, which nothing here needs without a comparison, so it does
    // not build up.
    m.batch.takeFresh();
}

void SdlRenderer::drawFrame(int ow, int oh, Scene& scene) {
    Impl& m = *impl_;
    const Screen& sc = scene.screen();
    m.box = Letterbox::fit(ow, oh, sc.width, sc.height);
    m.view = {m.box.x, m.box.y, m.box.w, m.box.h};
    m.batch.drawCalls = m.batch.vertices = m.batch.triangles = 0;
    m.items = 0;

    // The bars, then the screen in the camera's background.
    SDL_RenderSetClipRect(m.target, nullptr);
    m.batch.setClip(nullptr);
    // Black goes over the whole output and the background over the middle, so the bars are simply
    // what stays uncovered.
    m.batch.fillRect(0, 0, float(ow), float(oh), Color::black(), Color::black());
    Color bg = scene.mainCamera() ? scene.mainCamera()->backgroundColor : Color::hex(0x1b1f3b);
    // Alpha is forced to 1 so that no black, or older pixels of a kept frame, shows through.
    m.batch.fillRect(float(m.view.x), float(m.view.y), float(m.view.w), float(m.view.h),
                     bg.withAlpha(1), bg.withAlpha(1));

    // Keeps the world, UI and ads off the bars, as offscreen() lets through shapes that only
    // partly lie in the view.
    m.batch.setClip(&m.view);
    m.drawWorld(scene);
    m.ui.draw(scene, m.box, m.view);
    if (DesktopAds* ads = desktopAdsOf(scene)) drawAdLayer(*ads, m.box, m.batch, m.painter);
    // Sends out what is still batched while the view clip holds, and, in a retained frame, before
    // draw() ends the deferring.
    m.batch.flush();
    m.batch.setClip(nullptr);
}

}  // namespace engine
