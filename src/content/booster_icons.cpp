/*
 * Draws a booster's round badge and the symbol on it out of plain UI shapes. boosterIcon lays down
 * the disc, the gradient face and the rim, then switches on the kind and adds the symbol parts to
 * the same icon object. The helper functions draw the symbols used in more than one place, taking
 * an offset or colours to tell the variants apart. Lengths and offsets are fractions of the badge
 * size d, so a symbol keeps its proportions at any size.
 */
#include "content/booster_icons.h"

#include "content/palette.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// Both parts are placed relative to `at`, so a pair is drawn by calling this twice with different
// offsets. The shaft spans -0.375d to 0.175d and the tip 0.09d to 0.41d, and that overlap keeps a
// gap from showing between them.
void spear(UiBuilder& ui, ObjRef on, Vec2 at, float d, Color tip) {
    ui.shape(on, {.name = "shaft",
                  .pos = {at.x, at.y - d * 0.1f},
                  .size = {d * 0.09f, d * 0.55f},
                  .shape = Shape::RoundedRect,
                  .color = Color::hex(0xc98b4a),
                  .radius = d * 0.03f});
    ui.shape(on, {.name = "tip",
                  .pos = {at.x, at.y + d * 0.25f},
                  .size = {d * 0.22f, d * 0.32f},
                  .shape = Shape::Diamond,
                  .color = tip});
}

// The pieces are stacked to touch: the grip ends at -0.17d, where the guard begins, and the blade
// starts at -0.13d, inside the guard's upper edge at -0.11d. Moving one piece means moving its
// neighbours too.
void knife(UiBuilder& ui, ObjRef on, Vec2 at, float d) {
    ui.shape(on, {.name = "blade",
                  .pos = {at.x, at.y + d * 0.08f},
                  .size = {d * 0.16f, d * 0.42f},
                  .shape = Shape::Capsule,
                  .color = Color::hex(0xe6ecff)});
    ui.shape(on, {.name = "guard",
                  .pos = {at.x, at.y - d * 0.14f},
                  .size = {d * 0.26f, d * 0.06f},
                  .shape = Shape::RoundedRect,
                  .color = Palette::goldTop,
                  .radius = d * 0.02f});
    ui.shape(on, {.name = "grip",
                  .pos = {at.x, at.y - d * 0.24f},
                  .size = {d * 0.08f, d * 0.14f},
                  .color = Color::hex(0x6b3f1d)});
}

// Takes no offset, so it is drawn about the centre of `on`. The inner wing ends lie 0.09d from the
// middle, well within the body's 0.18d radius, which joins the wings to it.
void drone(UiBuilder& ui, ObjRef on, float d, Color body, Color wing) {
    ui.shape(on, {.name = "wingL",
                  .pos = {-d * 0.24f, d * 0.05f},
                  .size = {d * 0.3f, d * 0.16f},
                  .shape = Shape::Ellipse,
                  .color = wing});
    ui.shape(on, {.name = "wingR",
                  .pos = {d * 0.24f, d * 0.05f},
                  .size = {d * 0.3f, d * 0.16f},
                  .shape = Shape::Ellipse,
                  .color = wing});
    ui.shape(
        on,
        {.name = "body", .size = {d * 0.36f, d * 0.36f}, .shape = Shape::Circle, .color = body});
    // No colour is given, so the eye keeps the default of the shape definition.
    ui.shape(on, {.name = "eye",
                  .pos = {0, d * 0.02f},
                  .size = {d * 0.14f, d * 0.14f},
                  .shape = Shape::Circle});
    ui.shape(on, {.name = "gun",
                  .pos = {0, -d * 0.22f},
                  .size = {d * 0.07f, d * 0.14f},
                  .color = Palette::greyBottom});
}

}  // namespace

// Returns the badge root, which carries the name and position from `def`. The size in `def`
// defaults to 0, which shrinks every part to nothing, so the caller has to set it.
ObjRef boosterIcon(UiBuilder& ui, ObjRef parent, const BoosterIconDef& def) {
    const float d = def.size;
    const BoosterIcon kind = def.kind;
    ObjRef icon = ui.rect(parent, {.name = def.name, .pos = def.pos, .size = {d, d}});
    ui.image(icon, Shape::Circle, Palette::outline.withAlpha(0.6f));
    // Slightly smaller than the disc and shifted by 0.02d, the face leaves a dark margin of 0.02d
    // on one side and 0.06d on the opposite one.
    ObjRef face =
        ui.rect(icon, {.name = "face", .pos = {0, d * 0.02f}, .size = {d * 0.92f, d * 0.92f}});
    ui.gradient(face, Shape::Circle, Palette::navyLight, Palette::well);
    ObjRef rim = ui.stretched("rim", icon);
    ui.image(rim, Shape::Circle, Palette::cardEdge)->thickness = d * 0.05f;
    // There is no default case: a kind added to the enum without a case here gets a badge with no
    // symbol.
    switch (kind) {
        case BoosterIcon::Spear:
            spear(ui, icon, {0, 0}, d, Palette::cyan);
            break;
        case BoosterIcon::TwinSpear:
            // Tips are 0.22d wide, so centres at ±0.14d leave 0.06d between them; the small
            // vertical offsets stagger the two.
            spear(ui, icon, {-d * 0.14f, -d * 0.02f}, d, Palette::cyan);
            spear(ui, icon, {d * 0.14f, d * 0.02f}, d, Palette::lime);
            break;
        case BoosterIcon::TwinKnife:
            // At ±0.13d the 0.26d wide guards just meet in the middle.
            knife(ui, icon, {-d * 0.13f, 0}, d);
            knife(ui, icon, {d * 0.13f, 0}, d);
            break;
        case BoosterIcon::Musta:
            // A heavy hammer.
            ui.shape(icon, {.name = "handle",
                            .pos = {0, -d * 0.1f},
                            .size = {d * 0.09f, d * 0.5f},
                            .shape = Shape::RoundedRect,
                            .color = Color::hex(0xc98b4a),
                            .radius = d * 0.03f});
            // The head starts at 0.06d and the handle reaches 0.15d, so the handle runs into the
            // head.
            ui.shape(icon, {.name = "head",
                            .pos = {0, d * 0.17f},
                            .size = {d * 0.48f, d * 0.22f},
                            .shape = Shape::RoundedRect,
                            .color = Palette::orangeBottom,
                            .radius = d * 0.05f});
            ui.shape(icon, {.name = "band",
                            .pos = {0, d * 0.17f},
                            .size = {d * 0.08f, d * 0.22f},
                            .color = Palette::goldTop});
            break;
        case BoosterIcon::Protector:
            drone(ui, icon, d, Palette::blueTop, Color::white());
            break;
        case BoosterIcon::Protector2:
            drone(ui, icon, d, Palette::purpleTop, Palette::goldTop);
            break;
        case BoosterIcon::Shield:
            ui.shape(icon, {.name = "shield",
                            .size = {d * 0.5f, d * 0.58f},
                            .shape = Shape::Polygon,
                            .sides = 6,
                            .color = Palette::blueTop});
            ui.shape(icon, {.name = "emblem",
                            .size = {d * 0.26f, d * 0.26f},
                            .shape = Shape::Star,
                            .color = Palette::goldTop});
            break;
    }
    return icon;
}

}  // namespace tumbrix::content
