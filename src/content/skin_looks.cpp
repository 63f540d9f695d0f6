#include "content/skin_looks.h"

#include "content/palette.h"
#include "content/play_rig.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

constexpr Color hex(unsigned rgb, float a = 1) {
    return Color::hex(rgb, a);
}

}  // namespace

const std::vector<SkinLook>& skinLooks() {
    // key, shape, sides, points, fill bottom, fill top, trail head, trail tail, trail seconds,
    // decoration: on, shape, colour, size, offset, rotation.
    static const std::vector<SkinLook> looks = {
        {"default",
         Shape::Circle,
         0,
         0,
         Palette::cyan,
         hex(0xe9fffd),
         Palette::cyan.withAlpha(0.85f),
         Palette::purpleTop.withAlpha(0),
         0.35f,
         false,
         Shape::Circle,
         {},
         {},
         {},
         0},
        {"leafy",
         Shape::Circle,
         0,
         0,
         hex(0x17b15a),
         Palette::lime,
         Palette::lime.withAlpha(0.9f),
         hex(0x17b15a, 0),
         0.4f,
         true,
         Shape::Diamond,
         hex(0x0c6d38),
         {0.32f, 0.55f},
         {0.12f, 0.28f},
         -35},
        {"bubblegum",
         Shape::Circle,
         0,
         0,
         Palette::pink,
         hex(0xffd6f0),
         Palette::pink.withAlpha(0.9f),
         Palette::purpleTop.withAlpha(0),
         0.45f,
         true,
         Shape::Heart,
         Color::white(),
         {0.45f, 0.42f},
         {0, 0},
         0},
        {"sunny",
         Shape::Star,
         0,
         8,
         Palette::goldBottom,
         Palette::goldTop,
         Palette::goldTop,
         Palette::orangeBottom.withAlpha(0),
         0.5f,
         false,
         Shape::Circle,
         {},
         {},
         {},
         0},
        {"ember",
         Shape::Circle,
         0,
         0,
         Palette::redBottom,
         Palette::orangeTop,
         hex(0xffb020, 0.95f),
         hex(0xff3040, 0),
         0.6f,
         true,
         Shape::Triangle,
         Palette::goldTop,
         {0.4f, 0.5f},
         {0, 0.05f},
         0},
        {"ocean",
         Shape::Circle,
         0,
         0,
         Palette::blueBottom,
         Palette::blueTop,
         Palette::blueTop.withAlpha(0.9f),
         Palette::cyan.withAlpha(0),
         0.5f,
         true,
         Shape::Ring,
         Color::white(),
         {0.62f, 0.62f},
         {0, 0},
         0},
        {"grape",
         Shape::Polygon,
         6,
         0,
         Palette::purpleBottom,
         Palette::purpleTop,
         Palette::purpleTop.withAlpha(0.9f),
         Palette::pink.withAlpha(0),
         0.4f,
         false,
         Shape::Circle,
         {},
         {},
         {},
         0},
        {"ruby",
         Shape::Diamond,
         0,
         0,
         hex(0x9a0f2e),
         Palette::redTop,
         Palette::redTop.withAlpha(0.9f),
         Palette::pink.withAlpha(0),
         0.45f,
         true,
         Shape::Diamond,
         Color::white().withAlpha(0.85f),
         {0.22f, 0.34f},
         {-0.1f, 0.12f},
         0},
        {"mint",
         Shape::RoundedRect,
         0,
         0,
         hex(0x1fbf9a),
         hex(0x9dffe0),
         hex(0x7dffb2, 0.9f),
         Palette::cyan.withAlpha(0),
         0.35f,
         true,
         Shape::Star,
         Color::white(),
         {0.4f, 0.4f},
         {0, 0},
         0},
        {"pearl",
         Shape::Circle,
         0,
         0,
         hex(0xffc2dc),
         Color::white(),
         Color::white().withAlpha(0.9f),
         Palette::pink.withAlpha(0),
         0.7f,
         true,
         Shape::Circle,
         Color::white(),
         {0.22f, 0.22f},
         {-0.14f, 0.14f},
         0},
        {"frost",
         Shape::Polygon,
         8,
         0,
         hex(0x6f9bff),
         hex(0xe8f4ff),
         hex(0xe8f4ff, 0.95f),
         Palette::blueBottom.withAlpha(0),
         0.55f,
         true,
         Shape::Star,
         Color::white(),
         {0.5f, 0.5f},
         {0, 0},
         15},
        {"amber",
         Shape::Circle,
         0,
         0,
         hex(0xb35a00),
         hex(0xffc36b),
         hex(0xffc36b, 0.9f),
         hex(0x7a3b00, 0),
         0.5f,
         true,
         Shape::Ring,
         hex(0x7a3b00),
         {0.5f, 0.5f},
         {0, 0},
         0},
        {"neon",
         Shape::Circle,
         0,
         0,
         hex(0x00a6c8),
         hex(0x00e5ff),
         hex(0x00e5ff, 0.95f),
         hex(0xff3df5, 0),
         0.8f,
         true,
         Shape::Ring,
         hex(0xff3df5),
         {0.85f, 0.85f},
         {0, 0},
         0},
        {"magenta",
         Shape::Star,
         0,
         5,
         hex(0xa0129a),
         hex(0xff3df5),
         hex(0xff3df5, 0.9f),
         Palette::purpleBottom.withAlpha(0),
         0.6f,
         false,
         Shape::Circle,
         {},
         {},
         {},
         0},
        {"lemon",
         Shape::Circle,
         0,
         0,
         hex(0xe0c200),
         hex(0xfff35c),
         hex(0xfff35c, 0.9f),
         Palette::lime.withAlpha(0),
         0.4f,
         true,
         Shape::Ellipse,
         hex(0x6bff5c),
         {0.34f, 0.18f},
         {0.05f, 0.3f},
         25},
        {"toxic",
         Shape::Polygon,
         5,
         0,
         hex(0x2f9e1f),
         hex(0x6bff5c),
         hex(0x6bff5c, 0.95f),
         hex(0xfff35c, 0),
         0.65f,
         true,
         Shape::Circle,
         hex(0x0f3a0a),
         {0.26f, 0.26f},
         {0, 0},
         0},
        {"lava",
         Shape::Circle,
         0,
         0,
         hex(0x8a1010),
         hex(0xff5c5c),
         hex(0xff7a1f, 0.95f),
         Palette::goldTop.withAlpha(0),
         0.9f,
         true,
         Shape::Star,
         Palette::goldTop,
         {0.48f, 0.48f},
         {0, 0},
         0},
        {"royal",
         Shape::Circle,
         0,
         0,
         Palette::goldBottom,
         Color::white(),
         Palette::goldTop,
         Color::white().withAlpha(0),
         1.0f,
         true,
         Shape::Spikes,
         Palette::goldTop,
         {0.55f, 0.3f},
         {0, 0.33f},
         0},
    };
    return looks;
}

std::string uiShapeName(Shape shape, int sides) {
    switch (shape) {
        case Shape::Star:
            return "star";
        case Shape::Polygon:
            return sides == 5 ? "pentagon" : sides == 8 ? "octagon" : "hexagon";
        case Shape::Diamond:
            return "diamond";
        case Shape::Heart:
            return "heart";
        case Shape::RoundedRect:
            return "rounded";
        case Shape::Triangle:
            return "triangle";
        case Shape::Ellipse:
            return "ellipse";
        case Shape::Spikes:
            return "spikes";
        case Shape::Ring:
            return "ring";
        default:
            return "circle";
    }
}

ObjRef skinLookTemplate(GameContent& c, const SkinLook& look) {
    const float d = 2 * BallTuning::kRadius;
    ObjRef t = c.scene.createTemplate(std::string("skin-") + look.key);
    auto* body = c.world.gradientSprite(t, look.shape, {d, d}, look.bottom, look.top);
    body->outlineColor = Color::white();
    body->outlineWidth = 0.05f;
    body->sides = look.sides > 0 ? look.sides : body->sides;
    body->points = look.points > 0 ? look.points : body->points;
    if (look.shape == Shape::Star) body->innerRatio = look.points >= 8 ? 0.72f : 0.55f;
    if (look.shape == Shape::RoundedRect) body->cornerRadius = 0.16f;
    auto* trail = t->addComponent<engine::TrailRenderer>();
    trail->startColor = look.trailStart;
    trail->endColor = look.trailEnd;
    trail->time = look.trailTime;
    if (look.decorated) {
        ObjRef deco = c.world.piece("decoration", t, {look.decoPos.x * d, look.decoPos.y * d, 0},
                                    look.decoShape, {look.decoSize.x * d, look.decoSize.y * d},
                                    look.decoColor);
        auto* s = deco->getComponent<engine::SpriteRenderer>();
        s->outlineWidth = 0;
        if (look.decoShape == Shape::Ring) s->thickness = 0.05f;
        if (look.decoShape == Shape::Star) s->points = look.decoRotation != 0 ? 6 : 5;
        if (look.decoShape == Shape::Spikes) s->spikes = 3;
        deco->setLocalRotation(look.decoRotation);
    }
    return t;
}

ObjRef skinPicture(GameContent& c, const std::string& name, ObjRef parent, const SkinLook& look,
                   Vec2 pos, float size) {
    ObjRef pic = c.ui.rect(parent, {.name = name, .pos = pos, .size = {size, size}});
    c.ui.gradient(pic, uiShapeName(look.shape, look.sides), look.top, look.bottom);
    if (look.decorated) {
        ObjRef deco = c.ui.rect(pic, {.name = "decoration",
                                      .pos = {look.decoPos.x * size, look.decoPos.y * size},
                                      .size = {look.decoSize.x * size, look.decoSize.y * size}});
        engine::Image* img = c.ui.image(deco, uiShapeName(look.decoShape, 0), look.decoColor);
        if (look.decoShape == Shape::Ring) img->thickness = size * 0.07f;
        deco->setLocalRotation(look.decoRotation);
    }
    return pic;
}

}  // namespace tumbrix::content
