#include "content/booster_icons.h"

#include "content/palette.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

void spear(UiBuilder& ui, ObjRef on, Vec2 at, float d, Color tip) {
    ui.shape("shaft", on, {at.x, at.y - d * 0.1f}, {d * 0.09f, d * 0.55f}, "rounded",
             Color::hex(0xc98b4a), d * 0.03f);
    ui.shape("tip", on, {at.x, at.y + d * 0.25f}, {d * 0.22f, d * 0.32f}, "diamond", tip);
}

void knife(UiBuilder& ui, ObjRef on, Vec2 at, float d) {
    ui.shape("blade", on, {at.x, at.y + d * 0.08f}, {d * 0.16f, d * 0.42f}, "capsule",
             Color::hex(0xe6ecff));
    ui.shape("guard", on, {at.x, at.y - d * 0.14f}, {d * 0.26f, d * 0.06f}, "rounded",
             Palette::goldTop, d * 0.02f);
    ui.shape("grip", on, {at.x, at.y - d * 0.24f}, {d * 0.08f, d * 0.14f}, "rect",
             Color::hex(0x6b3f1d));
}

void drone(UiBuilder& ui, ObjRef on, float d, Color body, Color wing) {
    ui.shape("wingL", on, {-d * 0.24f, d * 0.05f}, {d * 0.3f, d * 0.16f}, "ellipse", wing);
    ui.shape("wingR", on, {d * 0.24f, d * 0.05f}, {d * 0.3f, d * 0.16f}, "ellipse", wing);
    ui.shape("body", on, {0, 0}, {d * 0.36f, d * 0.36f}, "circle", body);
    ui.shape("eye", on, {0, d * 0.02f}, {d * 0.14f, d * 0.14f}, "circle", Color::white());
    ui.shape("gun", on, {0, -d * 0.22f}, {d * 0.07f, d * 0.14f}, "rect", Palette::greyBottom);
}

}  // namespace

ObjRef boosterIcon(UiBuilder& ui, const std::string& name, ObjRef parent, Vec2 pos, float diameter,
                   BoosterIcon kind) {
    float d = diameter;
    ObjRef icon = ui.rect(name, parent, pos, {d, d});
    ui.image(icon, "circle", Palette::outline.withAlpha(0.6f));
    ObjRef face = ui.rect("face", icon, {0, d * 0.02f}, {d * 0.92f, d * 0.92f});
    ui.gradient(face, "circle", Palette::navyLight, Palette::well);
    ObjRef rim = ui.stretched("rim", icon);
    ui.image(rim, "circle", Palette::cardEdge)->thickness = d * 0.05f;
    switch (kind) {
        case BoosterIcon::Spear:
            spear(ui, icon, {0, 0}, d, Palette::cyan);
            break;
        case BoosterIcon::TwinSpear:
            spear(ui, icon, {-d * 0.14f, -d * 0.02f}, d, Palette::cyan);
            spear(ui, icon, {d * 0.14f, d * 0.02f}, d, Palette::lime);
            break;
        case BoosterIcon::TwinKnife:
            knife(ui, icon, {-d * 0.13f, 0}, d);
            knife(ui, icon, {d * 0.13f, 0}, d);
            break;
        case BoosterIcon::Musta:
            // A heavy hammer.
            ui.shape("handle", icon, {0, -d * 0.1f}, {d * 0.09f, d * 0.5f}, "rounded",
                     Color::hex(0xc98b4a), d * 0.03f);
            ui.shape("head", icon, {0, d * 0.17f}, {d * 0.48f, d * 0.22f}, "rounded",
                     Palette::orangeBottom, d * 0.05f);
            ui.shape("band", icon, {0, d * 0.17f}, {d * 0.08f, d * 0.22f}, "rect",
                     Palette::goldTop);
            break;
        case BoosterIcon::Protector:
            drone(ui, icon, d, Palette::blueTop, Color::white());
            break;
        case BoosterIcon::Protector2:
            drone(ui, icon, d, Palette::purpleTop, Palette::goldTop);
            break;
        case BoosterIcon::Shield:
            ui.shape("shield", icon, {0, 0}, {d * 0.5f, d * 0.58f}, "hexagon", Palette::blueTop);
            ui.shape("emblem", icon, {0, 0}, {d * 0.26f, d * 0.26f}, "star", Palette::goldTop);
            break;
    }
    return icon;
}

}  // namespace tumbrix::content
