#include "content/protector_allies.h"

#include <string>
#include <vector>

#include "combat/bullet_mover.h"
#include "combat/protector_ai.h"
#include "combat/protector_manager.h"
#include "combat/protector_rotator.h"
#include "combat/time_and_destroy.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/play_layout.h"
#include "economy/booster_manager.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kGunmetal = Color::hex(0x39406a);
const Color kGunlight = Color::hex(0xb7c0ea);

// A drone is drawn facing local +x; it flies turned a quarter, facing up the screen. Its
// barrels splay a little from straight ahead: the ally hovers two or three units under the
// ball, where a straight shot would end on the ball; splayed ones pass it and still reach
// the enemies the ball is climbing towards (wider ones mostly hit the side walls). The looks
// and guns are in "allies.json".

ObjRef bulletTemplate(GameContent& c, const AllyLook& look) {
    ObjRef b = c.scene.createTemplate(look.name + "Bullet");
    b->setTag("allybullet");
    auto* s = c.world.gradientSprite(b, look.bulletShape, {look.bulletSize, look.bulletSize},
                                     look.bottom, Color::white(), DrawOrder::allyBullet);
    s->outlineColor = look.top;
    s->outlineWidth = 0.03f;
    auto* trail = b->addComponent<engine::TrailRenderer>();
    trail->time = 0.12f;
    trail->startWidth = look.bulletSize * 0.6f;
    trail->endWidth = 0;
    trail->startColor = look.top.withAlpha(0.7f);
    trail->endColor = look.bottom.withAlpha(0);
    trail->sortingOrder = DrawOrder::allyBullet - 1;
    // Moved by its BulletMover like any bullet. A feather-light body rather than a kinematic
    // one: whatever it runs into, the ball above the ally included, is not shoved about.
    auto* body = b->addComponent<engine::Rigidbody2D>();
    body->mass = 0.001f;
    body->gravityScale = 0;
    body->collisionDetection = engine::CollisionDetection::Continuous;
    b->addComponent<engine::CircleCollider2D>()->radius = look.bulletSize * 0.4f;
    b->addComponent<BulletMover>();
    b->addComponent<TimeAndDestroy>()->destroyTime = 6;
    return b;
}

void hull(GameContent& c, ObjRef root, const AllyLook& look) {
    ObjRef shell = c.world.object("hull", root, {0, 0, 0});
    auto* s = c.world.gradientSprite(shell, Shape::Polygon, {0.72f, 0.72f}, look.bottom, look.top,
                                     DrawOrder::allyHull);
    s->sides = 6;
    s->outlineWidth = 0.04f;
    ObjRef core = c.world.piece("core", root, {0.08f, 0, 0}, Shape::Circle, {0.26f, 0.26f},
                                Color::white().withAlpha(0.85f), DrawOrder::allyCore);
    core->getComponent<engine::SpriteRenderer>()->outlineWidth = 0;
}

void rotor(GameContent& c, ObjRef root, const AllyLook& look) {
    ObjRef r = c.world.object("rotor", root, {-0.06f, 0, 0});
    r->addComponent<ProtectorRotator>()->rotationsPerMinute = look.rotorRpm;
    for (int i = 0; i < 2; ++i) {
        ObjRef blade =
            c.world.piece("blade" + std::to_string(i + 1), r, {0, 0, 0}, Shape::RoundedRect,
                          {1.0f, 0.09f}, Color::white().withAlpha(0.55f), DrawOrder::allyRotor);
        blade->setLocalRotation(90.0f * float(i));
        auto* s = blade->getComponent<engine::SpriteRenderer>();
        s->outlineWidth = 0;
        s->cornerRadius = 0.04f;
    }
    c.world.piece("hub", r, {0, 0, 0}, Shape::Circle, {0.12f, 0.12f}, look.top,
                  DrawOrder::allyRotor);
}

void barrels(GameContent& c, ObjRef root, ProtectorAI& ai, const AllyLook& look) {
    ObjRef* barrelField[4] = {&ai.namlu, &ai.namlu2, &ai.namlu3, &ai.namlu4};
    ObjRef* muzzleField[4] = {&ai.firePoint, &ai.firePoint2, &ai.firePoint3, &ai.firePoint4};
    const float length = 0.36f;
    const float width = 0.11f;
    int n = 0;
    for (float angle : look.barrels) {
        if (n == 4) break;
        const std::string suffix = n == 0 ? "" : std::to_string(n + 1);
        Vec2 base = engine::rotate({0.2f, 0}, angle);
        ObjRef barrel = c.world.object("namlu" + suffix, root, {base, 0});
        barrel->setLocalRotation(angle);
        ObjRef tube = c.world.object("tube", barrel, {length * 0.5f, 0, 0});
        auto* ts = c.world.gradientSprite(tube, Shape::RoundedRect, {length, width}, kGunmetal,
                                          kGunlight, DrawOrder::allyBarrel);
        ts->cornerRadius = width * 0.3f;
        *barrelField[n] = barrel;
        *muzzleField[n] = c.world.object("firePoint" + suffix, barrel, {length + 0.08f, 0, 0});
        ++n;
    }
    ai.namluCount = n;
}

// A drone under `parent` (a template when none), facing local +x.
ObjRef ally(GameContent& c, const AllyLook& look, const std::string& name, ObjRef parent, Vec3 at) {
    ObjRef root = parent ? c.world.object(name, parent, at) : c.scene.createTemplate(name);
    auto* ai = root->addComponent<ProtectorAI>();
    barrels(c, root, *ai, look);
    hull(c, root, look);
    rotor(c, root, look);
    ai->bullet = bulletTemplate(c, look);
    ai->startTimeBtwShots = look.interval;
    ai->timeBtwShots = look.interval;
    ai->bulletSpeed = look.bulletSpeed;
    // Weightless and without a collider: it never blocks the ball or an enemy's bullet.
    auto* body = root->addComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    body->mass = 0.2f;
    body->constraints = engine::Constraints::FreezeRotation;
    return root;
}

// Shown level by level by the booster manager.
ObjRef inGameAlly(GameContent& c, const AllyLook& look, const std::string& name, ObjRef parent) {
    const Vec3 hover{0, layout::kStartY - layout::kHalfHeight * 0.55f, 0};
    ObjRef o = ally(c, look, name, parent, hover);
    o->setLocalRotation(90);
    o->setActive(false);
    return o;
}

}  // namespace

void buildProtectorAllies(GameContent& c) {
    ObjRef allies = c.world.object("protectors", {}, {0, 0, 0});
    BoosterManager& boosters = c.get<BoosterManager>();
    const AllyTable& looks = c.data.allies;
    boosters.inGameProtector = inGameAlly(c, looks.protector, "inGameProtector", allies);
    boosters.inGameProtector2 = inGameAlly(c, looks.protector2, "inGameProtector2", allies);

    ProtectorManager& spawner = c.get<ProtectorManager>();
    spawner.protector1 = ally(c, looks.protector, "protector1", {}, {});
    spawner.protector2 = ally(c, looks.protector2, "protector2", {}, {});
    spawner.protector3 = ally(c, looks.protector3, "protector3", {}, {});
    spawner.protector4 = ally(c, looks.protector4, "protector4", {}, {});
    spawner.container = allies;
}

}  // namespace tumbrix::content
