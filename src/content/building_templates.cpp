/*
 * Turns each row of the building table into a template and hands it to the BuildingManager.
 * buildBuildingTemplates() finds the row's kind in kKinds, and building() assembles the object: a
 * root that carries the collapse component, a body that takes the hits, and hidden debris. The
 * kind's drawing function works through a Drawer, which hangs the sprites from the body and
 * colours them from the row, apart from a few fixed palette colours. Heights are measured from
 * kBase, and where shapes of different orders overlap, DrawOrder decides which one shows.
 */
#include "content/building_templates.h"

#include <cmath>
#include <functional>
#include <string>

#include "combat/target_ai.h"
#include "content/building_collapse.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/palette.h"
#include "levels/building_manager.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// The ground's top is a little below the building's origin.
constexpr float kBase = -0.15f;

using Colours = BuildingColours;

// Drawing on the target's body.
struct Drawer {
    // The content and the colours are borrowed, so a Drawer must not outlive the call that made
    // it.
    GameContent& c;
    ObjRef body;
    const Colours& k;

    // Positions name the centre of a shape, so a wall of height h standing on the ground is placed
    // at kBase + h / 2.
    engine::SpriteRenderer* wall(Vec2 at, Vec2 size, Shape shape = Shape::Rect) {
        ObjRef o = c.world.object("wall", body, {at.x, at.y, 0});
        return c.world.gradientSprite(o, shape, size, k.wallBottom, k.wallTop,
                                      DrawOrder::buildingWall);
    }
    // Returns the renderer so that the caller can set what only some shapes need, such as the
    // number of spikes or the corner radius. The rotation is in degrees.
    engine::SpriteRenderer* part(const char* name, Vec2 at, Vec2 size, Shape shape, Color color,
                                 int order = DrawOrder::buildingTrim, float rotation = 0) {
        ObjRef o = c.world.piece(name, body, {at.x, at.y, 0}, shape, size, color, order);
        o->setLocalRotation(rotation);
        return o->getComponent<engine::SpriteRenderer>();
    }
    // Lays a grid from the centre of its lower left window, columns to the right and rows upwards.
    // The skyscraper's 3 columns from -0.65 in steps of 0.65 stand at -0.65, 0 and 0.65.
    void windows(Vec2 from, int cols, int rows, Vec2 step, Vec2 size) {
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < cols; ++i)
                part("window", {from.x + step.x * float(i), from.y + step.y * float(r)}, size,
                     Shape::RoundedRect, k.window, DrawOrder::buildingDetail)
                    ->cornerRadius = 0.05f;
    }
    // The position is the foot of the pole, whose centre is therefore half its length higher.
    void flag(Vec2 at) {
        part("pole", {at.x, at.y + 0.5f}, {0.07f, 1.0f}, Shape::Rect, Palette::greyTop);
        // The size is given before the turn: after -90 degrees the 0.55 side runs sideways, from
        // 0.025 to 0.575 right of the foot, so the cloth starts at the pole.
        part("flag", {at.x + 0.3f, at.y + 0.8f}, {0.45f, 0.55f}, Shape::Triangle, Palette::redTop,
             DrawOrder::buildingDetail, -90);
    }
};

// The main wall ends at 2.6 above the base and the towers at 3.6. The battlement and the tower
// roofs are centred half their height above those edges, so changing a wall's height means moving
// what stands on it.
void castle(Drawer& d) {
    d.wall({0, kBase + 1.3f}, {2.6f, 2.6f});
    d.wall({-1.55f, kBase + 1.8f}, {0.9f, 3.6f});
    d.wall({1.55f, kBase + 1.8f}, {0.9f, 3.6f});
    d.part("battlement", {0, kBase + 2.78f}, {2.6f, 0.35f}, Shape::Spikes, d.k.trim)->spikes = 5;
    for (float x : {-1.55f, 1.55f}) {
        d.part("roof", {x, kBase + 4.1f}, {1.2f, 1.0f}, Shape::Triangle, d.k.roof);
        d.part("slit", {x, kBase + 2.6f}, {0.18f, 0.5f}, Shape::Capsule, d.k.trim,
               DrawOrder::buildingDetail);
    }
    d.part("gate", {0, kBase + 0.6f}, {0.9f, 1.2f}, Shape::Capsule, d.k.trim,
           DrawOrder::buildingDetail);
    d.windows({-0.6f, kBase + 1.9f}, 2, 1, {1.2f, 0}, {0.35f, 0.45f});
    d.flag({0, kBase + 2.95f});
}

void skyscraper(Drawer& d) {
    d.wall({0, kBase + 2.8f}, {2.2f, 5.6f});
    d.part("crown", {0, kBase + 5.75f}, {1.6f, 0.3f}, Shape::Rect, d.k.trim);
    d.part("antenna", {0, kBase + 6.4f}, {0.08f, 1.0f}, Shape::Rect, Palette::greyTop);
    d.part("beacon", {0, kBase + 6.95f}, {0.22f, 0.22f}, Shape::Circle, Palette::redTop,
           DrawOrder::buildingDetail);
    // The top row is at 0.9 + 6 * 0.65 = 4.8 above the base, which leaves it inside the 5.6 high
    // wall. The lowest windows begin at 0.7, just where the door ends.
    d.windows({-0.65f, kBase + 0.9f}, 3, 7, {0.65f, 0.65f}, {0.36f, 0.4f});
    d.part("door", {0, kBase + 0.35f}, {0.6f, 0.7f}, Shape::Rect, d.k.trim,
           DrawOrder::buildingDetail);
}

// Stacks three storeys, each narrower than the one below, with y as the foot of the current
// storey.
void pagoda(Drawer& d) {
    const float widths[] = {2.6f, 2.0f, 1.4f};
    float y = kBase;
    for (float w : widths) {
        d.wall({0, y + 0.6f}, {w, 1.2f});
        d.part("roof", {0, y + 1.35f}, {w + 1.0f, 0.55f}, Shape::Triangle, d.k.roof);
        d.windows({-w * 0.25f, y + 0.6f}, 2, 1, {w * 0.5f, 0}, {0.3f, 0.45f});
        // A storey is 1.2 high but the next starts 1.55 up, inside the roof between them, which
        // reaches from 1.075 to 1.625. The overlap keeps a gap from showing.
        y += 1.55f;
    }
    d.part("spire", {0, y + 0.4f}, {0.12f, 0.9f}, Shape::Rect, d.k.trim);
    d.part("pearl", {0, y + 0.9f}, {0.3f, 0.3f}, Shape::Circle, Palette::goldTop,
           DrawOrder::buildingDetail);
}

void house(Drawer& d) {
    // Drawn at the back order, so the roof covers the chimney's lower part and only its top sticks
    // out.
    d.part("chimney", {0.8f, kBase + 3.0f}, {0.4f, 1.0f}, Shape::Rect, d.k.trim,
           DrawOrder::buildingBack);
    d.wall({0, kBase + 1.1f}, {3.0f, 2.2f});
    d.part("roof", {0, kBase + 3.0f}, {3.7f, 1.7f}, Shape::Triangle, d.k.roof);
    d.part("door", {0, kBase + 0.55f}, {0.6f, 1.1f}, Shape::RoundedRect, d.k.trim,
           DrawOrder::buildingDetail);
    d.windows({-0.95f, kBase + 1.3f}, 2, 1, {1.9f, 0}, {0.6f, 0.6f});
    d.part("attic", {0, kBase + 2.7f}, {0.45f, 0.45f}, Shape::Circle, d.k.window,
           DrawOrder::buildingDetail);
}

// Four bands of 1.2 each make the tower, plain walls alternating with stripes in the roof colour.
// They end at 4.8 above the base, where the gallery begins.
void lighthouse(Drawer& d) {
    const float widths[] = {1.8f, 1.55f, 1.3f, 1.05f};
    for (int i = 0; i < 4; ++i) {
        float y = kBase + 0.6f + 1.2f * float(i);
        if (i % 2 == 0)
            d.wall({0, y}, {widths[i], 1.2f});
        else
            d.part("stripe", {0, y}, {widths[i], 1.2f}, Shape::Rect, d.k.roof,
                   DrawOrder::buildingWall);
    }
    d.part("gallery", {0, kBase + 4.9f}, {1.5f, 0.2f}, Shape::Rect, d.k.trim);
    d.part("lamp", {0, kBase + 5.35f}, {0.8f, 0.7f}, Shape::RoundedRect, d.k.window);
    d.part("glow", {0, kBase + 5.35f}, {1.6f, 1.6f}, Shape::Star, d.k.window.withAlpha(0.35f),
           DrawOrder::buildingBack);
    d.part("cap", {0, kBase + 6.0f}, {1.1f, 0.6f}, Shape::Triangle, d.k.roof);
    d.part("door", {0, kBase + 0.45f}, {0.45f, 0.8f}, Shape::Capsule, d.k.trim,
           DrawOrder::buildingDetail);
}

void windmill(Drawer& d) {
    // The tower object stands at ground level, unlike the centred walls, so its custom points give
    // heights from the ground: 2.6 wide at the foot and 1.6 wide at 3.6.
    ObjRef o = d.c.world.object("tower", d.body, {0, kBase, 0});
    auto* tower = d.c.world.gradientSprite(o, Shape::Custom, {1, 1}, d.k.wallBottom, d.k.wallTop,
                                           DrawOrder::buildingWall);
    tower->customPoints = {{-1.3f, 0}, {1.3f, 0}, {0.8f, 3.6f}, {-0.8f, 3.6f}};
    d.part("roof", {0, kBase + 4.0f}, {1.9f, 0.9f}, Shape::Triangle, d.k.roof);
    for (int i = 0; i < 4; ++i) {
        // The blades point to 20, 110, 200 and 290 degrees. Each centre lies 1.2 from the hub
        // along its own angle, for the first one about (1.13, 0.41) from the hub, and the blade is
        // turned by that same angle, so it reaches from 0.05 to 2.35 outwards.
        float a = 20.0f + 90.0f * float(i);
        float rad = a * engine::kPi / 180.0f;
        d.part("blade", {1.2f * std::cos(rad), kBase + 3.3f + 1.2f * std::sin(rad)}, {2.3f, 0.45f},
               Shape::RoundedRect, d.k.window, DrawOrder::buildingDetail, a);
    }
    // One order above the blades, to cover their inner ends.
    d.part("hub", {0, kBase + 3.3f}, {0.4f, 0.4f}, Shape::Circle, d.k.trim,
           DrawOrder::buildingDetail + 1);
    d.part("door", {0, kBase + 0.5f}, {0.6f, 1.0f}, Shape::Capsule, d.k.trim,
           DrawOrder::buildingDetail);
    d.windows({0, kBase + 2.0f}, 1, 1, {0, 0}, {0.45f, 0.45f});
}

void palace(Drawer& d) {
    // The dome is a full circle from 1.3 to 3.5 above the base. The main wall, 2.0 high and drawn
    // in front, hides its lower part.
    d.part("dome", {0, kBase + 2.4f}, {2.2f, 2.2f}, Shape::Circle, d.k.roof,
           DrawOrder::buildingBack);
    d.part("finial", {0, kBase + 3.75f}, {0.3f, 0.5f}, Shape::Diamond, Palette::goldTop);
    d.wall({0, kBase + 1.0f}, {3.0f, 2.0f});
    for (float x : {-1.8f, 1.8f}) {
        d.wall({x, kBase + 1.7f}, {0.45f, 3.4f});
        d.part("minaretTop", {x, kBase + 3.65f}, {0.55f, 0.7f}, Shape::Capsule, d.k.roof);
    }
    d.part("arch", {0, kBase + 0.7f}, {0.8f, 1.3f}, Shape::Capsule, d.k.trim,
           DrawOrder::buildingDetail);
    d.windows({-0.9f, kBase + 1.2f}, 2, 1, {1.8f, 0}, {0.4f, 0.6f});
}

// What differs between kinds besides colours: the drawing and one box for hits.
struct Kind {
    const char* name;
    void (*draw)(Drawer&);
    // The box the ball hits: offset of its centre from the origin, and its size.
    Vec2 boxAt;
    // The box is simpler than the drawing. The castle's 4.0 by 3.8 spans both towers but leaves
    // out the tips of their roofs, which reach 4.6.
    Vec2 boxSize;
};

// Indexed by the numeric value of BuildingKind, so the rows must keep the order of the enum.
const Kind kKinds[] = {
    {"castle", castle, {0, kBase + 1.9f}, {4.0f, 3.8f}},
    {"skyscraper", skyscraper, {0, kBase + 2.9f}, {2.2f, 5.8f}},
    {"pagoda", pagoda, {0, kBase + 2.4f}, {2.6f, 4.8f}},
    {"house", house, {0, kBase + 1.6f}, {3.2f, 3.2f}},
    {"lighthouse", lighthouse, {0, kBase + 3.0f}, {1.8f, 6.0f}},
    {"windmill", windmill, {0, kBase + 2.2f}, {2.6f, 4.4f}},
    {"palace", palace, {0, kBase + 1.9f}, {4.0f, 3.8f}},
};

// Counts up to Palace, which therefore has to remain the last enumerator. Only the number of rows
// is checked, not their order.
static_assert(std::size(kKinds) == size_t(BuildingKind::Palace) + 1, "one drawing per kind");

// Chunks of wall and roof that fly when the building falls; the debris zone takes them.
void debris(GameContent& c, ObjRef root, const Kind& kind, const Colours& k) {
    const int kPieces = 12;
    for (int i = 0; i < kPieces; ++i) {
        // Spreads the pieces over 4 columns and 3 rows across the middle 80% of the hit box. For
        // the castle, piece 5 is in column 1 and row 1: fx is -1/6, so x is -1/6 * 4.0 * 0.8 =
        // -0.53, and fy is 0, the height of the box's centre.
        float fx = float(i % 4) / 3.0f - 0.5f;
        float fy = float(i / 4) / 2.0f - 0.5f;
        Vec2 at{kind.boxAt.x + fx * kind.boxSize.x * 0.8f,
                kind.boxAt.y + fy * kind.boxSize.y * 0.8f};
        float s = 0.35f + 0.1f * float(i % 3);
        ObjRef piece = c.world.object("debris", root, {at.x, at.y, 0});
        piece->setTag("breakable");
        Shape shape = i % 3 == 0 ? Shape::Triangle : Shape::Rect;
        // Pieces 1, 5 and 9 take the roof colour, the other odd ones the upper wall colour and the
        // even ones the lower.
        Color colour = i % 4 == 1 ? k.roof : i % 2 ? k.wallTop : k.wallBottom;
        c.world.sprite(piece, shape, {s, s * 0.8f}, colour, DrawOrder::buildingWall);
        // A fixed scatter of angles from 0 to 89 degrees, the same for each building: piece 5 gets
        // 185 % 90 = 5.
        piece->setLocalRotation(float(i * 37 % 90));
        auto* body = piece->addComponent<engine::Rigidbody2D>();
        body->bodyType = engine::BodyType::Kinematic;
        body->mass = 0.5f;
        auto* box = piece->addComponent<engine::BoxCollider2D>();
        box->size = {s, s * 0.8f};
        box->isTrigger = true;
        // Pieces start inactive, so the standing building does not show them.
        piece->setActive(false);
    }
}

ObjRef building(GameContent& c, const Kind& kind, const Colours& k, const std::string& name,
                int health) {
    ObjRef root = c.scene.createTemplate(name);
    root->setTag("building");
    root->addComponent<BuildingCollapse>();
    // The body sits at the root's origin. That makes boxAt mean the same place for the collider on
    // the body and for the debris, which hangs from the root.
    ObjRef body = c.world.object("body", root, {0, 0, 0});
    body->setTag("target");
    body->addComponent<TargetAI>()->health = health;
    auto* rb = body->addComponent<engine::Rigidbody2D>();
    rb->bodyType = engine::BodyType::Kinematic;
    rb->mass = 20;
    auto* box = body->addComponent<engine::BoxCollider2D>();
    box->offset = kind.boxAt;
    box->size = kind.boxSize;
    box->bounciness = 0.4f;
    Drawer d{c, body, k};
    kind.draw(d);
    debris(c, root, kind, k);
    return root;
}

}  // namespace

// Appends to the manager's list without clearing it, so a second call would add each building
// again. The table must be loaded before, and its one health value goes to each building.
void buildBuildingTemplates(GameContent& c) {
    BuildingManager& bm = c.get<BuildingManager>();
    const BuildingTable& table = c.data.buildings;
    for (const BuildingRow& row : table.buildings) {
        Building b;
        b.appearIndex = row.appearLevel;
        b.prefab = building(c, kKinds[size_t(row.kind)], row.colours, row.name, table.health);
        bm.buildings.push_back(b);
    }
}

}  // namespace tumbrix::content
