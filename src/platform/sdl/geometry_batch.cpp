#include "platform/sdl/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

GeometryBatch::GeometryBatch(SDL_Renderer* r) : renderer_(r) {
    verts_.reserve(1 << 14);
    indices_.reserve(1 << 15);
}

GeometryBatch::~GeometryBatch() {
    for (auto& [key, t] : gradients_) SDL_DestroyTexture(t);
}

uint32_t GeometryBatch::pack(Color c) {
    auto q = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (q(c.a) << 24);
}

int GeometryBatch::vertex(Vec2 p, uint32_t rgba) {
    Vertex v{p.x, p.y, uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24),
             0,   0};
    verts_.push_back(v);
    return int(verts_.size()) - 1;
}

int GeometryBatch::vertex(Vec2 p, Color c) {
    return vertex(p, pack(c));
}

void GeometryBatch::triangle(int i0, int i1, int i2) {
    indices_.push_back(i0);
    indices_.push_back(i1);
    indices_.push_back(i2);
}

void GeometryBatch::fillMesh(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top) {
    if (mesh.indices.empty()) return;
    if (fillAxisRect(mesh, m, bottom, top)) return;
    int base = int(verts_.size());
    size_t n = mesh.vertices.size();
    verts_.resize(verts_.size() + n);
    Vertex* out = verts_.data() + base;
    float minY = 1e30f, maxY = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = mesh.vertices[i];
        // Snapped to 1/256 px: edges that two shapes share (stacked areas) land on the same
        // pixel even when float rounding put them a hair apart.
        float x = std::nearbyint((m.a * p.x + m.b * p.y + m.tx) * 256.0f) * (1.0f / 256);
        float y = std::nearbyint((m.c * p.x + m.d * p.y + m.ty) * 256.0f) * (1.0f / 256);
        out[i].x = x;
        out[i].y = y;
        out[i].u = out[i].v = 0;
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    uint32_t cb = pack(bottom), ct = pack(top);
    if (cb == ct || maxY - minY < 1e-3f) {
        for (size_t i = 0; i < n; ++i) std::memcpy(&out[i].r, &cb, 4);
    } else {
        float inv = 1.0f / (maxY - minY);
        for (size_t i = 0; i < n; ++i) {
            // Screen y grows downwards: the largest y is the bottom.
            uint32_t c = pack(lerp(bottom, top, (maxY - out[i].y) * inv));
            std::memcpy(&out[i].r, &c, 4);
        }
    }
    size_t first = indices_.size();
    indices_.resize(first + mesh.indices.size());
    int* idx = indices_.data() + first;
    for (size_t i = 0; i < mesh.indices.size(); ++i) idx[i] = base + mesh.indices[i];
}

void GeometryBatch::strokeLoop(const std::vector<Vec2>& loop, float width, Color color) {
    size_t n = loop.size();
    if (n < 2 || width <= 0) return;
    // Winding in pixel space decides which side is outside (mirrored sprites flip it).
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 u = loop[i], v = loop[(i + 1) % n];
        area += u.x * v.y - v.x * u.y;
    }
    float side = area > 0 ? -1.0f : 1.0f;
    uint32_t c = pack(color);
    int base = int(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = loop[(i + n - 1) % n], p = loop[i], next = loop[(i + 1) % n];
        Vec2 e0 = (p - prev).normalized(), e1 = (next - p).normalized();
        Vec2 n0{e0.y * side, -e0.x * side}, n1{e1.y * side, -e1.x * side};
        Vec2 nm = (n0 + n1).normalized();
        if (nm.sqrLength() < 0.5f) nm = n1;
        float k = std::max(0.35f, Vec2::dot(nm, n1));
        vertex(p, c);
        vertex(p + nm * (width / k), c);
    }
    for (size_t i = 0; i < n; ++i) {
        int a = base + int(2 * i), b = a + 1;
        int cI = base + int(2 * ((i + 1) % n)), d = cI + 1;
        triangle(a, cI, b);
        triangle(b, cI, d);
    }
}

void GeometryBatch::fillRect(float x, float y, float w, float h, Color top, Color bottom) {
    if (w <= 0 || h <= 0) return;
    fillPixels(x, y, x + w, y + h, pack(top), pack(bottom));
}

bool GeometryBatch::fillAxisRect(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top) {
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    // Snapped as fillMesh snaps; quarter turns (areas lie on their side) count too.
    Vec2 q[4];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(mesh.vertices[size_t(i)]);
        q[i] = {std::nearbyint(p.x * 256.0f) * (1.0f / 256),
                std::nearbyint(p.y * 256.0f) * (1.0f / 256)};
        x0 = std::min(x0, q[i].x), x1 = std::max(x1, q[i].x);
        y0 = std::min(y0, q[i].y), y1 = std::max(y1, q[i].y);
    }
    // Every corner on the bounding box: an upright rectangle, not some other quad.
    for (Vec2 p : q)
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    fillPixels(x0, y0, x1, y1, pack(top), pack(bottom));
    return true;
}

// Covers the pixels whose centres fall inside, as the triangle filler does.
void GeometryBatch::fillPixels(float x0, float y0, float x1, float y1, uint32_t top,
                               uint32_t bottom) {
    int px0 = int(std::ceil(x0 - 0.5f)), px1 = int(std::ceil(x1 - 0.5f));
    int py0 = int(std::ceil(y0 - 0.5f)), py1 = int(std::ceil(y1 - 0.5f));
    if (px1 <= px0 || py1 <= py0) return;
    if ((top >> 24) == 0 && (bottom >> 24) == 0) return;
    flush();
    SDL_Rect r{px0, py0, px1 - px0, py1 - py0};
    if (top == bottom) {
        bool opaque = (top >> 24) == 255;
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, uint8_t(top), uint8_t(top >> 8), uint8_t(top >> 16),
                               uint8_t(top >> 24));
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (recording) {
            SdlCall& k = recording->emplace_back();
            k.kind = SdlCall::Fill;
            k.x = r.x, k.y = r.y, k.w = r.w, k.h = r.h, k.rgba = top;
        }
    } else {
        // Row k's centre sits at (py0 + k + 0.5 - y0) / (y1 - y0) of the way down.
        float step = 1.0f / (y1 - y0);
        float first = (float(py0) + 0.5f - y0) * step;
        if (SDL_Texture* t = gradient(top, bottom, r.h, first, step)) {
            SDL_RenderCopy(renderer_, t, nullptr, &r);
            if (recording) {
                SdlCall& k = recording->emplace_back();
                k.kind = SdlCall::Copy;
                k.texture = t;
                k.rgba = 0xffffffffu;
                k.fx = float(r.x), k.fy = float(r.y), k.fw = float(r.w), k.fh = float(r.h);
            }
        }
    }
    ++drawCalls;
    vertices += 4;
    triangles += 2;
}

SDL_Texture* GeometryBatch::gradient(uint32_t top, uint32_t bottom, int rows, float firstT,
                                     float stepT) {
    auto key = std::make_tuple(top, bottom, rows, int(std::lround(firstT / stepT * 256)));
    auto it = gradients_.find(key);
    if (it != gradients_.end()) return it->second;
    if (gradients_.size() >= 64) {
        for (auto& [k, t] : gradients_) SDL_DestroyTexture(t);
        gradients_.clear();
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, rows);
    if (!t) return nullptr;
    auto channel = [](uint32_t c, int shift) { return float((c >> shift) & 255); };
    std::vector<uint32_t> px(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        float f = std::clamp(firstT + float(k) * stepT, 0.0f, 1.0f);
        auto mix = [&](int shift) {
            return uint32_t(channel(top, shift) +
                            (channel(bottom, shift) - channel(top, shift)) * f + 0.5f);
        };
        // ARGB8888 from the packed RGBA.
        px[size_t(k)] = (mix(24) << 24) | (mix(0) << 16) | (mix(8) << 8) | mix(16);
    }
    SDL_UpdateTexture(t, nullptr, px.data(), 4);
    bool opaque = (top >> 24) == 255 && (bottom >> 24) == 255;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    gradients_[key] = t;
    return t;
}

void GeometryBatch::texture(SDL_Texture* t, float x, float y, float w, float h, Color color) {
    if (!t) return;
    flush();
    uint32_t c = pack(color);
    SDL_SetTextureColorMod(t, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
    SDL_SetTextureAlphaMod(t, uint8_t(c >> 24));
    SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    if (recording) {
        SdlCall& k = recording->emplace_back();
        k.kind = SdlCall::Copy;
        k.texture = t;
        k.rgba = c;
        k.fx = x, k.fy = y, k.fw = w, k.fh = h;
    }
    ++drawCalls;
}

void GeometryBatch::setClip(const PixelRect* clip) {
    if (!clip && !clipped_) return;
    if (clip && clipped_ && *clip == clip_) return;
    flush();
    clipped_ = clip != nullptr;
    if (clip) {
        clip_ = *clip;
        // SDL takes an empty rect as "no clipping": use a pixel outside the target instead.
        SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
        if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &r);
        if (recording) {
            SdlCall& k = recording->emplace_back();
            k.kind = SdlCall::Clip;
            k.x = r.x, k.y = r.y, k.w = r.w, k.h = r.h;
        }
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (recording) recording->emplace_back().kind = SdlCall::NoClip;
    }
}

void GeometryBatch::pushClip(const PixelRect& r) {
    clipStack_.emplace_back(clipped_, clip_);
    PixelRect n = clipped_ ? clip_.intersect(r) : r;
    setClip(&n);
}

void GeometryBatch::popClip() {
    if (clipStack_.empty()) return;
    auto [was, rect] = clipStack_.back();
    clipStack_.pop_back();
    setClip(was ? &rect : nullptr);
}

void GeometryBatch::flush() {
    if (indices_.empty()) {
        verts_.clear();
        return;
    }
    const Vertex* v = verts_.data();
    SDL_RenderGeometryRaw(renderer_, nullptr, &v->x, int(sizeof(Vertex)),
                          reinterpret_cast<const SDL_Color*>(&v->r), int(sizeof(Vertex)), &v->u,
                          int(sizeof(Vertex)), int(verts_.size()), indices_.data(),
                          int(indices_.size()), int(sizeof(int)));
    ++drawCalls;
    vertices += verts_.size();
    triangles += indices_.size() / 3;
    if (recording) {
        SdlCall& k = recording->emplace_back();
        k.kind = SdlCall::Geometry;
        for (const Vertex& x : verts_) {
            k.xy.push_back(x.x);
            k.xy.push_back(x.y);
            uint32_t rgba;
            std::memcpy(&rgba, &x.r, 4);
            k.colors.push_back(rgba);
        }
        k.indices = indices_;
    }
    verts_.clear();
    indices_.clear();
}

}  // namespace engine
