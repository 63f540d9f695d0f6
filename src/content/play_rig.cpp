#include "content/play_rig.h"

#include <string>

#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/player_control.h"
#include "combat/time_and_destroy.h"
#include "combat/time_manager.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/palette.h"
#include "content/play_layout.h"
#include "content/protector_allies.h"
#include "core/global_variables.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "playfield/cam_bottom_control.h"
#include "playfield/cam_mover.h"
#include "playfield/parallax.h"
#include "playfield/rotate_manager.h"
#include "playfield/wall_border_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

namespace {

// A body that only carries a trigger: dynamic (two static colliders never meet), weightless.
void sensorBody(ObjRef o) {
    auto* body = o->addComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    body->mass = 0.01f;
    body->constraints = engine::Constraints::FreezeRotation;
}

engine::BoxCollider2D* laneBox(ObjRef o, Vec2 offset) {
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = L::kLaneBox;
    box->offset = offset;
    box->isTrigger = true;
    return box;
}

// The aim arrow points along local +x; the ball scales it along x by the aim strength
// (0 ... 0.4), so at full strength it is about four units long.
ObjRef arrow(GameContent& c, ObjRef ball) {
    ObjRef arrow = c.world.object("arrow", ball, {0, 0, 0});
    ObjRef shaft = c.world.piece("shaft", arrow, {5.2f, 0, 0}, Shape::RoundedRect, {9.6f, 0.22f},
                                 Color(1, 1, 1, 0.9f), DrawOrder::ball - 1);
    shaft->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.1f;
    ObjRef head = c.world.piece("head", arrow, {10.6f, 0, 0}, Shape::Triangle, {0.9f, 1.8f},
                                Palette::goldTop, DrawOrder::ball - 1);
    head->setLocalRotation(-90);
    arrow->setActive(false);
    return arrow;
}

// Deterministic scatter for the parallax shapes.
float scatter(int i, int salt) {
    unsigned h = unsigned(i) * 2654435761u + unsigned(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h % 10000u) / 10000.0f;
}

// A layer of faint shapes over the area grounds, sliding at `effect` of the camera's rise.
// The shapes cover the band the view sees over a whole level.
void parallaxLayer(GameContent& c, const char* name, float effect, int count, float low, float high,
                   Vec2 sizeRange, float alpha, int salt) {
    ObjRef layer = c.world.object(name, {}, {0, 0, 0});
    auto* p = layer->addComponent<Parallax>();
    p->cam = c.camera;
    p->parallaxEffect = effect;
    const Shape shapes[] = {Shape::Circle, Shape::Diamond, Shape::Ring, Shape::Star};
    for (int i = 0; i < count; ++i) {
        float x = -5.6f + 11.2f * scatter(i, salt);
        float y = low + (high - low) * (float(i) + scatter(i, salt + 1)) / float(count);
        float s = sizeRange.x + (sizeRange.y - sizeRange.x) * scatter(i, salt + 2);
        Shape shape = shapes[i % 4];
        ObjRef o = c.world.piece("mote", layer, {x, y, 0}, shape, {s, s},
                                 Color(1, 1, 1, alpha * (0.6f + 0.4f * scatter(i, salt + 3))), -95);
        auto* sr = o->getComponent<engine::SpriteRenderer>();
        sr->outlineWidth = 0;
        sr->thickness = s * 0.12f;
        sr->points = 4;
        sr->innerRatio = 0.4f;
        if (shape == Shape::Star) o->addComponent<RotateManager>()->rotationsPerMinute = 6;
    }
}

// The burst at the ball on every hit in aggression mode: a flash of sparks around it.
ObjRef agressionBurst(GameContent& c) {
    ObjRef o = c.scene.createTemplate("agressionBurst");
    o->addComponent<TimeAndDestroy>()->destroyTime = 0.8f;
    auto* p = o->addComponent<engine::ParticleBurst>();
    p->count = 16;
    p->speedMin = 4;
    p->speedMax = 9;
    p->startColor = Palette::goldTop;
    p->endColor = Palette::redBottom.withAlpha(0);
    p->startSize = 0.28f;
    p->endSize = 0;
    p->lifetime = 0.4f;
    p->damping = 0.1f;
    p->shape = Shape::Diamond;
    p->destroyWhenDone = true;
    p->sortingOrder = DrawOrder::ball + 4;
    return o;
}

}  // namespace

// Aggression mode: a hot halo with a flame tail ("dragon") that follows the ball.
void buildAgressionLook(GameContent& c, ObjRef ball) {
    const float d = 2 * BallTuning::kRadius;
    ObjRef halo = c.world.piece("agression", ball, {0, 0, 0}, Shape::Ring, {d * 1.7f, d * 1.7f},
                                Palette::goldTop.withAlpha(0.8f), DrawOrder::ball + 3);
    ObjRef dragon = c.world.object("dragon", halo, {0, 0, 0});
    auto* flame = dragon->addComponent<engine::TrailRenderer>();
    flame->time = 0.5f;
    flame->startWidth = 0.9f;
    flame->endWidth = 0.1f;
    flame->startColor = Color::hex(0xffb020, 0.9f);
    flame->endColor = Color::hex(0xff3040, 0);
    flame->sortingOrder = DrawOrder::ball - 2;
    halo->setActive(false);
    AgressionManager& agression = c.get<AgressionManager>();
    agression.agressionPrefab = halo;
    agression.agressionEffectPrefab = agressionBurst(c);
}

// One armor plate per character level 2 to the table's last, worn over the ball; the upgrade
// screen's prices come from the remote values at start-up.
void buildArmorPlates(GameContent& c, ObjRef ball) {
    const float d = 2 * BallTuning::kRadius;
    const ArmorTable& table = c.data.armor;
    ArmorManager& armor = c.get<ArmorManager>();
    for (int level = 2; level <= table.lastLevel; ++level) {
        float t = table.lastLevel > 2 ? float(level - 2) / float(table.lastLevel - 2) : 0.0f;
        Color tint = engine::lerp(table.firstTint, table.lastTint, t);
        ObjRef plate = c.world.piece("armor" + std::to_string(level), ball, {0, 0, 0}, Shape::Ring,
                                     {d + 0.12f, d + 0.12f}, tint, DrawOrder::ball + 2);
        plate->getComponent<engine::SpriteRenderer>()->thickness =
            table.thickness + table.thicknessPerLevel * float(level);
        plate->setActive(false);
        Armor entry;
        entry.prefab = plate;
        entry.charLevel = level;
        armor.armors.push_back(entry);
        armor.armorsNew.push_back(entry);
    }
}

void buildBall(GameContent& c, const HitEffects& effects) {
    ObjRef ball = c.world.object("player", {}, {0, L::kStartY, 0});
    ball->setTag("player");
    c.hub->player = ball;
    const float d = 2 * BallTuning::kRadius;
    auto* look = c.world.gradientSprite(ball, Shape::Circle, {d, d}, Palette::cyan,
                                        Color::hex(0xe9fffd), DrawOrder::ball);
    look->outlineColor = Color::white();
    look->outlineWidth = 0.05f;
    auto* trail = ball->addComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->startWidth = 0.6f;
    trail->endWidth = 0.05f;
    trail->startColor = Palette::cyan.withAlpha(0.85f);
    trail->endColor = Palette::purpleTop.withAlpha(0);
    trail->sortingOrder = DrawOrder::ball - 1;

    auto* body = ball->addComponent<engine::Rigidbody2D>();
    body->mass = BallTuning::kMass;
    body->gravityScale = BallTuning::kGravityScale;
    body->linearDrag = BallTuning::kLinearDrag;
    body->angularDrag = 0.5f;
    body->collisionDetection = engine::CollisionDetection::Continuous;
    auto* collider = ball->addComponent<engine::CircleCollider2D>();
    collider->radius = BallTuning::kRadius;
    collider->bounciness = 0.35f;
    collider->friction = 0.2f;

    // Slow motion while aiming.
    ObjRef clock = c.world.object("TimeManager", {}, {0, 0, 0});
    auto* timeManager = clock->addComponent<TimeManager>();

    auto* control = ball->addComponent<PlayerControl>();
    control->timeManager = timeManager;
    control->arrow = arrow(c, ball);
    control->movable = true;
    control->destroyEffectNormal = effects.normal;
    control->destroyEffectAgression = effects.agression;
    control->destroyEffect = effects.normal;
    control->camTop = c.camera->find("camTop");
    control->camBottom = c.camera->find("camBottom");
    control->startBottom = c.scene.findIncludingInactive("startBottom");

    // Damage overlays, heavier with each lost life; the skin's shape replaces the circle.
    const float alphas[] = {0.25f, 0.45f, 0.7f};
    ObjRef* overlays[] = {&control->life1, &control->life2, &control->life3};
    for (int i = 0; i < 3; ++i) {
        ObjRef o = c.world.piece("life" + std::to_string(i + 1), ball, {0, 0, 0}, Shape::Circle,
                                 {d + 0.02f, d + 0.02f}, Palette::redBottom.withAlpha(alphas[i]),
                                 DrawOrder::ball + 1);
        o->getComponent<engine::SpriteRenderer>()->outlineWidth = 0;
        o->setActive(false);
        *overlays[i] = o;
    }
    // A skin's decoration (shown by the skin manager when the skin has one).
    ObjRef square = c.world.piece("Square", ball, {0, 0, 0}, Shape::RoundedRect, {0.4f, 0.4f},
                                  Color::white(), DrawOrder::ball + 2);
    square->setActive(false);

    // Bullets passing through this ring pop a near-miss exclamation. Its own body keeps its
    // contacts away from the ball's (a gun touching the ring is not a hit).
    ObjRef ring = c.world.object("wowRing", ball, {0, 0, 0});
    ring->setTag("wow");
    sensorBody(ring);
    auto* near = ring->addComponent<engine::CircleCollider2D>();
    near->radius = 1.3f;
    near->isTrigger = true;

    buildAgressionLook(c, ball);
    buildArmorPlates(c, ball);

    // The ball is shown when a level or the tutorial starts.
    ball->setActive(false);

    buildProtectorAllies(c);
}

void buildCameraRig(GameContent& c) {
    ObjRef cam = c.camera;
    ObjRef top = cam->find("camTop");
    ObjRef bottom = cam->find("camBottom");

    auto* mover = cam->addComponent<CamMover>();
    mover->target = c.hub->player;
    mover->camTop = top;
    mover->camBottom = bottom;
    // The ball rides low on the screen, with room above it to aim into.
    mover->offset = {0, 3, 0};

    // Meets the checkpoints in their lane.
    sensorBody(bottom);
    laneBox(bottom, {L::kCheckpointLaneX, 0});
    bottom->addComponent<CamBottomControl>();

    // Meets the gates in theirs: the area whose gate the top edge reaches is the current one.
    ObjRef tracker =
        c.world.object("areaTracker", cam, {L::kGateLaneX, L::kHalfHeight, L::kCameraChildZ});
    sensorBody(tracker);
    laneBox(tracker, {0, 0});
    tracker->addComponent<AreaManager>();

    // The walls ride with the camera, tall enough for any area the view can show.
    ObjRef walls = c.world.object("WallBorders", cam, {0, 0, L::kCameraChildZ});
    auto* borders = walls->addComponent<WallBorderManager>();
    borders->camera = cam->getComponent<engine::Camera>();
    for (const char* name : {"leftBorder", "rightBorder"}) {
        ObjRef wall = c.world.object(name, walls, {0, 0, 0});
        auto* box = wall->addComponent<engine::BoxCollider2D>();
        box->size = {1.0f, 3 * L::kAreaHeight};
        box->bounciness = 0.5f;
        box->friction = 0.1f;
        (name[0] == 'l' ? borders->leftBorder : borders->rightBorder) = wall;
    }

    parallaxLayer(c, "parallaxFar", 0.96f, 34, -12, 18, {0.08f, 0.18f}, 0.35f, 11);
    parallaxLayer(c, "parallaxNear", 0.88f, 12, -12, 30, {0.8f, 1.8f}, 0.07f, 23);
}

}  // namespace tumbrix::content
