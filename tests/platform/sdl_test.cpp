// The SDL backend without a display: letterboxing, fonts, text caching, screenshots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL_surface.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/sdl/demo_scene.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr double kFrameTime = 1.0 / 60.0;

std::string tempPng(const char* name) {
    return (fs::temp_directory_path() /
            ("tumbrix_" + std::string(name) + "_" + std::to_string(getpid()) + ".png"))
        .string();
}

TEST(Letterbox, MapsWindowPointsToReferencePixels) {
    struct Case {
        int winW, winH;
        Vec2 window;
        Vec2 reference;
    };
    const Case cases[] = {
        // Exact 9:16 window at half size: y flips to a bottom-left origin.
        {540, 960, {0, 0}, {0, 1920}},
        {540, 960, {540, 960}, {1080, 0}},
        {540, 960, {270, 480}, {540, 960}},
        // Wide window: bars left and right (viewport 540 wide from x = 230).
        {1000, 960, {230, 960}, {0, 0}},
        {1000, 960, {500, 480}, {540, 960}},
        {1000, 960, {10, 480}, {0, 960}},       // in the left bar: clamps to the edge
        {1000, 960, {990, 100}, {1080, 1720}},  // right bar
        // Tall window: bars top and bottom (viewport 960 high from y = 120).
        {540, 1200, {270, 120}, {540, 1920}},
        {540, 1200, {270, 5}, {540, 1920}},  // top bar clamps
        {540, 1200, {270, 1199}, {540, 0}},  // bottom bar clamps
        // Full reference size.
        {1080, 1920, {100, 1820}, {100, 100}},
    };
    for (const Case& c : cases) {
        Letterbox b = Letterbox::fit(c.winW, c.winH, 1080, 1920);
        Vec2 r = b.toReference(c.window);
        EXPECT_NEAR(r.x, c.reference.x, 1.0f) << c.winW << "x" << c.winH;
        EXPECT_NEAR(r.y, c.reference.y, 1.0f) << c.winW << "x" << c.winH;
    }
    Letterbox wide = Letterbox::fit(1000, 960, 1080, 1920);
    EXPECT_EQ(wide.x, 230);
    EXPECT_EQ(wide.w, 540);
    Vec2 back = wide.toWindow(wide.toReference({400, 300}));
    EXPECT_NEAR(back.x, 400, 1e-3);
    EXPECT_NEAR(back.y, 300, 1e-3);
}

TEST(TtfTextRenderer, MissingFontLogsOneLineNamingItAndFallsBack) {
    Log::beginCapture();
    TtfTextRenderer text(
        TtfTextRenderer::Options{"/nonexistent/fonts/nothing.ttf", {"/usr/share/fonts"}});
    Vec2 size = text.measure("Score 42", 30);
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/fonts/nothing.ttf"), std::string::npos);
    EXPECT_TRUE(text.ok());
    EXPECT_NE(text.fontPath(), "/nonexistent/fonts/nothing.ttf");
    EXPECT_GT(size.x, 0);
}

TEST(TtfTextRenderer, NoFontAnywhereStillAnswers) {
    Log::beginCapture();
    TtfTextRenderer text(TtfTextRenderer::Options{"/nonexistent/a.ttf", {"/nonexistent"}});
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.measure("abc", 20).x, 0);
    EXPECT_EQ(text.rasterize("abc", 20, false), nullptr);
}

TEST(TtfTextRenderer, ChineseTextsRenderWithTheDefaultFont) {
    TtfTextRenderer text;
    ASSERT_TRUE(text.ok());
    for (const char* s : {"关卡 ", "排名: #", "哇!", "危险!"}) {
        EXPECT_EQ(text.printable(s), s) << s;
        EXPECT_GT(text.measure(s, 40).x, 30) << s;
    }
}

TEST(TtfTextRenderer, GlyphsTheFontLacksDrawAsNothing) {
    // A private-use code point no font draws, between letters that every font has.
    TtfTextRenderer text;
    const std::string mixed =
        "A\xf4\x8f\xbf\xbd"
        "B";
    EXPECT_EQ(text.printable(mixed), "AB");
    EXPECT_EQ(text.measure(mixed, 30).x, text.measure("AB", 30).x);
    SDL_Surface* drawn = text.rasterize(mixed, 30, false);
    EXPECT_NE(drawn, nullptr);
    SDL_FreeSurface(drawn);  // the caller owns what rasterize() returns
    EXPECT_EQ(text.rasterize("\xf4\x8f\xbf\xbd", 30, false), nullptr);

    // A Latin-only font keeps the digits of a Chinese label.
    fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(dejavu)) GTEST_SKIP() << "no DejaVuSans";
    TtfTextRenderer latin(TtfTextRenderer::Options{dejavu.string(), {}});
    EXPECT_EQ(latin.printable("关卡 12"), " 12");
    EXPECT_GT(latin.measure("关卡 12", 30).x, 0);
}

TEST(TtfTextRenderer, FaceInUseSurvivesTheCacheFillingUp) {
    // Non-ASCII text makes measuring and drawing look glyphs up in a second face while they
    // hold the first; with the cache full, that lookup must not close the face in hand.
    const std::string label = "Niveau \xc3\xa9t\xc3\xa9 12";
    TtfTextRenderer fresh;
    ASSERT_TRUE(fresh.ok());
    const int wanted = fresh.lineWidth(label, 90, false);
    SDL_Surface* reference = fresh.rasterize(label, 90, false);
    ASSERT_NE(reference, nullptr);
    const int referenceW = reference->w;
    SDL_FreeSurface(reference);

    for (bool draw : {false, true}) {
        TtfTextRenderer text;
        // A full cache of other sizes, none of them the one glyph lookups use: the face for
        // the label is the last that fits.
        for (int px = 20; px < 67; ++px) text.lineHeight(float(px));
        if (draw) {
            SDL_Surface* s = text.rasterize(label, 90, false);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, referenceW);
            SDL_FreeSurface(s);
        } else {
            EXPECT_EQ(text.lineWidth(label, 90, false), wanted);
        }
    }
}

// A camera over a small world: a red box at the centre, a gradient band at the bottom.
void buildSmallScene(Scene& scene) {
    ObjRef cam = scene.createObject("camera");
    auto* camera = cam->addComponent<Camera>();
    camera->backgroundColor = Color::hex(0x102030);
    ObjRef box = scene.createObject("box");
    auto* s = box->addComponent<SpriteRenderer>();
    s->size = {2, 2};
    s->color = Color(1, 0, 0);
    ObjRef band = scene.createObject("band");
    band->setPosition(Vec2{0, -8});
    auto* g = band->addComponent<SpriteRenderer>();
    g->size = {10.8f, 3};
    g->material.setColor("_Color", Color(0, 0, 1));
    g->material.setColor("_Color2", Color(0, 1, 0));
    ObjRef label = scene.createObject("label");
    label->setPosition(Vec2{0, 5});
    auto* t = label->addComponent<WorldText>();
    t->text = "关卡 7";
    t->size = 1;
}

TEST(Screenshot, SavesANineBySixteenPngOfTheScene) {
    Scene scene;
    buildSmallScene(scene);
    std::string path = tempPng("shot");
    ASSERT_TRUE(saveScreenshot(scene, path, 3));
    PngInfo png = probePng(path);
    fs::remove(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    EXPECT_GT(png.colors, 3);
    // 50 pixels per world unit at 540 × 960: the box covers the centre, not (100, 300).
    Color centre = png.at(270, 480);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    Color bg = png.at(100, 300);
    EXPECT_NEAR(bg.b, float(0x30) / 255, 0.01f);
    // Gradient from "_Color" at the bottom (blue) to "_Color2" at the top (green); the band
    // spans pixel rows 805 to 955.
    Color low = png.at(270, 953), high = png.at(270, 807);
    EXPECT_GT(low.b, 0.8f);
    EXPECT_GT(high.g, 0.8f);
    EXPECT_LT(high.b, 0.2f);
}

TEST(Screenshot, LetterboxesIntoAWideTarget) {
    Scene scene;
    buildSmallScene(scene);
    std::string path = tempPng("wide");
    ASSERT_TRUE(saveScreenshot(scene, path, 1, 800, 960));
    PngInfo png = probePng(path);
    fs::remove(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.at(10, 480), Color(0, 0, 0, 1));  // bar
    EXPECT_GT(png.at(400, 480).r, 0.9f);            // box still at the centre
}

TEST(Screenshot, ReportsAnUnwritablePath) {
    Scene scene;
    buildSmallScene(scene);
    Log::beginCapture();
    EXPECT_FALSE(saveScreenshot(scene, "/nonexistent/dir/x.png", 1));
    auto lines = Log::endCapture();
    EXPECT_EQ(lines.size(), 1u);
}

TEST(SdlRenderer, TextIsRasterisedOnceNotEveryFrame) {
    Scene scene;
    buildSmallScene(scene);
    ObjRef score = scene.createObject("score");
    auto* t = score->addComponent<WorldText>();
    t->text = "+250";
    t->outlineWidth = 0.05f;
    OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.ok()) << target.error();
    SdlRenderer renderer(target.renderer());
    scene.setRenderer(&renderer);
    scene.tick(kFrameTime);
    size_t first = renderer.stats().textRasterizations;
    EXPECT_EQ(first, 3u);  // the label, the score and the score's outline
    for (int i = 0; i < 10; ++i) {
        // A fade changes only the tint.
        t->color = Color(1, 1, 1, 1 - 0.05f * float(i));
        scene.tick(kFrameTime);
    }
    EXPECT_EQ(renderer.stats().textRasterizations, first);
    t->text = "+500";
    scene.tick(kFrameTime);
    EXPECT_EQ(renderer.stats().textRasterizations, first + 2);
    // A pop-in scale tween runs through a few raster sizes, not one per frame.
    size_t before = renderer.stats().textRasterizations;
    for (int i = 0; i <= 30; ++i) {
        score->setLocalScale(1 + float(i) / 30.0f);
        scene.tick(kFrameTime);
    }
    EXPECT_LT(renderer.stats().textRasterizations - before, 2u * 14);
    scene.setRenderer(nullptr);
}

TEST(SdlRenderer, ShapesAreTessellatedOncePerShape) {
    Scene scene;
    buildSmallScene(scene);
    OffscreenTarget target(540, 960);
    SdlRenderer renderer(target.renderer());
    renderer.draw(scene);
    size_t builds = renderer.stats().meshBuilds;
    EXPECT_GT(builds, 0u);
    for (int i = 0; i < 5; ++i) renderer.draw(scene);
    EXPECT_EQ(renderer.stats().meshBuilds, builds);
    EXPECT_EQ(renderer.stats().items, 3u);
}

// Retained drawing keeps the last frame and redraws where the calls changed: the pixels
// must be those of a full redraw, frame after frame, whatever moves, appears or goes.
TEST(SdlRenderer, RetainedFramesMatchFullRedraws) {
    Scene scene;
    buildDemoScene(scene);
    ObjRef box = scene.findIncludingInactive("box");
    if (!box) box = scene.createObject("box");
    ObjRef dot = scene.createObject("dot");
    auto* s = dot->addComponent<SpriteRenderer>();
    s->shape = Shape::Circle;
    s->size = {0.6f, 0.6f};
    s->color = Color(1, 0.8f, 0.2f);
    OffscreenTarget full(540, 960), kept(540, 960);
    ASSERT_TRUE(full.ok() && kept.ok());
    SdlRenderer fullDraw(full.renderer()), keptDraw(kept.renderer());
    keptDraw.setRetained(true);
    auto same = [&] {
        fullDraw.draw(scene);
        keptDraw.draw(scene);
        std::vector<uint32_t> a = full.pixels(), b = kept.pixels();
        size_t n = 0, x0 = 9999, x1 = 0, y0 = 9999, y1 = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                ++n;
                x0 = std::min(x0, i % 540), x1 = std::max(x1, i % 540);
                y0 = std::min(y0, i / 540), y1 = std::max(y1, i / 540);
            }
        if (n)
            return ::testing::AssertionFailure()
                   << n << " pixels differ in x " << x0 << ".." << x1 << " y " << y0 << ".." << y1
                   << " redrawn " << keptDraw.redrawnPixels();
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(same());
    EXPECT_EQ(keptDraw.redrawnPixels(), 540u * 960u);  // the first frame is drawn whole
    EXPECT_TRUE(same());
    EXPECT_EQ(keptDraw.redrawnPixels(), 0u);  // nothing changed
    for (int i = 0; i < 6; ++i) {
        dot->setPosition(Vec2{-3 + 1.1f * float(i), 2 - 0.7f * float(i)});
        EXPECT_TRUE(same()) << "frame " << i;
        EXPECT_LT(keptDraw.redrawnPixels(), 540u * 960u / 4);
    }
    dot->setActive(false);
    EXPECT_TRUE(same());
    s->color = Color(0.2f, 0.4f, 1);
    dot->setActive(true);
    EXPECT_TRUE(same());
}

TEST(Screenshot, DemoSceneShowsItsPanelOverTheWorld) {
    Scene scene;
    buildDemoScene(scene);
    std::string path = tempPng("demo");
    ASSERT_TRUE(saveScreenshot(scene, path, 60));
    PngInfo png = probePng(path);
    fs::remove(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width * 16, png.height * 9);
    EXPECT_GT(png.colors, 200);
    // Inside the popped-in panel, between its widgets: the panel's dark gradient.
    Color inPanel = png.at(270, 520);
    EXPECT_LT(inPanel.r, 0.3f);
    EXPECT_LT(inPanel.g, 0.3f);
    // Outside the panel, near the top: the world's bright gradient area.
    Color world = png.at(270, 20);
    EXPECT_GT(world.r + world.g + world.b, 1.2f);
}

// A canvas over a plain camera: reference pixels map to 540 × 960 at half scale.
struct UiShot {
    Scene scene;
    ObjRef canvas;
    UiShot() {
        scene.createObject("camera")->addComponent<Camera>()->backgroundColor = Color::black();
        canvas = scene.createObject("canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }
    Image* image(ObjRef parent, Vec2 at, Vec2 size, Shape shape, Color c) {
        ObjRef o = scene.createObject("img", parent);
        o->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, at, size);
        auto* img = o->addComponent<Image>();
        img->shape = shape;
        img->color = c;
        return img;
    }
    PngInfo shoot() {
        std::string path = tempPng("ui");
        bool ok = saveScreenshot(scene, path, 1);
        PngInfo png = probePng(path);
        fs::remove(path);
        EXPECT_TRUE(ok);
        return png;
    }
};

TEST(SdlRenderer, RadialFillAndMaskClipping) {
    UiShot ui;
    // A quarter of a circle from the top, clockwise: the upper-right quarter.
    Image* pie = ui.image(ui.canvas, {540, 1400}, {400, 400}, Shape::Circle, Color(1, 0, 0));
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;
    pie->setFillAmount(0.25f);
    // A green box wider than its masked parent shows only inside the parent.
    Image* frame = ui.image(ui.canvas, {540, 500}, {400, 200}, Shape::Rect, Color(0, 0, 1));
    frame->gameObject().addComponent<RectMask>();
    ui.image(frame->obj(), {200, 100}, {800, 100}, Shape::Rect, Color(0, 1, 0));
    // Half a bar filled from the left.
    Image* bar = ui.image(ui.canvas, {540, 900}, {400, 40}, Shape::Rect, Color(1, 1, 0));
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    PngInfo png = ui.shoot();
    ASSERT_TRUE(png.ok);
    struct Probe {
        Vec2 reference;
        Color want;
    };
    const Probe probes[] = {
        {{600, 1460}, Color(1, 0, 0)},  // upper right of the pie
        {{480, 1460}, Color(0, 0, 0)},  // upper left: not filled
        {{600, 1340}, Color(0, 0, 0)},  // lower right: not filled
        {{540, 500}, Color(0, 1, 0)},   // the child inside the mask
        {{540, 560}, Color(0, 0, 1)},   // the parent around it
        {{250, 500}, Color(0, 0, 0)},   // the child outside the mask: clipped
        {{400, 900}, Color(1, 1, 0)},   // filled half of the bar
        {{680, 900}, Color(0, 0, 0)},   // empty half
    };
    for (const Probe& p : probes) {
        Color got = png.at(int(p.reference.x / 2), int(960 - p.reference.y / 2));
        EXPECT_NEAR(got.r, p.want.r, 0.05f) << p.reference.x << "," << p.reference.y;
        EXPECT_NEAR(got.g, p.want.g, 0.05f) << p.reference.x << "," << p.reference.y;
        EXPECT_NEAR(got.b, p.want.b, 0.05f) << p.reference.x << "," << p.reference.y;
    }
}

// What an image's shape, sides and thickness draw: white on black, probed inside each box.
TEST(SdlRenderer, ImageShapesDrawTheirSidesCornersAndOutlines) {
    struct Case {
        const char* what;
        Shape shape;
        int sides;
        float thickness;
        Vec2 probe;  // from the box's centre, the box being 220 across
        bool filled;
    };
    const Case cases[] = {
        {"rect corner", Shape::Rect, 6, 0, {100, 100}, true},
        {"rounded corner (a fifth by default)", Shape::RoundedRect, 6, 0, {100, 100}, false},
        {"custom without points: a rect", Shape::Custom, 6, 0, {100, 100}, true},
        {"ring without a width: filled", Shape::Ring, 6, 0, {0, 0}, true},
        {"ring hole", Shape::Ring, 6, 30, {0, 0}, false},
        {"ring band", Shape::Ring, 6, 30, {0, 100}, true},
        {"outlined circle inside", Shape::Circle, 6, 30, {0, 0}, false},
        {"outlined circle band", Shape::Circle, 6, 30, {0, 100}, true},
        {"triangle below its base", Shape::Polygon, 3, 0, {0, -90}, false},
        {"octagon at its lowest corner", Shape::Polygon, 8, 0, {0, -90}, true},
    };
    UiShot ui;
    const int n = int(std::size(cases));
    auto centre = [](int i) {
        return Vec2{150 + 260.0f * float(i % 4), 1600 - 300.0f * float(i / 4)};
    };
    for (int i = 0; i < n; ++i) {
        Image* img = ui.image(ui.canvas, centre(i), {220, 220}, cases[i].shape, Color::white());
        img->sides = cases[i].sides;
        img->thickness = cases[i].thickness;
    }
    PngInfo png = ui.shoot();
    ASSERT_TRUE(png.ok);
    for (int i = 0; i < n; ++i) {
        Vec2 at = centre(i) + cases[i].probe;
        Color got = png.at(int(at.x / 2), int(960 - at.y / 2));
        EXPECT_NEAR(got.g, cases[i].filled ? 1.0f : 0.0f, 0.1f) << cases[i].what;
    }
}

}  // namespace

namespace {

struct IdlePacingCase {
    const char* name;
    bool bodyAwake;
    bool playerMoves;
    bool idle;
    bool tweening = false;
};

class SdlAppIdle : public ::testing::TestWithParam<IdlePacingCase> {};

// Only a still scene with no player input drops to the idle frame rate; an awake body, a tween
// on its way to an end (a pop-in, a count-up) or any input brings back full-rate frames at once.
TEST_P(SdlAppIdle, IdleOnlyWhenNothingMovesAndThePlayerIsStill) {
    const IdlePacingCase& c = GetParam();
    SdlApp::Options options;
    options.idleAfterSeconds = 0;
    options.idleFrameRate = 1000;  // keeps the idle frames short here
    SdlApp app(options);
    ASSERT_TRUE(app.open());
    Scene scene;
    scene.time().setTargetFrameRate(0);
    ObjRef crate = scene.createObject("crate");
    crate->addComponent<BoxCollider2D>()->size = {1, 1};
    auto* rb = crate->addComponent<Rigidbody2D>();
    rb->bodyType = BodyType::Dynamic;
    app.frame(scene);
    app.frame(scene);
    if (c.bodyAwake)
        rb->wakeUp();
    else
        rb->sleep();
    if (c.tweening) scene.tweens().scale(crate, 2.0f, 10.0f);
    // Window events of the opening can still be on their way on a busy machine: only this
    // case's own input may reach the frame.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (c.playerMoves) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(app.window());
        e.motion.x = 10;
        e.motion.y = 10;
        SDL_PushEvent(&e);
    }
    app.frame(scene);
    EXPECT_EQ(app.idle(), c.idle) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pacing, SdlAppIdle,
                         ::testing::Values(IdlePacingCase{"still", false, false, true},
                                           IdlePacingCase{"awakeBody", true, false, false},
                                           IdlePacingCase{"pointerMoved", false, true, false},
                                           IdlePacingCase{"bodyAndPointer", true, true, false},
                                           IdlePacingCase{"tween", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
