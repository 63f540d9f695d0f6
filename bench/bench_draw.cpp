// One busy frame at 540 × 960 with the software renderer: the scene renderer against a bare
// SDL2 drawing of the same shapes (same triangles, one SDL_RenderGeometry per shape, text
// from ready textures). Prints both medians and their ratio.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/input/camera.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/text_painter.h"
#include "platform/sdl/ttf_text_renderer.h"

using namespace engine;

namespace {

// Times one fixed 2D frame drawn two ways, so that the cost of the scene renderer shows as a ratio
// to plain SDL calls. A seeded builder fills a scene and ticks it for half a second; each
// benchmark builds its own copy, and the scene stands still while the timing runs. One benchmark
// hands the scene to the scene renderer. The other first turns it into flat lists of meshes,
// strips and textures, so its timed loop only transforms and submits. Both draw once untimed, and
// a reporter keeps the medians for the ratio that main prints.
constexpr int kWidth = 540, kHeight = 960;
constexpr float kOrtho = 9.6f;

const Shape kShapes[] = {Shape::Circle,   Shape::RoundedRect, Shape::Star,    Shape::Polygon,
                         Shape::Triangle, Shape::Ring,        Shape::Capsule, Shape::Diamond,
                         Shape::Heart,    Shape::Spikes,      Shape::Ellipse, Shape::Rect};

const char* kLabels[] = {"+250",    "关卡 12", "排名: #3", "哇!", "危险!", "x2",  "Score 1200",
                         "+10",     "Boss",    "金币 45",  "+1",  "Combo", "99",  "加油",
                         "Level 7", "+75",     "危险!",    "哇!", "Best",  "+500"};

// The busy frame: four gradient areas, 200 sprites, 20 trails, 10 bursts, 20 labels.
void buildBusyScene(Scene& scene) {
    ObjRef cam = scene.createObject("camera");
    cam->addComponent<Camera>()->orthographicSize = kOrtho;
    // Five colours serve four areas: area i takes entries i and i + 1, so neighbouring areas share
    // a colour.
    const Color area[5] = {Color::hex(0xff7e5f), Color::hex(0xfeb47b), Color::hex(0x86a8e7),
                           Color::hex(0x7f7fd5), Color::hex(0x91eae4)};
    for (int i = 0; i < 4; ++i) {
        ObjRef a = scene.createObject("area");
        // The centres fall at -7.2, -2.4, 2.4 and 7.2; at 4.8 high the areas meet edge to edge and
        // fill the view from -9.6 to 9.6.
        a->setLocalPosition({0, -7.2f + 4.8f * float(i), 10});
        auto* s = a->addComponent<SpriteRenderer>();
        s->size = {10.8f, 4.8f};
        s->material.setColor("_Color", area[i]);
        s->material.setColor("_Color2", area[i + 1]);
    }
    // The fixed seed repeats the layout for both benchmarks. An added or removed draw shifts every
    // later position and size, so timings from before and after are not comparable.
    Random rnd(7);
    for (int i = 0; i < 200; ++i) {
        ObjRef o = scene.createObject("sprite");
        o->setLocalPosition({rnd.range(-5.0f, 5.0f), rnd.range(-9.0f, 9.0f), 0});
        o->setLocalRotation(rnd.range(0.0f, 360.0f));
        auto* s = o->addComponent<SpriteRenderer>();
        // The index wraps over the 12 shapes, so 200 sprites give 16 full rounds and 8 more.
        s->shape = kShapes[i % 12];
        float size = rnd.range(0.4f, 1.2f);
        s->size = {size, size * rnd.range(0.7f, 1.3f)};
        s->color = Color(rnd.value(), rnd.value(), rnd.value(), 1);
        s->sortingOrder = i % 3;
        if (i % 5 == 0) {
            s->outlineWidth = 0.04f;
            s->outlineColor = Color::black();
        }
    }
    std::vector<ObjRef> movers;
    for (int i = 0; i < 20; ++i) {
        ObjRef o = scene.createObject("trail");
        auto* t = o->addComponent<TrailRenderer>();
        t->time = 0.5f;
        // A mover advances 9 / 30 = 0.3 units per frame in x alone, far above this minimum
        // distance.
        t->minVertexDistance = 0.01f;
        t->startWidth = 0.3f;
        t->startColor = Color::hex(0xffffff, 0.9f);
        t->endColor = Color::hex(0x66ccff, 0);
        movers.push_back(o);
    }
    for (int i = 0; i < 10; ++i) {
        ObjRef o = scene.createObject("burst");
        o->setLocalPosition({rnd.range(-4.0f, 4.0f), rnd.range(-8.0f, 8.0f), -1});
        auto* b = o->addComponent<ParticleBurst>();
        b->count = 30;
        // Much longer than the half second simulated below, so the bursts are still alive when the
        // frame is drawn.
        b->lifetime = 100;
        b->startSize = 0.25f;
        b->endSize = 0.05f;
        b->startColor = Color::hex(0xffe066);
        b->endColor = Color::hex(0xff3300, 0.2f);
        b->shape = i % 2 ? Shape::Circle : Shape::Star;
    }
    // The count must not exceed the 20 entries of kLabels, which is indexed directly.
    for (int i = 0; i < 20; ++i) {
        ObjRef o = scene.createObject("label");
        o->setLocalPosition({rnd.range(-3.5f, 3.5f), -9 + 0.9f * float(i), -2});
        auto* t = o->addComponent<WorldText>();
        t->text = kLabels[i];
        t->size = 0.5f + 0.02f * float(i % 10);
        t->color = Color::hex(0xffffff);
        if (i % 2) t->outlineWidth = 0.04f;
    }
    // Thirty frames of motion give each trail about thirty points and spread the bursts.
    for (int f = 0; f < 30; ++f) {
        for (size_t i = 0; i < movers.size(); ++i) {
            // t runs from 0 to 29/30, which takes x from -4.5 to 4.2; k shifts each mover's height
            // and the phase of its wave.
            float t = float(f) / 30.0f, k = float(i);
            movers[i]->setPosition(Vec2{-4.5f + 9 * t, -8 + 0.8f * k + std::sin(t * 6 + k) * 0.6f});
        }
        scene.tick(1.0 / 60.0);
    }
}

// The same frame drawn straight with SDL: meshes made once, transformed every frame.
class BareFrame {
  public:
    // Takes a snapshot of the scene as it stands, so it must be built after the ticks; later
    // changes to the scene do not reach draw(). The renderer is borrowed and must outlive this
    // object.
    BareFrame(Scene& scene, SDL_Renderer* r) : r_(r) {
        // The view is 2 * 9.6 = 19.2 units high, so 960 pixels give 50 pixels per unit.
        ppu_ = float(kHeight) / (2 * kOrtho);
        for (GameObject* g : scene.roots()) {
            if (auto* s = g->getComponent<SpriteRenderer>()) addSprite(*g, *s);
            if (auto* t = g->getComponent<TrailRenderer>()) addTrail(*t, scene.time().time());
            if (auto* b = g->getComponent<ParticleBurst>()) addBurst(*b);
            if (auto* t = g->getComponent<WorldText>()) addLabel(*g, *t);
        }
    }
    // The textures belong to the renderer's context, so this has to run before the renderer goes;
    // the benchmark gets that by declaring the fixture first.
    ~BareFrame() {
        for (auto& l : labels_) {
            SDL_DestroyTexture(l.tex);
            if (l.outline) SDL_DestroyTexture(l.outline);
        }
    }

    void draw() {
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0x1b, 0x1f, 0x3b, 255);
        SDL_RenderClear(r_);
        // Geometry without a texture uses the renderer's blend mode, so the fading trails and
        // particles need blending switched on here.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        for (const Item& it : items_) {
            float c = std::cos(it.rot * kDeg2Rad), s = std::sin(it.rot * kDeg2Rad);
            // Scales, rotates, moves and then maps to pixels, with y flipped because screen y
            // grows downwards. An unrotated item at (2, 3) has its origin at (270 + 100, 480 -
            // 150) = (370, 330).
            auto px = [&](Vec2 p) {
                float x = p.x * it.k.x, y = p.y * it.k.y;
                return Vec2{kWidth / 2.0f + (it.pos.x + c * x - s * y) * ppu_,
                            kHeight / 2.0f - (it.pos.y + s * x + c * y) * ppu_};
            };
            // The outline is a closed band of quads, drawn before the fill so that the fill lies
            // on top where they meet.
            if (it.outline > 0) {
                for (const auto& loop : it.mesh->outlines) {
                    verts_.clear();
                    idx_.clear();
                    size_t n = loop.size();
                    std::vector<Vec2> p(n);
                    // The loop goes to pixels before it is widened, so an uneven scale in k cannot
                    // make the band thicker on one side.
                    for (size_t i = 0; i < n; ++i) p[i] = px(loop[i]);
                    for (size_t i = 0; i < n; ++i) {
                        // Adding n - 1 instead of subtracting 1 keeps the unsigned index from
                        // wrapping below zero: with n = 4, point 0 gets point 3 as its
                        // predecessor.
                        Vec2 e0 = (p[i] - p[(i + n - 1) % n]).normalized();
                        Vec2 e1 = (p[(i + 1) % n] - p[i]).normalized();
                        // The sum of both edge normals, brought back to length 1, so corner points
                        // move out by exactly the outline width. A bottom edge running right, (1,
                        // 0), gives (0, 1), which is downwards on screen.
                        Vec2 nm = Vec2{-e0.y - e1.y, e0.x + e1.x}.normalized();
                        push(p[i], {0, 0, 0, 255});
                        push(p[i] + nm * it.outline, {0, 0, 0, 255});
                    }
                    for (size_t i = 0; i < n; ++i) {
                        // Point i owns vertices 2i on the edge and 2i + 1 outside. The modulo
                        // closes the band: with n = 4, the last quad uses 6, 7, 0 and 1.
                        int a = int(2 * i), b = a + 1, d = int(2 * ((i + 1) % n));
                        idx_.insert(idx_.end(), {a, d, b, b, d, d + 1});
                    }
                    submit();
                }
            }
            verts_.clear();
            // The extent is measured after the transform, so a gradient runs down the screen even
            // on a rotated shape.
            float minY = 1e9f, maxY = -1e9f;
            for (Vec2 v : it.mesh->vertices) {
                Vec2 p = px(v);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
                push(p, it.bottom);
            }
            if (std::memcmp(&it.bottom, &it.top, 4) != 0)
                for (auto& v : verts_) {
                    // Screen y is largest at the bottom, so maxY gives 0 and the bottom colour,
                    // minY gives 1 and the top colour.
                    float t = (maxY - v.position.y) / (maxY - minY);
                    v.color = mix(it.bottom, it.top, t);
                }
            // The vertices were pushed in mesh order, so the mesh's own indices fit unchanged.
            idx_.assign(it.mesh->indices.begin(), it.mesh->indices.end());
            submit();
        }
        for (const Strip& st : trails_) {
            verts_.clear();
            idx_.clear();
            size_t n = st.points.size();
            for (size_t i = 0; i < n; ++i) {
                // The direction at a point comes from its two neighbours; the first and last
                // points stand in for the neighbour they lack.
                Vec2 a = st.points[i ? i - 1 : 0], b = st.points[i + 1 < n ? i + 1 : n - 1];
                Vec2 d = (b - a).normalized();
                Vec2 nr{-d.y * st.half[i], d.x * st.half[i]};
                push(st.points[i] + nr, st.colors[i]);
                push(st.points[i] - nr, st.colors[i]);
                // From the second point on, a quad joins this pair of vertices to the previous
                // one: i = 1 gives triangles 0, 2, 1 and 1, 2, 3.
                if (i) {
                    int k = int(2 * i);
                    idx_.insert(idx_.end(), {k - 2, k, k - 1, k - 1, k, k + 1});
                }
            }
            submit();
        }
        for (const Label& l : labels_) {
            if (l.outline) {
                // A colour factor of zero turns the glyphs black and leaves their alpha alone. The
                // outline goes first so the text covers its middle.
                SDL_SetTextureColorMod(l.outline, 0, 0, 0);
                SDL_RenderCopyF(r_, l.outline, nullptr, &l.outlineRect);
            }
            SDL_RenderCopyF(r_, l.tex, nullptr, &l.rect);
        }
        // SDL may queue draw calls; flushing makes the work happen inside the timed iteration.
        SDL_RenderFlush(r_);
    }

  private:
    // A mesh with its placement: pos in world units, k the scale applied to mesh vertices, rot in
    // degrees, outline in pixels with 0 for none.
    struct Item {
        const ShapeMesh* mesh;
        Vec2 pos, k;
        float rot;
        SDL_Color bottom, top;
        float outline;
    };
    // Three parallel lists with one entry per trail point, already in pixels.
    struct Strip {
        std::vector<Vec2> points;
        std::vector<float> half;
        std::vector<SDL_Color> colors;
    };
    // Holds owned textures; outline stays null for text without one.
    struct Label {
        SDL_Texture* tex;
        SDL_Texture* outline;
        SDL_FRect rect, outlineRect;
    };

    // Clamps first because converting an out-of-range float to Uint8 is undefined, then rounds:
    // 0.5 becomes 128 and 1 becomes 255.
    static SDL_Color col(Color c) {
        auto q = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    // Expects t from 0 to 1, which keeps each channel between its two inputs; 0 and 255 at 0.5
    // give 128.
    static SDL_Color mix(SDL_Color a, SDL_Color b, float t) {
        auto m = [t](Uint8 x, Uint8 y) {
            return Uint8(float(x) + (float(y) - float(x)) * t + 0.5f);
        };
        return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
    }
    void push(Vec2 p, SDL_Color c) { verts_.push_back({{p.x, p.y}, c, {0, 0}}); }
    // Draws whatever the two scratch lists hold and does not empty them, so each shape must clear
    // or reassign both before it fills them.
    void submit() {
        SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), idx_.data(),
                           int(idx_.size()));
    }
    // Builds a mesh on the first request for its key. The pointer stays valid as more are added,
    // because std::map does not move its elements.
    const ShapeMesh* mesh(const ShapeKey& key) {
        auto it = meshes_.find(key);
        if (it == meshes_.end()) it = meshes_.emplace(key, ShapeMesh::build(key)).first;
        return &it->second;
    }

    void addSprite(const GameObject& g, const SpriteRenderer& s) {
        Vec2 ext = s.size;
        int seg = ShapeMesh::segmentsFor(0.5f * std::max(ext.x, ext.y) * ppu_);
        // Shapes that scale with their size get it as k. The others get a factor of 1, so their
        // mesh has to be in world units already. An outline of 0.04 units becomes 2 pixels.
        Item it{mesh(s.shapeKey(seg)),
                g.position().xy(),
                ShapeMesh::scalesWithSize(s.shape) ? s.size : Vec2{1, 1},
                g.rotation(),
                col(s.bottomColor()),
                col(s.topColor()),
                s.outlineWidth * ppu_};
        items_.push_back(it);
    }
    void addTrail(const TrailRenderer& t, double now) {
        Strip st;
        for (const auto& p : t.points()) {
            st.points.push_back(
                {kWidth / 2.0f + p.position.x * ppu_, kHeight / 2.0f - p.position.y * ppu_});
            // Half the width at the point's age, in pixels: a width of 0.3 gives 7.5 on either
            // side.
            st.half.push_back(0.5f * t.widthAt(now - p.time) * ppu_);
            st.colors.push_back(col(t.colorAt(now - p.time)));
        }
        trails_.push_back(std::move(st));
    }
    void addBurst(const ParticleBurst& b) {
        ShapeKey key;
        key.shape = b.shape;
        // One mesh serves all particles of the burst, so its segment count follows the larger end
        // of the size range.
        key.segments = ShapeMesh::segmentsFor(0.5f * std::max(b.startSize, b.endSize) * ppu_);
        key.cornerRadius = 0.25f;
        key.innerRatio = 0.5f;
        key.thickness = 0.25f;
        key.points = 5;
        key.sides = 6;
        key.spikes = 3;
        for (const auto& p : b.particles()) {
            float size = b.sizeOf(p);
            SDL_Color c = col(b.colorOf(p));
            items_.push_back({mesh(key), p.position, {size, size}, p.rotation, c, c, 0});
        }
    }
    void addLabel(const GameObject& g, const WorldText& t) {
        int q = TextPainter::rasterSize(t.size * ppu_);
        // The text is rasterized at size q and stretched by f to the wanted height: 25 pixels from
        // a raster of 20 would give 1.25.
        float f = t.size * ppu_ / float(q);
        SDL_Surface* s = text_.rasterize(t.text, q, false);
        Label l{SDL_CreateTextureFromSurface(r_, s), nullptr, {}, {}};
        Vec2 at{kWidth / 2.0f + g.position().x * ppu_, kHeight / 2.0f - g.position().y * ppu_};
        float w = float(s->w) * f, h = float(s->h) * f;
        // Centres the text across by its bitmap width, but vertically by the line height.
        l.rect = {at.x - w / 2, at.y - text_.lineHeight(float(q)) * f / 2, w, h};
        SDL_FreeSurface(s);
        if (t.outlineWidth > 0) {
            // Converts the width to raster pixels, since the stretch by f comes later, and keeps
            // at least one.
            int o = std::max(1, int(std::lround(t.outlineWidth * ppu_ / f)));
            SDL_Surface* os = text_.rasterize(t.text, q, false, o);
            l.outline = SDL_CreateTextureFromSurface(r_, os);
            // Moves the corner out by the margin of o raster pixels, so the outline's glyphs sit
            // under those of the text.
            l.outlineRect = {l.rect.x - float(o) * f, l.rect.y - float(o) * f, float(os->w) * f,
                             float(os->h) * f};
            SDL_FreeSurface(os);
        }
        labels_.push_back(l);
    }

    SDL_Renderer* r_;
    float ppu_;
    TtfTextRenderer text_;
    struct KeyLess {
        bool operator()(const ShapeKey& a, const ShapeKey& b) const {
            return std::memcmp(&a, &b, sizeof(ShapeKey)) < 0;
        }
    };
    std::map<ShapeKey, ShapeMesh, KeyLess> meshes_;
    std::vector<Item> items_;
    std::vector<Strip> trails_;
    std::vector<Label> labels_;
    // Scratch lists kept between shapes and frames, so their memory is reused.
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

struct Fixture {
    Scene scene;
    OffscreenTarget target{kWidth, kHeight};
    Fixture() { buildBusyScene(scene); }
};

// The first draw stays outside the loop. The scene is not ticked afterwards, so each iteration
// draws the same frame.
void BM_SceneRenderer(benchmark::State& state) {
    Fixture fx;
    SdlRenderer renderer(fx.target.renderer());
    renderer.draw(fx.scene);  // warm the caches
    fx.target.flush();
    for (auto _ : state) {
        renderer.draw(fx.scene);
        fx.target.flush();
    }
    auto st = renderer.stats();
    state.counters["items"] = double(st.items);
    state.counters["triangles"] = double(st.triangles);
    state.counters["calls"] = double(st.drawCalls);
}

void BM_BareSdl(benchmark::State& state) {
    Fixture fx;
    // Meshes and text textures are made here, before timing starts.
    BareFrame bare(fx.scene, fx.target.renderer());
    bare.draw();
    for (auto _ : state) bare.draw();
}

// Keeps the median of each benchmark for the closing ratio line.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // Prints as usual, then stores the median row under the bare function name, in the benchmark's
    // own time unit.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // --save FILE writes the busy frame as a PNG, to look at what is measured.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--save") {
            Fixture fx;
            SdlRenderer renderer(fx.target.renderer());
            renderer.draw(fx.scene);
            return fx.target.savePng(argv[i + 1]) ? 0 : 1;
        }
    benchmark::RegisterBenchmark("BM_SceneRenderer", BM_SceneRenderer)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_BareSdl", BM_BareSdl)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out yields 0 from the map, and then no ratio is printed.
    double a = reporter.medians["BM_SceneRenderer"], b = reporter.medians["BM_BareSdl"];
    if (a > 0 && b > 0)
        std::printf(
            "busy frame median: renderer %.0f us, bare SDL %.0f us, ratio %.3f (budget 1.25)\n", a,
            b, a / b);
    benchmark::Shutdown();
    return 0;
}
