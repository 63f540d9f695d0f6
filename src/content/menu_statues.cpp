// The menu's level statues, one figure per early level (the fourteenth stays from level 14 on),
// and the two decorations around them. Each figure is a few flat shapes in a 400 × 400 box.

#include <functional>

#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// A short-lived helper for drawing one statue: it holds a reference to the builder and the
// statue's object, and the pieces it makes stay in the scene after it is gone. Positions are
// measured from the centre of the box, so its edges lie at 200 either way, and later pieces cover
// earlier ones.
struct Figure {
    UiBuilder& ui;
    ObjRef root;

    // A flat piece.
    ObjRef put(const char* name, Vec2 pos, Vec2 size, Shape shape, Color color, float radius = 0) {
        // The piece is returned so that a drawer can still adjust it, as the ring shapes do with
        // their thickness.
        return ui.shape(root, {.name = name,
                               .pos = pos,
                               .size = size,
                               .shape = shape,
                               .color = color,
                               .radius = radius});
    }
    // A piece with a top-to-bottom gradient.
    ObjRef grad(const char* name, Vec2 pos, Vec2 size, Shape shape, Color top, Color bottom,
                float radius = 0) {
        ObjRef o = ui.rect(root, {.name = name, .pos = pos, .size = size});
        ui.gradient(o, shape, top, bottom, radius);
        return o;
    }
    // The gap is the distance from the centre to each eye, not between the eyes. For the star, a
    // gap of 40 and size 42 around (0, 10) put the whites at x -40 and 40; each pupil is 18.9 wide
    // and sits 4.2 lower, at y 5.8, which gives a slight downward look.
    void eyes(Vec2 centre, float gap, float size) {
        for (float side : {-1.0f, 1.0f}) {
            put("eye", {centre.x + side * gap, centre.y}, {size, size}, Shape::Circle,
                Color::white());
            put("pupil", {centre.x + side * gap, centre.y - size * 0.1f},
                {size * 0.45f, size * 0.45f}, Shape::Circle, Palette::outline);
        }
    }
};

using Drawer = std::function<void(Figure&)>;

// The position in the table is the level minus one. The size matches the loop in buildStatues;
// with fewer drawers than that, the rest would be empty functions, which throw when called. The
// palette is read when a figure is drawn, not when this table is set up.
const Drawer kFigures[14] = {
    // 1: a golden star.
    [](Figure& f) {
        // Slightly larger than the star and 12 lower, so it peeps out mostly underneath as a
        // darker edge.
        f.put("shadow", {0, -8}, {330, 330}, Shape::Star, Palette::goldLip);
        f.grad("star", {0, 4}, {320, 320}, Shape::Star, Palette::goldTop, Palette::goldBottom);
        f.eyes({0, 10}, 40, 42);
    },
    // 2: a pink heart.
    [](Figure& f) {
        f.grad("heart", {0, 0}, {320, 290}, Shape::Heart, Color::hex(0xff9ad5), Palette::pink);
        f.put("shine", {-70, 60}, {60, 40}, Shape::Ellipse, Color(1, 1, 1, 0.5f));
    },
    // 3: a cyan gem.
    [](Figure& f) {
        f.grad("gem", {0, 0}, {260, 360}, Shape::Diamond, Color::hex(0xc8fffb), Palette::cyan);
        f.put("facet", {0, 40}, {120, 170}, Shape::Diamond, Color(1, 1, 1, 0.35f));
    },
    // 4: a crown.
    [](Figure& f) {
        for (int i = 0; i < 3; ++i)
            f.grad("spike", {-110.0f + 110.0f * float(i), 60}, {120, 180}, Shape::Triangle,
                   Palette::goldTop, Palette::goldBottom);
        // Made after the spikes to join them: they reach down to -30 and the band rises to 10, so
        // it hides their feet and the seams between them.
        f.grad("band", {0, -50}, {340, 120}, Shape::RoundedRect, Palette::goldTop,
               Palette::goldBottom, 20);
        f.put("jewel", {0, -50}, {60, 60}, Shape::Diamond, Palette::redBottom);
        f.put("jewelL", {-110, -50}, {40, 40}, Shape::Circle, Palette::cyan);
        f.put("jewelR", {110, -50}, {40, 40}, Shape::Circle, Palette::lime);
    },
    // 5: a robot.
    [](Figure& f) {
        f.put("antenna", {0, 175}, {14, 60}, Shape::Rect, Palette::greyTop);
        f.put("bulb", {0, 200}, {40, 40}, Shape::Circle, Palette::redTop);
        // The head rises to 165 and covers the lowest 20 of the antenna, which starts at 145.
        f.grad("head", {0, 80}, {240, 170}, Shape::RoundedRect, Palette::greyTop,
               Palette::greyBottom, 40);
        f.eyes({0, 85}, 55, 56);
        f.grad("body", {0, -110}, {200, 180}, Shape::RoundedRect, Palette::blueTop,
               Palette::blueBottom, 30);
        f.put("panel", {0, -110}, {90, 60}, Shape::RoundedRect, Palette::goldTop, 12);
    },
    // 6: a rocket.
    [](Figure& f) {
        f.put("flame", {0, -170}, {90, 110}, Shape::Heart, Palette::orangeTop);
        // The fins and flame come before the hull, which covers the inner 30 of each fin and the
        // top 35 of the flame, so they seem fixed to it.
        f.put("finL", {-90, -100}, {90, 130}, Shape::Triangle, Palette::redBottom);
        f.put("finR", {90, -100}, {90, 130}, Shape::Triangle, Palette::redBottom);
        f.grad("hull", {0, 0}, {150, 300}, Shape::Capsule, Color::white(), Palette::greyTop);
        f.put("nose", {0, 150}, {150, 110}, Shape::Triangle, Palette::redTop);
        f.put("window", {0, 40}, {80, 80}, Shape::Circle, Palette::blueTop);
    },
    // 7: a trophy cup.
    [](Figure& f) {
        // The handles are whole rings; the bowl, made later, hides their inner sides. The line
        // width is set on the Image because put has no parameter for it.
        f.put("handleL", {-120, 80}, {90, 110}, Shape::Ring, Palette::goldBottom)
            ->getComponent<engine::Image>()
            ->thickness = 20;
        f.put("handleR", {120, 80}, {90, 110}, Shape::Ring, Palette::goldBottom)
            ->getComponent<engine::Image>()
            ->thickness = 20;
        f.grad("bowl", {0, 70}, {230, 230}, Shape::Circle, Palette::goldTop, Palette::goldBottom);
        f.put("stem", {0, -90}, {50, 110}, Shape::Rect, Palette::goldBottom);
        f.grad("base", {0, -160}, {220, 60}, Shape::RoundedRect, Palette::goldTop, Palette::goldLip,
               14);
        f.put("mark", {0, 80}, {90, 90}, Shape::Star, Color(1, 1, 1, 0.8f));
    },
    // 8: a castle tower.
    [](Figure& f) {
        f.grad("tower", {0, -40}, {220, 300}, Shape::Rect, Palette::greyTop, Palette::greyBottom);
        // The blocks stand exactly on the tower: its top is at 110, and they are 50 high around
        // 135. Their outer edges at 105 stay 5 inside the walls.
        for (int i = 0; i < 3; ++i)
            f.put("merlon", {-80.0f + 80.0f * float(i), 135}, {50, 50}, Shape::Rect,
                  Palette::greyTop);
        f.put("door", {0, -140}, {80, 110}, Shape::Capsule, Palette::outline);
        f.put("flagpole", {0, 200}, {10, 80}, Shape::Rect, Palette::greyTop);
        f.put("flag", {30, 215}, {50, 50}, Shape::Diamond, Palette::redBottom);
    },
    // 9: a flame.
    [](Figure& f) {
        f.grad("outer", {0, 0}, {280, 360}, Shape::Heart, Palette::goldTop, Palette::redBottom);
        f.grad("inner", {0, -40}, {160, 210}, Shape::Heart, Color::white(), Palette::goldTop);
        f.put("spark", {-110, 140}, {40, 40}, Shape::Diamond, Palette::goldTop);
        f.put("spark2", {120, 110}, {30, 30}, Shape::Diamond, Palette::orangeTop);
    },
    // 10: a ringed planet.
    [](Figure& f) {
        f.grad("planet", {0, 0}, {250, 250}, Shape::Circle, Palette::purpleTop,
               Palette::purpleBottom);
        f.put("band", {0, 30}, {230, 30}, Shape::Ellipse, Color(1, 1, 1, 0.25f));
        // Made after the planet, so the whole ring passes in front of it.
        f.put("ring", {0, 0}, {380, 110}, Shape::Ring, Palette::goldTop)
            ->getComponent<engine::Image>()
            ->thickness = 16;
        f.put("moon", {150, 140}, {50, 50}, Shape::Circle, Color::white());
    },
    // 11: a pine tree.
    [](Figure& f) {
        f.put("trunk", {0, -160}, {60, 80}, Shape::Rect, Color::hex(0x8a5a2b));
        // The tiers go from the bottom up, each overlapping the one before: the first spans -150
        // to 30, the second -45 to 125 and the third 55 to 205.
        f.grad("low", {0, -60}, {320, 180}, Shape::Triangle, Palette::greenTop,
               Palette::greenBottom);
        f.grad("mid", {0, 40}, {250, 170}, Shape::Triangle, Palette::greenTop,
               Palette::greenBottom);
        f.grad("top", {0, 130}, {170, 150}, Shape::Triangle, Palette::greenTop,
               Palette::greenBottom);
        f.put("star", {0, 200}, {70, 70}, Shape::Star, Palette::goldTop);
    },
    // 12: a spiky monster.
    [](Figure& f) {
        // The body comes next and covers the spikes below its rim, so only their tips stand out as
        // hair.
        f.put("spikes", {0, 105}, {280, 110}, Shape::Spikes, Palette::redBottom);
        f.grad("body", {0, -20}, {300, 280}, Shape::Circle, Palette::lime, Palette::greenBottom);
        f.eyes({0, 10}, 60, 70);
        f.put("mouth", {0, -90}, {120, 40}, Shape::Capsule, Palette::outline);
    },
    // 13: a shield.
    [](Figure& f) {
        f.grad("shield", {0, 0}, {290, 330}, Shape::Polygon, Palette::blueTop, Palette::blueBottom);
        // The same polygon again, given a line width so that it frames the shield; a filled one
        // would hide the blue beneath it.
        f.put("rim", {0, 0}, {290, 330}, Shape::Polygon, Color::white())
            ->getComponent<engine::Image>()
            ->thickness = 14;
        f.put("emblem", {0, 0}, {160, 160}, Shape::Star, Palette::goldTop);
    },
    // 14: the champion ball, with its trail.
    [](Figure& f) {
        // The dots grow from 70 to 100 and their alpha from 0.4 to 0.6 towards the ball, so the
        // trail seems to fade behind it.
        f.put("trail3", {-150, -120}, {70, 70}, Shape::Circle, Palette::purpleTop.withAlpha(0.4f));
        f.put("trail2", {-105, -75}, {100, 100}, Shape::Circle, Palette::purpleTop.withAlpha(0.6f));
        f.grad("ball", {30, 40}, {260, 260}, Shape::Circle, Color::white(), Palette::cyan);
        // Its lower edge at 165 dips 5 below the ball's top at 170, so no gap shows. It rises to
        // 245, past the box, so the box is a guide for drawing and not a strict limit.
        f.put("crown", {30, 205}, {140, 80}, Shape::Spikes, Palette::goldTop);
        f.eyes({30, 50}, 50, 54);
    },
};

}  // namespace

// Makes all the decorations and figures at once and keeps them in the hub, so a change of level or
// look needs only active flags. The decorations come first so that the figures lie over them.
void buildStatues(GameContent& c, ObjRef stand) {
    GlobalVariables& hub = *c.hub;
    // Decorations around the stand: sparkles (shown) and a ray burst (the other look).
    ObjRef sparkles = c.ui.rect(stand, {.name = "statue1", .pos = {0, 30}, .size = {760, 560}});
    const Vec2 spots[] = {{-300, 150}, {290, 190}, {-250, -60}, {320, -20}, {-330, 20}};
    // Even sparkles are 52 wide and odd ones 36, so neighbours in the list differ in size. The
    // count must match the list of spots.
    for (int i = 0; i < 5; ++i)
        c.ui.shape(sparkles, {.name = "sparkle" + std::to_string(i),
                              .pos = spots[i],
                              .size = {i % 2 ? 36.0f : 52.0f, i % 2 ? 36.0f : 52.0f},
                              .shape = Shape::Star,
                              .color = Palette::goldTop.withAlpha(0.85f)});
    hub.statue1 = sparkles;
    ObjRef rays = c.ui.rect(stand, {.name = "statue2", .pos = {0, 30}, .size = {760, 560}});
    for (int i = 0; i < 8; ++i) {
        // Eight rays 90 apart run from -315 to 315, evenly about the centre. Their heights step
        // through 200, 180, 160 and 140, then start again at the fifth.
        float x = -315.0f + 90.0f * float(i);
        c.ui.shape(rays, {.name = "ray" + std::to_string(i),
                          .pos = {x, 200.0f - float((i % 4) * 20)},
                          .size = {24, 140},
                          .shape = Shape::Capsule,
                          .color = Palette::cyan.withAlpha(0.35f)});
    }
    rays->setActive(false);
    hub.statue2 = rays;

    // Without this a second build would append behind the old entries, and index 0 would still
    // lead to the earlier first statue.
    hub.statues.clear();
    for (int i = 0; i < 14; ++i) {
        ObjRef s = c.ui.rect(
            stand,
            {.name = "levelStatue" + std::to_string(i + 1), .pos = {0, 40}, .size = {400, 400}});
        Figure f{c.ui, s};
        kFigures[i](f);
        // The hub shows the one of the level when it prepares it.
        s->setActive(i == 0);
        // Pushed in table order, so the entry at index 0 is "levelStatue1": the names count from
        // one, the list from zero.
        hub.statues.push_back(s);
    }
}

}  // namespace tumbrix::content
