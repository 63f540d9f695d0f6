#include "platform/sdl/sdl_renderer.h"

#include "platform/desktop_ads.h"
#include "platform/sdl/ad_layer.h"

#include <SDL.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/particle_burst.h"
#include "platform/render_queue.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/text_painter.h"
#include "platform/sdl/text_texture_cache.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/sdl/ui_drawer.h"
#include "platform/shape_mesh_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/trail_renderer.h"
#include "platform/world_text.h"

namespace engine {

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

    // World → output pixels of the current frame.
    float ppu = 1;
    Vec2 camPos;
    Vec2 centre;
    PixelRect view;
    std::vector<Vec2> loopPx;

    Impl(SDL_Renderer* r, const Options& o)
        : target(r),
          text(TtfTextRenderer::Options{o.fontPath, {"/usr/share/fonts"}}),
          textures(r, text),
          batch(r),
          painter(text, textures, batch),
          ui(batch, painter, meshes) {}

    Vec2 toPx(Vec2 w) const {
        return {centre.x + (w.x - camPos.x) * ppu, centre.y - (w.y - camPos.y) * ppu};
    }

    // Local shape units of an object at `pose` (already scaled by `k`) → pixels.
    Affine affine(Vec2 pos, float rotationDeg, Vec2 k) const {
        float cr = std::cos(rotationDeg * kDeg2Rad), sr = std::sin(rotationDeg * kDeg2Rad);
        Vec2 o = toPx(pos);
        return {ppu * cr * k.x, -ppu * sr * k.y, -ppu * sr * k.x, -ppu * cr * k.y, o.x, o.y};
    }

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
        float outlinePx = outline ? s.outlineWidth * ppu * std::sqrt(std::fabs(sc.x * sc.y)) : 0;
        if (s.shape != Shape::Custom &&
            offscreen(toPx(pose.position), 0.5f * extent.length() * ppu + outlinePx))
            return;
        int segments = ShapeMesh::segmentsFor(0.5f * std::max(extent.x, extent.y) * ppu);
        ShapeKey key = s.shapeKey(segments);
        const ShapeMesh& mesh =
            meshes.get(key, s.shape == Shape::Custom ? &s.customPoints : nullptr);
        Vec2 k = ShapeMesh::scalesWithSize(s.shape) ? Vec2{s.size.x * sc.x, s.size.y * sc.y} : sc;
        Affine m = affine(pose.position, pose.rotation, k);
        if (outline) {
            for (const auto& loop : mesh.outlines) {
                loopPx.clear();
                for (Vec2 p : loop) loopPx.push_back(m.apply(p));
                batch.strokeLoop(loopPx, outlinePx, s.outlineColor);
            }
        }
        if (bottom.a > 0 || top.a > 0) batch.fillMesh(mesh, m, bottom, top);
    }

    void drawTrail(const TrailRenderer& t, double now) {
        const auto& pts = t.points();
        size_t n = pts.size();
        if (n < 2) return;
        loopPx.clear();
        for (const auto& p : pts) loopPx.push_back(toPx(p.position));
        int prevA = -1, prevB = -1;
        for (size_t i = 0; i < n; ++i) {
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
        float top = at.y - lh * float(lines) / 2;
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
            start = nl + 1;
        }
    }

    void drawWorld(Scene& scene) {
        Camera* cam = scene.mainCamera();
        if (!cam) return;
        const Screen& sc = scene.screen();
        ppu = box.scale * float(sc.height) / (2 * std::max(cam->orthographicSize, 1e-4f));
        camPos = cam->gameObject().position().xy();
        centre = {float(box.x) + float(box.w) / 2, float(box.y) + float(box.h) / 2};
        queue.collect(scene);
        items = queue.items().size();
        double now = scene.time().time();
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

void SdlRenderer::record(std::vector<SdlCall>* calls) {
    impl_->batch.recording = calls;
}

void SdlRenderer::draw(Scene& scene) {
    Impl& m = *impl_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m.target, &ow, &oh);
    const Screen& sc = scene.screen();
    m.box = Letterbox::fit(ow, oh, sc.width, sc.height);
    m.view = {m.box.x, m.box.y, m.box.w, m.box.h};
    m.batch.drawCalls = m.batch.vertices = m.batch.triangles = 0;
    m.items = 0;

    SDL_RenderSetClipRect(m.target, nullptr);
    SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.target, 0, 0, 0, 255);
    SDL_RenderClear(m.target);
    Color bg = scene.mainCamera() ? scene.mainCamera()->backgroundColor : Color::hex(0x1b1f3b);
    uint32_t c = GeometryBatch::pack(bg.withAlpha(1));
    SDL_SetRenderDrawColor(m.target, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 255);
    SDL_Rect vr{m.view.x, m.view.y, m.view.w, m.view.h};
    SDL_RenderFillRect(m.target, &vr);
    SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_BLEND);
    if (m.batch.recording) {
        SdlCall& k = m.batch.recording->emplace_back();
        k.kind = SdlCall::Fill;
        k.x = vr.x, k.y = vr.y, k.w = vr.w, k.h = vr.h, k.rgba = c | 0xff000000u;
    }

    m.batch.setClip(&m.view);
    m.drawWorld(scene);
    m.ui.draw(scene, m.box, m.view);
    if (DesktopAds* ads = desktopAdsOf(scene)) drawAdLayer(*ads, m.box, m.batch, m.painter);
    m.batch.flush();
    m.batch.setClip(nullptr);
}

}  // namespace engine
