// The world side of the game scene: camera and markers, start points, the ball, the spawn
// parents the level generator fills, and the small world templates of the hub.

#include "combat/player_control.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/box_collider2d.h"
#include "platform/camera.h"
#include "platform/circle_collider2d.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody2d.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/trail_renderer.h"
#include "ui/tutorial_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

namespace {

// Half the visible height and width of the 1080 × 1920 view.
constexpr float kHalfHeight = 9.6f;
constexpr float kHalfWidth = 5.4f;

void buildCamera(GameContent& c) {
    c.camera = c.world.object("Main Camera", {}, {0, 0, -10});
    c.camera->setTag("MainCamera");
    auto* cam = c.camera->addComponent<engine::Camera>();
    cam->orthographicSize = kHalfHeight;
    cam->backgroundColor = Palette::night;
    struct Marker {
        const char* name;
        Vec3 pos;
    };
    // Markers ride with the camera. Enemies wake as they come a little below the top edge;
    // bullets are removed a little outside the view; allies hover low on the screen.
    const Marker markers[] = {
        {"enemyactivepoint", {0, kHalfHeight - 0.6f, 10}},
        {"protectorpoint", {0, -kHalfHeight * 0.55f, 10}},
        {"destroypointx1", {-kHalfWidth - 1.5f, 0, 10}},
        {"destroypointx2", {kHalfWidth + 1.5f, 0, 10}},
        {"destroypointy1", {0, -kHalfHeight - 1.5f, 10}},
        {"destroypointy2", {0, kHalfHeight + 1.5f, 10}},
        {"camTop", {0, kHalfHeight, 10}},
        {"camBottom", {0, -kHalfHeight, 10}},
    };
    for (const Marker& m : markers) c.world.object(m.name, c.camera, m.pos);
}

void buildPoints(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    c.world.object("startpoint", {}, {0, 0, 0});
    c.world.object("camstartpoint", {}, {0, 0, 0});
    // The first checkpoint is the bottom edge of the view at the start.
    hub.firstBottom = c.world.object("firstBottom", {}, {0, -kHalfHeight, 0});
    hub.firstCamBottom = c.world.object("firstCamBottom", {}, {0, -kHalfHeight, 0});
    hub.offset = {0, 2, -10};
    hub.bonusItemPlace = c.world.object("bonusItemPlace", {}, {0, 3.5f, 0});

    LevelGenerator& lg = *c.levels;
    lg.spawnAreaEnvironment = c.world.object("spawnAreaEnvironment", {}, {});
    lg.spawnAreaEnemies = c.world.object("spawnAreaEnemies", {}, {});
    lg.spawnAreaBullets = c.world.object("spawnAreaBullets", {}, {});
}

// The aim arrow points along local +x; the ball scales it along x by the aim strength
// (0 … 0.4), so at full strength it is about four units long.
void buildArrow(GameContent& c, ObjRef ball) {
    ObjRef arrow = c.world.object("arrow", ball, {0, 0, 0});
    ObjRef shaft = c.world.piece("shaft", arrow, {5.2f, 0, 0}, Shape::RoundedRect, {9.6f, 0.22f},
                                 Color(1, 1, 1, 0.9f), 5);
    shaft->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.1f;
    ObjRef head = c.world.piece("head", arrow, {10.6f, 0, 0}, Shape::Triangle, {0.9f, 1.8f},
                                Palette::goldTop, 6);
    head->setLocalRotation(-90);
    arrow->setActive(false);
}

void buildBall(GameContent& c) {
    ObjRef ball = c.world.object("player", {}, {0, 0, 0});
    ball->setTag("player");
    c.hub->player = ball;
    auto* look = c.world.gradientSprite(ball, Shape::Circle, {0.7f, 0.7f}, Palette::cyan,
                                        Color::hex(0xe9fffd), 10);
    look->outlineColor = Color::white();
    look->outlineWidth = 0.05f;
    auto* trail = ball->addComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->startWidth = 0.6f;
    trail->endWidth = 0.05f;
    trail->startColor = Palette::cyan.withAlpha(0.85f);
    trail->endColor = Palette::purpleTop.withAlpha(0);
    trail->sortingOrder = 9;

    auto* body = ball->addComponent<engine::Rigidbody2D>();
    body->mass = 30;
    body->gravityScale = 1.5f;
    body->linearDrag = 0.5f;
    body->angularDrag = 0.5f;
    body->collisionDetection = engine::CollisionDetection::Continuous;
    auto* collider = ball->addComponent<engine::CircleCollider2D>();
    collider->radius = 0.35f;
    collider->bounciness = 0.3f;
    collider->friction = 0.2f;
    ball->addComponent<PlayerControl>();

    buildArrow(c, ball);
    // Damage overlays, heavier with each lost life; the skin's sprite replaces the shape.
    const float alphas[] = {0.25f, 0.45f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        ObjRef o = c.world.piece("life" + std::to_string(i + 1), ball, {0, 0, 0}, Shape::Circle,
                                 {0.72f, 0.72f}, Palette::redBottom.withAlpha(alphas[i]), 11);
        o->getComponent<engine::SpriteRenderer>()->outlineWidth = 0;
        o->setActive(false);
    }
    // A skin's decoration (shown by the skin manager when the skin has one).
    ObjRef square = c.world.piece("Square", ball, {0, 0, 0}, Shape::RoundedRect, {0.4f, 0.4f},
                                  Color::white(), 12);
    square->setActive(false);
    // The ball is shown when a level or the tutorial starts.
    ball->setActive(false);
}

// The closed practice box of the first launch and its two placement points.
void buildTutorialBlock(GameContent& c) {
    auto& tm = c.get<TutorialManager>();
    tm.onTutorialBlockPoint = c.world.object("onTutorialBlockPoint", {}, {0, -4, 0});
    tm.onTutorialAfterBlockPoint = c.world.object("onTutorialAfterBlockPoint", {}, {0, 0, 0});
    ObjRef block = c.world.object("tutorialBlock", {}, {0, -4, 0});
    struct Wall {
        const char* name;
        Vec2 pos;
        Vec2 size;
    };
    const Wall walls[] = {
        {"left", {-3.2f, 1.5f}, {0.4f, 7}},
        {"right", {3.2f, 1.5f}, {0.4f, 7}},
        {"floor", {0, -2}, {6.8f, 0.4f}},
        {"lid", {0, 5}, {6.8f, 0.4f}},
    };
    for (const Wall& w : walls) {
        ObjRef o = c.world.piece(w.name, block, Vec3{w.pos, 0}, Shape::RoundedRect, w.size,
                                 Palette::cardEdge, 3);
        o->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.15f;
        o->addComponent<engine::BoxCollider2D>()->size = w.size;
    }
    tm.tutorialBlock = block;
    block->setActive(false);
}

engine::ParticleBurst* burst(ObjRef o, int count, Color from, Color to, float speed) {
    auto* b = o->addComponent<engine::ParticleBurst>();
    b->count = count;
    b->speedMin = speed * 0.5f;
    b->speedMax = speed;
    b->startColor = from;
    b->endColor = to;
    b->startSize = 0.22f;
    b->damping = 0.2f;
    b->destroyWhenDone = true;
    b->sortingOrder = 20;
    return b;
}

void buildTemplates(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    // Flying coin.
    ObjRef coin = c.scene.createTemplate("goldPrefab");
    c.world.gradientSprite(coin, Shape::Circle, {0.5f, 0.5f}, Palette::goldBottom, Palette::goldTop,
                           30);
    ObjRef rim = c.world.piece("rim", coin, {0, 0, 0}, Shape::Ring, {0.32f, 0.32f},
                               Color(1, 1, 1, 0.6f), 31);
    rim->getComponent<engine::SpriteRenderer>()->thickness = 0.04f;
    hub.goldPrefab = coin;

    // Red flash and shards where something hurts.
    ObjRef injury = c.scene.createTemplate("injuryEffect");
    burst(injury, 18, Palette::redTop, Palette::redBottom.withAlpha(0), 6)->shape = Shape::Diamond;
    hub.injuryEffect = injury;

    // A flag raised with confetti when a building falls.
    ObjRef flag = c.scene.createTemplate("flagEffect");
    c.world.piece("pole", flag, {0, 0, 0}, Shape::Rect, {0.1f, 2.2f}, Palette::greyTop, 30);
    ObjRef cloth = c.world.piece("cloth", flag, {0.45f, 0.7f, 0}, Shape::Triangle, {0.8f, 0.9f},
                                 Palette::redBottom, 31);
    cloth->setLocalRotation(-90);
    burst(flag, 40, Palette::goldTop, Palette::pink.withAlpha(0), 8)->shape = Shape::Star;
    hub.flagEffect = flag;

    // The bonus gift that floats in some levels.
    ObjRef bonus = c.scene.createTemplate("bonusItem");
    bonus->setTag("bonus");
    c.world.gradientSprite(bonus, Shape::RoundedRect, {0.9f, 0.8f}, Palette::purpleBottom,
                           Palette::purpleTop, 15);
    c.world.piece("ribbonV", bonus, {0, 0, 0}, Shape::Rect, {0.16f, 0.8f}, Palette::goldTop, 16);
    c.world.piece("ribbonH", bonus, {0, 0, 0}, Shape::Rect, {0.9f, 0.16f}, Palette::goldTop, 16);
    c.world.piece("bow", bonus, {0, 0.5f, 0}, Shape::Heart, {0.5f, 0.36f}, Palette::goldTop, 17);
    auto* trigger = bonus->addComponent<engine::CircleCollider2D>();
    trigger->radius = 0.55f;
    trigger->isTrigger = true;
    hub.bonusItemprefab = bonus;
}

}  // namespace

void buildPlayField(GameContent& c) {
    buildCamera(c);
    buildPoints(c);
    buildBall(c);
    buildTutorialBlock(c);
    buildTemplates(c);
}

}  // namespace tumbrix::content
