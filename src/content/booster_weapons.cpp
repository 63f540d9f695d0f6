/*
 * Builds the four booster weapons out of world shapes and box colliders, and leaves them inactive
 * in the booster manager's fields. Each build function gets a root from weaponRoot, which carries
 * the tag, the body and the BoosterWeapon settings, then hangs its parts along local +x, beginning
 * about kClear from the centre. The spears are set to follow the flight without spin, while the
 * knives and the hammer spin instead. Shapes and hit boxes are sized separately, so a change to
 * one needs a matching change to the other.
 */
#include "content/booster_weapons.h"

#include "combat/booster_weapon.h"
#include "content/draw_order.h"
#include "content/palette.h"
#include "content/play_rig.h"
#include "economy/booster_manager.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// Every part starts this far out, so the weapon never overlaps (and pushes) the ball.
constexpr float kClear = BallTuning::kRadius + 0.08f;

const Color kSteel = Color::hex(0xe4ecff);
const Color kSteelDark = Color::hex(0x8d9bc4);
const Color kHandle = Color::hex(0x9a6632);

// Root of a weapon: tagged "spear" (enemies take a hit from it), on a kinematic body that the
// BoosterWeapon keeps on the ball.
ObjRef weaponRoot(GameContent& c, const std::string& name, bool followFlight, float spin) {
    ObjRef root = c.world.object(name, {}, {0, 0, 0});
    root->setTag("spear");
    auto* body = root->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Kinematic;
    // Continuous detection is for fast sweeps, which could otherwise jump past a thin collider
    // between two physics steps.
    body->collisionDetection = engine::CollisionDetection::Continuous;
    auto* weapon = root->addComponent<BoosterWeapon>();
    weapon->followFlight = followFlight;
    weapon->spinSpeed = spin;
    return root;
}

// Adds a new box on each call, so calling it twice on one object gives that object two boxes. The
// offset is in the object's own frame and turns with it.
void hitBox(ObjRef o, Vec2 size, Vec2 offset = {}) {
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = size;
    box->offset = offset;
}

// A spear along local +x, starting just clear of the ball.
void spear(GameContent& c, ObjRef parent, const std::string& name, float y, float angle) {
    // The angle turns the spear about the point shifted by `y`, not about the weapon's centre.
    ObjRef s = c.world.object(name, parent, {0, y, 0});
    s->setLocalRotation(angle);
    ObjRef shaft = c.world.piece("shaft", s, {kClear + 0.42f, 0, 0}, Shape::RoundedRect,
                                 {0.84f, 0.11f}, kHandle, DrawOrder::weapon);
    shaft->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.05f;
    // The triangle points along +y, so it is turned by -90 to face +x. Its 0.5 height then becomes
    // its length, from kClear + 0.77 to kClear + 1.27, overlapping the shaft that ends at kClear +
    // 0.84.
    ObjRef head = c.world.piece("head", s, {kClear + 1.02f, 0, 0}, Shape::Triangle, {0.34f, 0.5f},
                                kSteel, DrawOrder::weapon);
    head->setLocalRotation(-90);
    c.world.piece("band", s, {kClear + 0.78f, 0, 0}, Shape::RoundedRect, {0.07f, 0.2f},
                  Palette::goldTop, DrawOrder::weapon);
    // Covers kClear + 0.02 to kClear + 1.22, shaft and head in one box, stopping 0.05 short of the
    // drawn point.
    hitBox(s, {1.2f, 0.26f}, {kClear + 0.62f, 0});
}

ObjRef buildSpear(GameContent& c) {
    ObjRef root = weaponRoot(c, "inGameSpear", true, 0);
    spear(c, root, "spear", 0, 0);
    return root;
}

ObjRef buildTwinSpear(GameContent& c) {
    ObjRef root = weaponRoot(c, "inGametwSpear", true, 0);
    // Shift and tilt share a sign, so the spears spread towards their tips and each shaft still
    // starts at least kClear from the centre. Opposite signs would make them converge.
    spear(c, root, "left", 0.2f, 9);
    spear(c, root, "right", -0.2f, -9);
    return root;
}

// Two blades circling the ball, edges out.
ObjRef buildTwinKnives(GameContent& c) {
    ObjRef root = weaponRoot(c, "inGametwKnive", false, 640);
    for (int i = 0; i < 2; ++i) {
        ObjRef arm = c.world.object(i == 0 ? "knife1" : "knife2", root, {0, 0, 0});
        // Gives 0 for the first arm and 180 for the second, which puts the blades on opposite
        // sides of the ball.
        arm->setLocalRotation(180.0f * float(i));
        ObjRef blade = c.world.piece("blade", arm, {kClear + 0.42f, 0, 0}, Shape::Diamond,
                                     {0.78f, 0.26f}, kSteel, DrawOrder::weapon);
        blade->getComponent<engine::SpriteRenderer>()->outlineColor = kSteelDark;
        c.world.piece("hilt", arm, {kClear + 0.02f, 0, 0}, Shape::RoundedRect, {0.09f, 0.3f},
                      Palette::goldTop, DrawOrder::weapon);
        // The box sits on the arm, so it takes the arm's half turn; on the root both boxes would
        // land on the same side.
        hitBox(arm, {0.8f, 0.24f}, {kClear + 0.42f, 0});
    }
    return root;
}

// A heavy hammer swung round the ball.
ObjRef buildHammer(GameContent& c) {
    ObjRef root = weaponRoot(c, "inGamemusta", false, 460);
    ObjRef handle = c.world.piece("handle", root, {kClear + 0.45f, 0, 0}, Shape::RoundedRect,
                                  {0.9f, 0.13f}, kHandle, DrawOrder::weapon);
    handle->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.06f;
    ObjRef head = c.world.piece("head", root, {kClear + 1.05f, 0, 0}, Shape::RoundedRect,
                                {0.5f, 0.78f}, Color::hex(0x59627f), DrawOrder::weapon);
    head->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.1f;
    // The face and the band are children of the head at zero offset, so they stay centred on it if
    // it is moved.
    c.world.piece("face", head, {0, 0, 0}, Shape::RoundedRect, {0.38f, 0.66f}, Color::hex(0x8a94b8),
                  DrawOrder::weapon);
    c.world.piece("band", head, {0, 0, 0}, Shape::RoundedRect, {0.52f, 0.12f}, Palette::goldTop,
                  DrawOrder::weapon);
    // Two boxes follow the T shape: the head from kClear + 0.79 to kClear + 1.31, and the thin
    // handle from kClear to kClear + 0.9. One box round both would also hit the empty space beside
    // the handle.
    hitBox(root, {0.52f, 0.8f}, {kClear + 1.05f, 0});
    hitBox(root, {0.9f, 0.16f}, {kClear + 0.45f, 0});
    return root;
}

}  // namespace

void buildBoosterWeapons(GameContent& c) {
    BoosterManager& b = c.get<BoosterManager>();
    b.inGameSpear = buildSpear(c);
    b.inGametwSpear = buildTwinSpear(c);
    b.inGametwKnive = buildTwinKnives(c);
    b.inGamemusta = buildHammer(c);
    // Needs the four fields filled first, since it hides the weapons through them. Only the roots
    // are switched off, so a weapon is shown again by activating its root.
    for (const ObjRef& w : {b.inGameSpear, b.inGametwSpear, b.inGametwKnive, b.inGamemusta})
        w->setActive(false);
}

}  // namespace tumbrix::content
