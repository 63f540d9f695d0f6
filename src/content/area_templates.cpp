// The area templates. Each is one view tall, authored as it will be placed: the root turned
// 90 degrees (its local +x points up the screen), children given by their offset from the
// area's centre in world axes and kept upright.

#include "content/area_templates.h"

#include <string>

#include "combat/enemy_ai.h"
#include "combat/particle_destroyer.h"
#include "content/area_dressing.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/palette.h"
#include "content/play_layout.h"
#include "levels/level_generator.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "playfield/rotate_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

namespace {

const Color kShade = Color(0.03f, 0.02f, 0.12f, 0.22f);
const Color kGlow = Color(1, 1, 1, 0.16f);
const Color kSpike = Color::hex(0xe9ecff);

// A child upright in the world at `offset` from the centre of a frame turned by 90 degrees
// (an area root, or a layout that goes into one).
ObjRef areaChild(GameContent& c, const std::string& name, ObjRef area, Vec2 offset,
                 float worldRotation = 0) {
    ObjRef o = c.world.object(name, area, {offset.y, -offset.x, 0});
    o->setLocalRotation(worldRotation - 90);
    return o;
}

ObjRef areaPiece(GameContent& c, const std::string& name, ObjRef area, Vec2 offset, Shape shape,
                 Vec2 size, Color color, int order, float worldRotation = 0) {
    ObjRef o = areaChild(c, name, area, offset, worldRotation);
    auto* s = c.world.sprite(o, shape, size, color, order);
    s->outlineWidth = 0;
    return o;
}

// A thin trigger box in one of the camera lanes.
void laneTrigger(GameContent& c, const std::string& name, ObjRef area, Vec2 offset) {
    ObjRef o = areaChild(c, name, area, offset);
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = L::kLaneBox;
    box->isTrigger = true;
}

// Root, gradient ground, enemy list, the lane colliders and the "top" child. A barrier top
// is solid and drawn; a free area's top only marks where the next area goes.
ObjRef areaRoot(GameContent& c, const std::string& name, const std::string& tag, bool barrier,
                bool gate) {
    ObjRef area = c.scene.createTemplate(name);
    if (!tag.empty()) area->setTag(tag);
    area->setRotation(90);
    // The root is turned, so its sprite's x runs up the screen.
    auto* ground = c.world.gradientSprite(area, Shape::Rect, {L::kAreaHeight, L::kAreaDrawWidth},
                                          Palette::navy, Palette::navyLight, DrawOrder::ground);
    ground->outlineWidth = 0;
    area->addComponent<AreaManager>();

    ObjRef top = areaChild(c, "top", area, {0, L::kHalfHeight});
    if (barrier) {
        // An energy bar across the view; the ball bounces off it until the area is cleared.
        auto* bar = c.world.sprite(top, Shape::RoundedRect, {L::kAreaDrawWidth, 0.34f},
                                   Palette::cyan.withAlpha(0.85f), DrawOrder::hazard);
        bar->cornerRadius = 0.17f;
        bar->outlineColor = Color::white().withAlpha(0.9f);
        bar->outlineWidth = 0.05f;
        auto* box = top->addComponent<engine::BoxCollider2D>();
        box->size = {L::kAreaDrawWidth, 0.4f};
        for (int i = -4; i <= 4; ++i) {
            ObjRef lamp = c.world.piece("lamp", top, {i * 1.2f, 0, 0}, Shape::Diamond,
                                        {0.22f, 0.22f}, Color::white(), DrawOrder::hazard + 1);
            lamp->getComponent<engine::SpriteRenderer>()->outlineWidth = 0;
        }
    }
    if (gate) laneTrigger(c, "gate", area, {L::kGateLaneX, L::kHalfHeight});
    laneTrigger(c, "checkpoint", area, {L::kCheckpointLaneX, -L::kHalfHeight});

    // Rails along the sides of the view, where the walls stand.
    for (float side : {-1.0f, 1.0f}) {
        areaPiece(c, side < 0 ? "railL" : "railR", area, {side * (L::kHalfWidth - 0.1f), 0},
                  Shape::Rect, {0.2f, L::kAreaHeight}, kShade, DrawOrder::decor);
    }
    return area;
}

void markers(GameContent& c, ObjRef area) {
    for (const L::Marker& m : L::kMarkers) {
        std::string name = std::to_string(m.number);
        name.insert(name.begin(), 'e');
        areaChild(c, name, area, m.offset);
    }
}

// Faint shapes that give the ground some depth without hiding the enemies.
void decor(GameContent& c, ObjRef area, int variant) {
    switch (variant % 3) {
        case 0:
            areaPiece(c, "decorRing", area, {-2.6f, -3.5f}, Shape::Ring, {5.5f, 5.5f}, kGlow,
                      DrawOrder::decor)
                ->getComponent<engine::SpriteRenderer>()
                ->thickness = 0.35f;
            areaPiece(c, "decorDot", area, {3.4f, 7.2f}, Shape::Circle, {1.6f, 1.6f}, kGlow,
                      DrawOrder::decor);
            break;
        case 1:
            for (int i = 0; i < 3; ++i)
                areaPiece(c, "decorBand", area, {0, -6.5f + i * 5.5f}, Shape::Rect,
                          {L::kAreaDrawWidth, 0.5f}, kGlow.withAlpha(0.08f), DrawOrder::decor, -8);
            break;
        default: {
            ObjRef gear = areaPiece(c, "decorGear", area, {3.2f, -5.0f}, Shape::Star, {3.4f, 3.4f},
                                    kGlow.withAlpha(0.1f), DrawOrder::decor);
            auto* s = gear->getComponent<engine::SpriteRenderer>();
            s->points = 10;
            s->innerRatio = 0.82f;
            gear->addComponent<RotateManager>()->rotationsPerMinute = 4;
            break;
        }
    }
}

// ---- hazards and breakables of the layouts ----

// A strip of spikes whose tips point `inward` (+1 right, -1 left, from a wall). The name
// holds "triangle", which is what hurts the ball.
void wallSpikes(GameContent& c, ObjRef layout, const std::string& name, float side, float y,
                float length) {
    float x = side * (L::kHalfWidth - 0.28f);
    ObjRef o = areaChild(c, name, layout, {x, y}, side < 0 ? -90.0f : 90.0f);
    auto* s = c.world.sprite(o, Shape::Spikes, {length, 0.55f}, kSpike, DrawOrder::hazard);
    s->spikes = int(length / 0.45f);
    s->material.setColor("_Color", Color::hex(0x9aa3d6));
    s->material.setColor("_Color2", Color::white());
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = {length, 0.42f};
    // A hazard throws the ball clear, so one touch costs one life, not a run of them.
    box->bounciness = 1;
}

// A spinning star of blades.
void spinner(GameContent& c, ObjRef layout, Vec2 at) {
    ObjRef o = areaChild(c, "triangleSpinner", layout, at);
    auto* s = c.world.sprite(o, Shape::Star, {1.5f, 1.5f}, kSpike, DrawOrder::hazard);
    s->points = 6;
    s->innerRatio = 0.45f;
    s->material.setColor("_Color", Color::hex(0xff6b81));
    s->material.setColor("_Color2", Color::hex(0xffe36b));
    auto* circle = o->addComponent<engine::CircleCollider2D>();
    circle->radius = 0.55f;
    circle->bounciness = 1;
    o->addComponent<RotateManager>()->rotationsPerMinute = 45;
    c.world.piece("hub", o, {0, 0, 0}, Shape::Circle, {0.45f, 0.45f}, Palette::outline,
                  DrawOrder::hazard + 1);
}

// A crate the ball knocks loose for points.
void crate(GameContent& c, ObjRef layout, Vec2 at, float size) {
    ObjRef o = areaChild(c, "crate", layout, at);
    o->setTag("breakable");
    auto* s = c.world.gradientSprite(o, Shape::RoundedRect, {size, size}, Color::hex(0xb5651d),
                                     Color::hex(0xf0a24a), DrawOrder::hazard);
    s->cornerRadius = 0.1f;
    for (float r : {45.0f, -45.0f}) {
        ObjRef plank = c.world.piece("plank", o, {0, 0, 0}, Shape::Rect, {size * 1.2f, 0.12f},
                                     Color::hex(0x7a3e0e, 0.8f), DrawOrder::hazard + 1);
        plank->setLocalRotation(r);
        plank->getComponent<engine::SpriteRenderer>()->outlineWidth = 0;
    }
    auto* body = o->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Kinematic;
    body->mass = 2;
    o->addComponent<engine::BoxCollider2D>()->size = {size, size};
}

// A pane of glass, also breakable.
void pane(GameContent& c, ObjRef layout, Vec2 at, float length, float rotation) {
    ObjRef o = areaChild(c, "pane", layout, at, rotation);
    o->setTag("breakable");
    auto* s =
        c.world.gradientSprite(o, Shape::RoundedRect, {length, 0.32f}, Color::hex(0x7fe3ff, 0.75f),
                               Color::hex(0xe9fffd, 0.9f), DrawOrder::hazard);
    s->cornerRadius = 0.12f;
    auto* body = o->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Kinematic;
    body->mass = 1;
    o->addComponent<engine::BoxCollider2D>()->size = {length, 0.32f};
}

// A gun on a wall plate, firing at a fixed angle once the camera reaches it. The gun is the
// breakable part: the ball knocks it off and the barrel on it falls silent.
void wallGun(GameContent& c, ObjRef layout, float side, float y, float aimDegrees, ObjRef bullet) {
    float x = side * (L::kHalfWidth - 0.35f);
    ObjRef plate = areaChild(c, "gunturret", layout, {x, y});
    auto* ps = c.world.sprite(plate, Shape::RoundedRect, {0.5f, 1.3f}, Palette::greyBottom,
                              DrawOrder::hazard);
    ps->cornerRadius = 0.12f;
    // The plate has no collider of its own: only the gun is there to be hit, and nothing
    // can strike the plate as if it were an enemy.

    ObjRef gun = c.world.object("gun", plate, {side * -0.45f, 0, 0});
    gun->setTag("breakablegun");
    c.world.gradientSprite(gun, Shape::Circle, {0.8f, 0.8f}, Palette::redBottom, Palette::redTop,
                           DrawOrder::hazard + 2);
    auto* trigger = gun->addComponent<engine::CircleCollider2D>();
    trigger->radius = 0.45f;
    trigger->isTrigger = true;
    ObjRef barrel = c.world.object("namlu", gun, {0, 0, 0});
    barrel->setLocalRotation(aimDegrees);
    c.world.piece("look", barrel, {0.45f, 0, 0}, Shape::RoundedRect, {0.8f, 0.3f}, Palette::greyTop,
                  DrawOrder::hazard + 1);
    ObjRef muzzle = c.world.object("firePoint", barrel, {1.0f, 0, 0});

    auto* ai = plate->addComponent<EnemyAI>();
    ai->namlu = barrel;
    ai->firePoint = muzzle;
    ai->namluCount = 1;
    ai->bullet = bullet;
    ai->moveSpeed = 0;
    ai->rotSpeed = 0;
    const WallGun& values = c.data.enemies.wallGun;
    ai->timeBtwShots = values.interval;
    ai->startTimeBtwShots = values.firstShot;
    ai->bulletSpeed = values.bulletSpeed;
}

ObjRef layoutRoot(GameContent& c, const std::string& name) {
    return c.scene.createTemplate(name);
}

void buildDressing(GameContent& c, ObjRef enemyArea, ObjRef bullet) {
    auto* dressing = enemyArea->addComponent<AreaDressing>();

    ObjRef spikes = layoutRoot(c, "layoutSpikes");
    wallSpikes(c, spikes, "triangleL", -1, -4.5f, 3.2f);
    wallSpikes(c, spikes, "triangleR", 1, -0.5f, 3.2f);

    ObjRef crates = layoutRoot(c, "layoutCrates");
    crate(c, crates, {-3.0f, -4.2f}, 1.0f);
    crate(c, crates, {-3.0f, -3.2f}, 0.9f);
    crate(c, crates, {3.1f, -5.0f}, 1.1f);
    pane(c, crates, {0.4f, -1.6f}, 2.2f, 12);

    ObjRef spin = layoutRoot(c, "layoutSpinner");
    spinner(c, spin, {2.6f, -4.4f});
    crate(c, spin, {-3.4f, -5.6f}, 0.9f);
    crate(c, spin, {-2.4f, -5.6f}, 0.9f);

    ObjRef guns = layoutRoot(c, "layoutGuns");
    wallGun(c, guns, -1, -2.5f, 8, bullet);
    wallGun(c, guns, 1, -6.0f, 172, bullet);
    pane(c, guns, {0, -4.3f}, 1.8f, 0);

    ObjRef mixed = layoutRoot(c, "layoutMixed");
    wallSpikes(c, mixed, "triangleR", 1, -5.0f, 2.6f);
    wallGun(c, mixed, -1, -1.5f, 0, bullet);
    crate(c, mixed, {-2.4f, -5.6f}, 1.0f);
    pane(c, mixed, {2.0f, -2.4f}, 1.6f, -20);

    // The first levels teach the fling: wall spikes and crates only, and bare areas as often
    // as dressed ones. Guns and blades come later.
    dressing->layouts = {spikes, {}, crates, {}};
    dressing->laterLayouts = {guns, spin, mixed};
    dressing->fromLevel = 5;
}

// ---- the five templates ----

ObjRef startArea(GameContent& c) {
    ObjRef area = areaRoot(c, "freearea", "freearea", false, false);
    // The launch floor the ball rests on before its first fling.
    float floorTop = L::kStartFloorTop;
    ObjRef floor =
        areaPiece(c, "floor", area, {0, floorTop - 1.3f}, Shape::Rect, {L::kAreaDrawWidth, 2.6f},
                  Color(0.02f, 0.02f, 0.1f, 0.45f), DrawOrder::decor + 2);
    floor->addComponent<engine::BoxCollider2D>()->size = {L::kAreaDrawWidth, 2.6f};
    auto* lip = c.world.sprite(areaChild(c, "floorLip", area, {0, floorTop - 0.09f}), Shape::Rect,
                               {L::kAreaDrawWidth, 0.18f}, Palette::cyan.withAlpha(0.9f),
                               DrawOrder::decor + 3);
    lip->outlineWidth = 0;
    auto* pad = c.world.gradientSprite(areaChild(c, "pad", area, {0, floorTop + 0.06f}),
                                       Shape::Capsule, {2.4f, 0.24f}, Palette::goldBottom,
                                       Palette::goldTop, DrawOrder::decor + 4);
    pad->outlineWidth = 0;
    // Chevrons pointing the way up.
    for (int i = 0; i < 3; ++i) {
        ObjRef chev =
            areaPiece(c, "chevron", area, {0, -1.0f + i * 2.3f}, Shape::Triangle, {1.6f, 0.9f},
                      Color(1, 1, 1, 0.10f + 0.06f * i), DrawOrder::decor + 1);
        (void)chev;
    }
    decor(c, area, 0);
    return area;
}

ObjRef enemyAreaTemplate(GameContent& c, ObjRef bullet) {
    ObjRef area = areaRoot(c, "enemyarea", "", true, true);
    markers(c, area);
    decor(c, area, 2);
    buildDressing(c, area, bullet);
    return area;
}

ObjRef bossAreaTemplate(GameContent& c) {
    ObjRef area = areaRoot(c, "bossarea", "bossarea", true, true);
    markers(c, area);
    // A crown of warning stripes over the arena.
    for (int i = 0; i < 7; ++i)
        areaPiece(c, "stripe", area, {-4.5f + i * 1.5f, 8.6f}, Shape::Rect, {0.6f, 1.4f},
                  Color(0, 0, 0, 0.22f), DrawOrder::decor + 1, -30);
    ObjRef ring = areaPiece(c, "arenaRing", area, {0, 3.0f}, Shape::Ring, {9.4f, 9.4f},
                            Color(1, 1, 1, 0.12f), DrawOrder::decor);
    ring->getComponent<engine::SpriteRenderer>()->thickness = 0.25f;
    ObjRef inner = areaPiece(c, "arenaRingInner", area, {0, 3.0f}, Shape::Ring, {6.4f, 6.4f},
                             Color(1, 1, 1, 0.08f), DrawOrder::decor);
    inner->getComponent<engine::SpriteRenderer>()->thickness = 0.15f;
    return area;
}

ObjRef textAreaTemplate(GameContent& c) {
    ObjRef area = areaRoot(c, "freeareaText", "freearea", false, false);
    ObjRef label = areaChild(c, "label", area, {0, 1.0f});
    c.world.text(label, "KNOCK IT DOWN!", 0.9f, Color::white());
    ObjRef sub = areaChild(c, "sublabel", area, {0, -0.3f});
    c.world.text(sub, "推倒它!", 0.7f, Palette::goldTop);
    decor(c, area, 1);
    return area;
}

ObjRef buildingAreaTemplate(GameContent& c) {
    ObjRef area = areaRoot(c, "buildingarea", "", true, true);
    areaChild(c, "buildingpt", area, L::kBuildingPoint);
    // The ground the building stands on: drawn only, so the ball flies up into the building
    // and its debris falls through.
    areaPiece(c, "ground", area, {0, L::kBuildingPoint.y - 0.4f}, Shape::Rect, {7.0f, 0.5f},
              Color(0, 0, 0, 0.3f), DrawOrder::decor + 2);
    // Debris of the knocked-down building is cleared under the area.
    ObjRef sink = areaChild(c, "debrisSink", area, {0, -L::kHalfHeight - 6.0f});
    auto* box = sink->addComponent<engine::BoxCollider2D>();
    box->size = {20.0f, 1.0f};
    box->isTrigger = true;
    sink->addComponent<ParticleDestroyer>();
    decor(c, area, 0);
    return area;
}

}  // namespace

void buildAreaTemplates(GameContent& c, const std::vector<ObjRef>& bullets) {
    LevelGenerator& lg = *c.levels;
    lg.freearea = startArea(c);
    lg.enemyarea = enemyAreaTemplate(c, bullets.empty() ? ObjRef{} : bullets.front());
    lg.bossarea = bossAreaTemplate(c);
    lg.freeareaText = textAreaTemplate(c);
    lg.buildingarea = buildingAreaTemplate(c);
}

}  // namespace tumbrix::content
