/*
 * Gathers coloured triangles in one vertex and one index array and hands them to SDL in painter's
 * order with rectangles, gradient strips, texture draws and clip changes. Those other kinds of
 * drawing flush the gathered triangles first and then pass through send, which either appends the
 * call to a deferred list or plays it at once and records it if a recording is set. A deferred
 * list reaches SDL later through replay, which shares play with the direct route. The current clip
 * is tracked here, so that setting it again costs nothing and strips can be cut to it.
 */
#include "platform/sdl/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    // Rectangles that do not meet give a zero size, never a negative one: spans 0..10 and 20..25
    // yield x0 = 20, x1 = 10 and a width of 0.
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

GeometryBatch::GeometryBatch(SDL_Renderer* r) : renderer_(r) {
    // flush empties these arrays with clear, which keeps the capacity, so this room is reused from
    // batch to batch.
    verts_.reserve(1 << 14);
    indices_.reserve(1 << 15);
}

GeometryBatch::~GeometryBatch() {
    // SDL frees a renderer's textures along with the renderer, so the batch has to be destroyed
    // while its renderer is still alive.
    for (auto& [key, t] : gradients_) SDL_DestroyTexture(t);
}

uint32_t GeometryBatch::pack(Color c) {
    // Clamps, then rounds to the nearest step: 0.5 becomes 127.5 + 0.5, so 128. Red sits in the
    // lowest byte, so opaque (1, 0.5, 0) packs to 0xFF0080FF.
    auto q = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (q(c.a) << 24);
}

int GeometryBatch::vertex(Vec2 p, uint32_t rgba) {
    Vertex v{p.x, p.y, uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24),
             0,   0};
    verts_.push_back(v);
    // The index counts from the start of the current batch. A flush starts again at 0, so use it
    // in triangle before anything that flushes, such as a texture draw or a clip change.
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
    // True means the rectangle has been dealt with, even if it covered no pixel centre, so nothing
    // is left to do here.
    if (fillAxisRect(mesh, m, bottom, top)) return;
    int base = int(verts_.size());
    size_t n = mesh.vertices.size();
    verts_.resize(verts_.size() + n);
    // Taken after the resize, which may move the storage.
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
    // One colour serves a flat fill, and also a mesh with next to no height, where the division
    // below would blow up.
    if (cb == ct || maxY - minY < 1e-3f) {
        for (size_t i = 0; i < n; ++i) std::memcpy(&out[i].r, &cb, 4);
    } else {
        // With y from 10 to 30, a vertex at y = 15 gets (30 - 15) / 20 = 0.75 as its weight from
        // bottom to top.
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
    // Mesh indices count from the mesh's own first vertex; base moves them to where its vertices
    // landed in the batch.
    for (size_t i = 0; i < mesh.indices.size(); ++i) idx[i] = base + mesh.indices[i];
}

// Writes two points for each loop point: the point itself at 2i and its offset twin at 2i + 1, the
// layout strokeLoop builds its triangles on. A loop of fewer than two points or a width of zero or
// less leaves the band empty, as it is cleared before the check.
void strokeBand(const std::vector<Vec2>& loop, float width, std::vector<Vec2>& band) {
    band.clear();
    size_t n = loop.size();
    if (n < 2 || width <= 0) return;
    // Winding in pixel space decides which side is outside (mirrored sprites flip it).
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 u = loop[i], v = loop[(i + 1) % n];
        area += u.x * v.y - v.x * u.y;
    }
    float side = area > 0 ? -1.0f : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 keeps the unsigned index from wrapping below zero: for i = 0
        // and n = 4 the previous point is 3.
        Vec2 prev = loop[(i + n - 1) % n], p = loop[i], next = loop[(i + 1) % n];
        Vec2 e0 = (p - prev).normalized(), e1 = (next - p).normalized();
        Vec2 n0{e0.y * side, -e0.x * side}, n1{e1.y * side, -e1.x * side};
        Vec2 nm = (n0 + n1).normalized();
        // Where the loop doubles back the two normals cancel and their sum has no direction; the
        // next edge's normal stands in.
        if (nm.sqrLength() < 0.5f) nm = n1;
        // Dividing by the cosine of half the turn keeps the band equally wide along both edges: at
        // a right angle k is about 0.71, so a width of 4 moves the corner by about 5.7. The floor
        // of 0.35 stops sharp corners from shooting out further than about 2.9 widths.
        float k = std::max(0.35f, Vec2::dot(nm, n1));
        band.push_back(p);
        band.push_back(p + nm * (width / k));
    }
}

void GeometryBatch::strokeLoop(const std::vector<Vec2>& loop, float width, Color color) {
    strokeBand(loop, width, band_);
    if (band_.empty()) return;
    uint32_t c = pack(color);
    int base = int(verts_.size());
    for (Vec2 p : band_) vertex(p, c);
    size_t n = loop.size();
    // Two triangles per loop edge. The modulo closes the ring: with four points, edge 3 joins band
    // points 6 and 7 to 0 and 1.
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
    // A cheap test by counts first; the corners decide below.
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    // Snapped as fillMesh snaps; quarter turns (areas lie on their side) count too.
    Vec2 q[4];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(mesh.vertices[size_t(i)]);
        q[i] = {std::nearbyint(p.x * 256.0f) * (1.0f / 256),
                std::nearbyint(p.y * 256.0f) * (1.0f / 256)};
        // The limits are copies of the snapped corners, so the exact comparisons below hold
        // without a tolerance. A square turned by 45 degrees fails, as each corner lies halfway
        // along a side of the box.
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
    // An edge range of 0.5 to 2.5 covers pixels 0 and 1, while 0.6 to 1.4 holds no centre and
    // draws nothing. Two rectangles sharing an edge round it alike, so they neither overlap nor
    // leave a gap.
    int px0 = int(std::ceil(x0 - 0.5f)), px1 = int(std::ceil(x1 - 0.5f));
    int py0 = int(std::ceil(y0 - 0.5f)), py1 = int(std::ceil(y1 - 0.5f));
    if (px1 <= px0 || py1 <= py0) return;
    // Tested before the flush, so an invisible rectangle does not split the triangle batch.
    if ((top >> 24) == 0 && (bottom >> 24) == 0) return;
    // Triangles gathered earlier must reach SDL first, or they would end up on top of this
    // rectangle.
    flush();
    SdlCall k;
    if (top == bottom) {
        k.kind = SdlCall::Fill;
        k.x = px0, k.y = py0, k.w = px1 - px0, k.h = py1 - py0, k.rgba = top;
    } else {
        // Row k's centre sits at (py0 + k + 0.5 - y0) / (y1 - y0) of the way down.
        float step = 1.0f / (y1 - y0);
        float first = (float(py0) + 0.5f - y0) * step;
        k.kind = SdlCall::Strip;
        k.texture = gradient(top, bottom, py1 - py0, first, step);
        if (!k.texture) return;
        k.x = px0, k.y = py0, k.w = px1 - px0, k.h = py1 - py0;
    }
    send(std::move(k));
    // Counted as the quad it stands for, though no vertices are sent.
    vertices += 4;
    triangles += 2;
}

SDL_Texture* GeometryBatch::gradient(uint32_t top, uint32_t bottom, int rows, float firstT,
                                     float stepT) {
    // firstT / stepT is the distance in pixels from the top edge to the first row's centre. A top
    // edge at 10.25 starts at pixel row 10, whose centre is 0.25 below it, so the key holds 64.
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
    // SDL may hand out the address of a destroyed texture again, so address alone does not tell
    // new pixels from old.
    markFresh(t);
    auto channel = [](uint32_t c, int shift) { return float((c >> shift) & 255); };
    std::vector<uint32_t> px(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        // For edges at 0 and 2 the rows sit at 0.25 and 0.75, so a channel running from 0 to 255
        // becomes 64 and then 191.
        float f = std::clamp(firstT + float(k) * stepT, 0.0f, 1.0f);
        auto mix = [&](int shift) {
            return uint32_t(channel(top, shift) +
                            (channel(bottom, shift) - channel(top, shift)) * f + 0.5f);
        };
        // ARGB8888 from the packed RGBA.
        px[size_t(k)] = (mix(24) << 24) | (mix(0) << 16) | (mix(8) << 8) | mix(16);
    }
    // The pitch is 4 bytes because a row is a single pixel.
    SDL_UpdateTexture(t, nullptr, px.data(), 4);
    // With both ends opaque every row between is too, so blending can be left out.
    bool opaque = (top >> 24) == 255 && (bottom >> 24) == 255;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    gradients_[key] = t;
    return t;
}

void GeometryBatch::texture(SDL_Texture* t, float x, float y, float w, float h, Color color) {
    if (!t) return;
    flush();
    SdlCall k;
    k.kind = SdlCall::Copy;
    k.texture = t;
    k.rgba = pack(color);
    k.fx = x, k.fy = y, k.fw = w, k.fh = h;
    send(std::move(k));
}

void GeometryBatch::texturedGeometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx,
                                     int ni) {
    if (!t || n <= 0 || ni <= 0) return;
    flush();
    SdlCall k;
    k.kind = SdlCall::Textured;
    k.texture = t;
    // The vertices are copied into the call, so the caller's arrays may go as soon as this
    // returns, even when deferring. The texture is kept by pointer only and has to live until the
    // call is played.
    for (int i = 0; i < n; ++i) {
        k.xy.insert(k.xy.end(), {v[i].position.x, v[i].position.y});
        k.uv.insert(k.uv.end(), {v[i].tex_coord.x, v[i].tex_coord.y});
        uint32_t rgba;
        std::memcpy(&rgba, &v[i].color, 4);
        k.colors.push_back(rgba);
    }
    k.indices.assign(idx, idx + ni);
    send(std::move(k));
}

void GeometryBatch::setClip(const PixelRect* clip) {
    // Setting the clip already in force returns here or on the next line, without breaking up the
    // triangle batch.
    if (!clip && !clipped_) return;
    if (clip && clipped_ && *clip == clip_) return;
    // The gathered triangles belong to the old clip, so they go out before it changes.
    flush();
    clipped_ = clip != nullptr;
    SdlCall k;
    k.kind = clip ? SdlCall::Clip : SdlCall::NoClip;
    if (clip) {
        clip_ = *clip;
        k.x = clip->x, k.y = clip->y, k.w = clip->w, k.h = clip->h;
    }
    send(std::move(k));
}

void GeometryBatch::send(SdlCall&& k) {
    // Deferred draws count when they are gathered, not when they are replayed. Clip changes do not
    // count.
    if (k.kind != SdlCall::Clip && k.kind != SdlCall::NoClip) ++drawCalls;
    if (deferred_) {
        deferred_->push_back(std::move(k));
        return;
    }
    play(renderer_, k, clipped_ ? &clip_ : nullptr);
    // Moved only after play has read it. Deferred calls returned above and are not recorded.
    if (recording) recording->push_back(std::move(k));
}

void GeometryBatch::defer(std::vector<SdlCall>* calls) {
    // What was gathered so far still goes to the old destination. The list is not owned and must
    // stay alive until another defer replaces it.
    flush();
    deferred_ = calls;
}

void GeometryBatch::suspend() {
    flush();
    // There is a single slot, so suspend must not be nested: a second call would overwrite the
    // state that resume needs.
    suspended_ = {deferred_, clipped_, clip_};
    deferred_ = nullptr;
    // Whatever the target's clip, the next setClip reaches SDL.
    clipped_ = true;
    // An empty clip that stands in until setClip is called, so call that before drawing rectangles
    // or pushing a clip: strips would be cut to nothing, and an intersection with it is empty.
    clip_ = {-1, -1, -1, -1};
}

void GeometryBatch::resume() {
    // Flushes while deferring is still off, so the last triangles go to SDL and not into the list.
    // Only the bookkeeping is restored after that; no clip call is made.
    flush();
    deferred_ = suspended_.calls;
    clipped_ = suspended_.clipped;
    clip_ = suspended_.clip;
}

void GeometryBatch::replay(SDL_Renderer* r, const std::vector<SdlCall>& calls,
                           const PixelRect* limit) {
    PixelRect clip;
    bool clipped = limit != nullptr;
    if (limit) clip = *limit;
    auto setClip = [&] {
        if (!clipped) {
            SDL_RenderSetClipRect(r, nullptr);
            return;
        }
        SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(r, &rect);
    };
    // Starts from the limit, or from no clip, whatever the renderer had before. The last clip set
    // stays in force when the replay ends.
    setClip();
    for (const SdlCall& k : calls) {
        if (k.kind == SdlCall::Clip || k.kind == SdlCall::NoClip) {
            clipped = k.kind == SdlCall::Clip || limit;
            clip = k.kind == SdlCall::Clip ? PixelRect{k.x, k.y, k.w, k.h} : PixelRect{};
            // With a limit of 0, 0, 100, 100, a clip of 50, 50, 100, 100 shrinks to 50, 50, 50,
            // 50. Dropping the clip falls back to the limit, not to the whole target.
            if (limit) clip = k.kind == SdlCall::Clip ? clip.intersect(*limit) : *limit;
            setClip();
            continue;
        }
        play(r, k, clipped ? &clip : nullptr);
    }
}

void GeometryBatch::play(SDL_Renderer* r, const SdlCall& k, const PixelRect* clip) {
    switch (k.kind) {
        case SdlCall::Geometry:
        case SdlCall::Textured:
            SDL_RenderGeometryRaw(
                r, k.kind == SdlCall::Textured ? k.texture : nullptr, k.xy.data(),
                2 * sizeof(float), reinterpret_cast<const SDL_Color*>(k.colors.data()),
                sizeof(uint32_t), k.uv.empty() ? nullptr : k.uv.data(), 2 * sizeof(float),
                int(k.colors.size()), k.indices.data(), int(k.indices.size()), sizeof(int));
            break;
        case SdlCall::Fill: {
            SDL_Rect rect{k.x, k.y, k.w, k.h};
            bool opaque = (k.rgba >> 24) == 255;
            // An opaque fill replaces what is below, so it needs no blending. The blend mode is
            // put back after the fill.
            SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, uint8_t(k.rgba), uint8_t(k.rgba >> 8), uint8_t(k.rgba >> 16),
                                   uint8_t(k.rgba >> 24));
            SDL_RenderFillRect(r, &rect);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            break;
        }
        case SdlCall::Copy: {
            // Colour and alpha modulation stick to the texture, so they are set for each copy and
            // an earlier tint cannot leak in.
            SDL_SetTextureColorMod(k.texture, uint8_t(k.rgba), uint8_t(k.rgba >> 8),
                                   uint8_t(k.rgba >> 16));
            SDL_SetTextureAlphaMod(k.texture, uint8_t(k.rgba >> 24));
            SDL_FRect dst{k.fx, k.fy, k.fw, k.fh};
            SDL_RenderCopyF(r, k.texture, nullptr, &dst);
            break;
        }
        case SdlCall::Strip: {
            PixelRect d{k.x, k.y, k.w, k.h};
            if (clip) d = d.intersect(*clip);
            if (d.w <= 0 || d.h <= 0) break;
            // The source starts as many rows down as the clip cut off: a strip at y = 10 with a
            // clip starting at y = 15 is read from row 5. Source and target heights stay equal,
            // one texture row per pixel row.
            SDL_Rect src{0, d.y - k.y, 1, d.h}, dst{d.x, d.y, d.w, d.h};
            SDL_RenderCopy(r, k.texture, &src, &dst);
            break;
        }
        case SdlCall::Clip:
        case SdlCall::NoClip: {
            // The rectangle comes from the argument and not from the call, so setClip has to
            // update its own state before it sends.
            if (!clip) {
                SDL_RenderSetClipRect(r, nullptr);
                break;
            }
            // SDL takes an empty rect as "no clipping": use a pixel outside the target instead.
            SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
            if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
            SDL_RenderSetClipRect(r, &rect);
            break;
        }
    }
}

bool GeometryBatch::bounds(const SdlCall& k, PixelRect& out) {
    float x0, y0, x1, y1;
    switch (k.kind) {
        case SdlCall::Geometry:
        case SdlCall::Textured:
            if (k.xy.empty()) return false;
            x0 = x1 = k.xy[0], y0 = y1 = k.xy[1];
            for (size_t i = 2; i + 1 < k.xy.size(); i += 2) {
                x0 = std::min(x0, k.xy[i]), x1 = std::max(x1, k.xy[i]);
                y0 = std::min(y0, k.xy[i + 1]), y1 = std::max(y1, k.xy[i + 1]);
            }
            break;
        case SdlCall::Fill:
        case SdlCall::Strip:
        case SdlCall::Clip:
            x0 = float(k.x), y0 = float(k.y), x1 = float(k.x + k.w), y1 = float(k.y + k.h);
            break;
        case SdlCall::Copy:
            x0 = k.fx, y0 = k.fy, x1 = k.fx + k.fw, y1 = k.fy + k.fh;
            break;
        default:
            return false;
    }
    // One spare pixel on each side allows for rounding at the edges: x from 2.3 to 5.5 gives 1 to
    // 7, a width of 6.
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    out = {ix0, iy0, int(std::ceil(x1)) + 1 - ix0, int(std::ceil(y1)) + 1 - iy0};
    return true;
}

bool SdlCall::operator==(const SdlCall& o) const {
    // Plain fields come first, so the arrays are compared only when those agree. Textures compare
    // by address, not by their pixels.
    return kind == o.kind && x == o.x && y == o.y && w == o.w && h == o.h && rgba == o.rgba &&
           texture == o.texture && fx == o.fx && fy == o.fy && fw == o.fw && fh == o.fh &&
           xy == o.xy && colors == o.colors && indices == o.indices && uv == o.uv;
}

void GeometryBatch::pushClip(const PixelRect& r) {
    // The flag is saved with the rectangle, since clip_ keeps an old value while no clip is set.
    clipStack_.emplace_back(clipped_, clip_);
    PixelRect n = clipped_ ? clip_.intersect(r) : r;
    setClip(&n);
}

void GeometryBatch::popClip() {
    if (clipStack_.empty()) return;
    // A copy, because pop_back destroys the entry before setClip reads the rectangle. Without a
    // matching pushClip the call does nothing.
    auto [was, rect] = clipStack_.back();
    clipStack_.pop_back();
    setClip(was ? &rect : nullptr);
}

void GeometryBatch::flush() {
    if (indices_.empty()) {
        // Vertices that no triangle uses are dropped without a call.
        verts_.clear();
        return;
    }
    vertices += verts_.size();
    triangles += indices_.size() / 3;
    if (!deferred_ && !recording) {
        // The common case straight from the batch, without a copy.
        const Vertex* v = verts_.data();
        // Position and colour are read from the same interleaved array, stepping one Vertex at a
        // time.
        SDL_RenderGeometryRaw(renderer_, nullptr, &v->x, int(sizeof(Vertex)),
                              reinterpret_cast<const SDL_Color*>(&v->r), int(sizeof(Vertex)),
                              nullptr, 0, int(verts_.size()), indices_.data(), int(indices_.size()),
                              int(sizeof(int)));
        // The other branch is counted in send.
        ++drawCalls;
    } else {
        SdlCall k;
        k.kind = SdlCall::Geometry;
        k.xy.reserve(2 * verts_.size());
        k.colors.reserve(verts_.size());
        for (const Vertex& x : verts_) {
            k.xy.insert(k.xy.end(), {x.x, x.y});
            uint32_t rgba;
            std::memcpy(&rgba, &x.r, 4);
            k.colors.push_back(rgba);
        }
        k.indices = indices_;
        send(std::move(k));
    }
    verts_.clear();
    indices_.clear();
}

}  // namespace engine
