// Turned UI drawn by the SDL backend: shapes, fills, gradients, outlines and texts land where
// the turn puts them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/input/camera.h"
#include "platform/render/shape_mesh_cache.h"
#include "platform/scene/scene.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text_painter.h"
#include "platform/sdl/text_texture_cache.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/sdl/ui_drawer.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A canvas over a black camera; shots are 540 × 960, half the reference screen.
struct TurnedShot : ::testing::Test {
    Scene scene;
    ObjRef canvas;

    void SetUp() override {
        scene.createObject("camera")->addComponent<Camera>()->backgroundColor = Color::black();
        canvas = scene.createObject("canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }

    // Centred rect at `at` from the parent's bottom-left corner.
    ObjRef box(ObjRef parent, Vec2 at, Vec2 size) {
        ObjRef o = scene.createObject("box", parent);
        o->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, at, size);
        return o;
    }
    Image* image(ObjRef parent, Vec2 at, Vec2 size, Shape shape, Color c) {
        auto* img = box(parent, at, size)->addComponent<Image>();
        img->shape = shape;
        img->color = c;
        return img;
    }
    Text* label(ObjRef parent, Vec2 at, Vec2 size, const char* s) {
        auto* t = box(parent, at, size)->addComponent<Text>();
        t->setText(s);
        t->fontSize = 80;
        t->color = Color::white();
        return t;
    }

    PngInfo shoot() {
        std::string path =
            (fs::temp_directory_path() / ("tumbrix_turned_" + std::to_string(getpid()) + ".png"))
                .string();
        bool ok = saveScreenshot(scene, path, 1);
        PngInfo png = probePng(path);
        fs::remove(path);
        EXPECT_TRUE(ok);
        return png;
    }
};

Color at(const PngInfo& png, Vec2 reference) {
    return png.at(int(reference.x / 2), int(960 - reference.y / 2));
}

// Bright pixels of a reference-pixel region, and the box they span.
struct Ink {
    int count = 0;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Ink inkIn(const PngInfo& png, Rect reference) {
    Ink ink;
    for (int y = int(960 - (reference.y + reference.h) / 2); y < int(960 - reference.y / 2); ++y)
        for (int x = int(reference.x / 2); x < int((reference.x + reference.w) / 2); ++x) {
            Color c = png.at(x, y);
            if (c.r + c.g + c.b < 1.5f) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

TEST_F(TurnedShot, TurnedImagesDrawTheirShapesFillsAndGradientsTurned) {
    // A blue 600 × 300 panel with a red child 200 right of its centre, turned a quarter
    // counter-clockwise: the child ends up 200 above the centre.
    Image* panel = image(canvas, {540, 960}, {600, 300}, Shape::Rect, Color(0, 0, 1));
    image(panel->obj(), {500, 150}, {100, 100}, Shape::Rect, Color(1, 0, 0));
    panel->gameObject().setLocalRotation(90);
    // Half a bar filled from the left, turned a quarter: the filled half is the lower one.
    Image* bar = image(canvas, {810, 400}, {400, 40}, Shape::Rect, Color(1, 1, 0));
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    bar->gameObject().setLocalRotation(90);
    // A red-over-blue gradient turned upside down.
    Image* grad = image(canvas, {270, 400}, {200, 100}, Shape::Rect, Color::white());
    grad->useGradient = true;
    grad->gradientTop = Color(1, 0, 0);
    grad->gradientBottom = Color(0, 0, 1);
    grad->gameObject().setLocalRotation(180);
    // The upper-right quarter of a pie, turned a quarter: the upper-left one.
    Image* pie = image(canvas, {810, 1600}, {200, 200}, Shape::Circle, Color(1, 0, 0));
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;
    pie->setFillAmount(0.25f);
    pie->gameObject().setLocalRotation(90);
    // An outlined square turned into a diamond (corners 141 out along the axes).
    Image* frame = image(canvas, {270, 1600}, {200, 200}, Shape::Rect, Color(0, 1, 0));
    frame->thickness = 10;
    frame->gameObject().setLocalRotation(45);

    PngInfo png = shoot();
    ASSERT_TRUE(png.ok);
    struct Probe {
        const char* what;
        Vec2 reference;
        Color want;
    };
    const Probe probes[] = {
        {"child at its turned place", {540, 1160}, Color(1, 0, 0)},
        {"child's unturned place is off the panel", {740, 960}, Color(0, 0, 0)},
        {"panel's far end, turned down", {540, 700}, Color(0, 0, 1)},
        {"panel's unturned end", {290, 960}, Color(0, 0, 0)},
        {"bar: filled lower half", {810, 300}, Color(1, 1, 0)},
        {"bar: empty upper half", {810, 500}, Color(0, 0, 0)},
        {"gradient: top colour now at the bottom", {270, 355}, Color(1, 0, 0)},
        {"gradient: bottom colour now at the top", {270, 445}, Color(0, 0, 1)},
        {"pie: upper-left quarter", {760, 1650}, Color(1, 0, 0)},
        {"pie: upper-right quarter is empty", {860, 1650}, Color(0, 0, 0)},
        {"outline: the diamond's top corner", {270, 1735}, Color(0, 1, 0)},
        {"outline: inside is empty", {270, 1600}, Color(0, 0, 0)},
        {"outline: the square's corner is off the diamond", {365, 1695}, Color(0, 0, 0)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        Color got = at(png, p.reference);
        EXPECT_NEAR(got.r, p.want.r, 0.1f);
        EXPECT_NEAR(got.g, p.want.g, 0.1f);
        EXPECT_NEAR(got.b, p.want.b, 0.1f);
    }
}

TEST_F(TurnedShot, TextInATurnedPanelIsDrawnTurned) {
    // An 800 × 200 panel (no graphic) with a 300 × 100 label 250 right of its centre; a
    // quarter turn stands the label up above the centre: x 490..590, y 1060..1360.
    ObjRef panel = box(canvas, {540, 960}, {800, 200});
    label(panel, {650, 100}, {300, 100}, "WWWW");
    panel->setLocalRotation(90);
    PngInfo png = shoot();
    ASSERT_TRUE(png.ok);
    Ink turned = inkIn(png, {470, 1040, 140, 340});
    Ink unturned = inkIn(png, {630, 900, 340, 120});
    EXPECT_GT(turned.count, 200);
    EXPECT_EQ(unturned.count, 0);
    // The line reads upwards: its ink is taller than wide.
    EXPECT_GT(turned.y1 - turned.y0, 2 * (turned.x1 - turned.x0));
}

// The drawer on its own, frame after frame, to see what a spinning wheel costs.
struct DrawerRig {
    OffscreenTarget target{540, 960};
    TtfTextRenderer text;
    TextTextureCache cache{target.renderer(), text};
    GeometryBatch batch{target.renderer()};
    TextPainter painter{text, cache, batch};
    ShapeMeshCache meshes;
    UiDrawer drawer{batch, painter, meshes};
    Letterbox box = Letterbox::fit(540, 960, 1080, 1920);

    void draw(Scene& scene) {
        PixelRect view{box.x, box.y, box.w, box.h};
        drawer.draw(scene, box, view);
        batch.flush();
    }
};

TEST_F(TurnedShot, ASpinningLabelIsRasterisedOnceUntilItChanges) {
    ObjRef wheel = box(canvas, {540, 960}, {700, 700});
    Text* t = label(wheel, {600, 350}, {200, 100}, "x2");
    DrawerRig rig;
    ASSERT_TRUE(rig.target.ok()) << rig.target.error();
    for (int i = 0; i < 12; ++i) {
        wheel->setLocalRotation(7.5f * float(i + 1));
        rig.draw(scene);
    }
    EXPECT_EQ(rig.drawer.turnedTextBakes(), 1u);
    EXPECT_EQ(rig.drawer.cachedTurnedTexts(), 1u);
    t->setText("x3");
    rig.draw(scene);
    EXPECT_EQ(rig.drawer.turnedTextBakes(), 2u);
    // Upright again: drawn straight, no texture of its own.
    wheel->setLocalRotation(0);
    rig.draw(scene);
    EXPECT_EQ(rig.drawer.turnedTextBakes(), 2u);
}

}  // namespace
