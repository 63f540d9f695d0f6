/*
 * Assembles bullets and enemies out of sprites, colliders and behaviour components, sized from the
 * rows of the enemy table. The bullet templates are built first and their list is passed to the
 * enemy builders, which pick one by the kind's index. buildEnemy() puts together a whole enemy for
 * pool, boss, named and tutorial use alike, with helpers adding decoration, body, eyes, barrels
 * and physics to one root. Most lengths scale with the kind's size, and the root's +x is the
 * facing direction the helpers share.
 */
#include "content/enemy_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/bullet_mover.h"
#include "combat/enemy_ai.h"
#include "combat/time_and_destroy.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/palette.h"
#include "content/play_layout.h"
#include "levels/level_generator.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/tutorial_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kSteelDark = Color::hex(0x3b4266);
const Color kSteelLight = Color::hex(0xaab3e0);
const Color kSilver = Color::hex(0xe9ecff);

// ---- bullets ----

ObjRef bulletTemplate(GameContent& c, const BulletStyle& style) {
    ObjRef b = c.scene.createTemplate(style.name);
    b->setTag("bullet");
    auto* s =
        c.world.gradientSprite(b, style.shape, {style.size, style.size}, Color::hex(style.bottom),
                               Color::hex(style.top), DrawOrder::enemyBullet);
    s->outlineColor = Color::white().withAlpha(0.85f);
    s->outlineWidth = 0.035f;
    if (style.points > 0) {
        s->points = style.points;
        s->innerRatio = 0.45f;
    }
    auto* trail = b->addComponent<engine::TrailRenderer>();
    trail->time = 0.14f;
    trail->startWidth = style.size * 0.7f;
    trail->endWidth = 0;
    trail->startColor = Color::hex(style.bottom, 0.6f);
    trail->endColor = Color::hex(style.top, 0);
    trail->sortingOrder = DrawOrder::enemyBullet - 1;
    // Moved by its BulletMover; a kinematic body still meets the ball, enemies and the
    // near-miss ring around the ball.
    auto* body = b->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Kinematic;
    body->collisionDetection = engine::CollisionDetection::Continuous;
    // For a round bullet of size 0.5 this is a radius of 0.2 against 0.25 drawn, so a hit needs
    // slightly more than a touch of the visible rim.
    b->addComponent<engine::CircleCollider2D>()->radius = style.size * 0.4f;
    b->addComponent<BulletMover>();
    // A bullet that never leaves the view (fired by a gun that fell with it) still goes.
    b->addComponent<TimeAndDestroy>()->destroyTime = 12;
    return b;
}

// ---- enemies ----

struct GunMount {
    float angle;
    // Sideways offset, as a share of the size.
    float lateral;
};

// The order decides which EnemyAI field a barrel lands in: the first becomes namlu, the second
// namlu2 and so on. No layout may exceed four, and the count must match gunCount().
std::vector<GunMount> mounts(Guns g) {
    switch (g) {
        case Guns::Single:
            return {{0, 0}};
        case Guns::Twin:
            return {{0, 0.32f}, {0, -0.32f}};
        case Guns::Spread2:
            return {{-22, 0}, {22, 0}};
        case Guns::Back2:
            return {{0, 0}, {180, 0}};
        case Guns::Spread3:
            return {{0, 0}, {-28, 0}, {28, 0}};
        case Guns::Tri3:
            return {{0, 0}, {120, 0}, {240, 0}};
        case Guns::Fan4:
            // Listed inner pair first; across the fan the barrels stand at -39, -13, 13 and 39, an
            // even 26 degrees apart.
            return {{-13, 0}, {13, 0}, {-39, 0}, {39, 0}};
        case Guns::Cross4:
            return {{0, 0}, {90, 0}, {180, 0}, {270, 0}};
        case Guns::TwinSpread4:
            return {{0, 0.3f}, {0, -0.3f}, {-40, 0}, {40, 0}};
    }
    return {{0, 0}};
}

Vec2 polar(float degrees, float radius) {
    float a = degrees * engine::kDeg2Rad;
    return {std::cos(a) * radius, std::sin(a) * radius};
}

// Shortest way round between two directions, 0 to 180. For -40 and 240 the plain difference is
// 280, which folds to 80.
float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// The body's shape, drawn on a child turned so that a pointed shape points ahead (+x).
struct BodyLook {
    Shape shape;
    Vec2 size;
    float turn;
    int sides;
    int points;
    float inner;
};

BodyLook bodyLook(EnemyBody b, float z) {
    switch (b) {
        case EnemyBody::Circle:
            return {Shape::Circle, {z, z}, 0, 0, 0, 0};
        case EnemyBody::Ellipse:
            return {Shape::Ellipse, {z, z * 0.78f}, 0, 0, 0, 0};
        case EnemyBody::Triangle:
            return {Shape::Polygon, {z * 1.1f, z * 1.1f}, -90, 3, 0, 0};
        case EnemyBody::Square:
            return {Shape::RoundedRect, {z * 0.9f, z * 0.9f}, 0, 0, 0, 0};
        case EnemyBody::Diamond:
            return {Shape::Diamond, {z * 1.1f, z * 0.82f}, 0, 0, 0, 0};
        case EnemyBody::Pentagon:
            return {Shape::Polygon, {z, z}, -90, 5, 0, 0};
        case EnemyBody::Hexagon:
            return {Shape::Polygon, {z, z}, -90, 6, 0, 0};
        case EnemyBody::Octagon:
            return {Shape::Polygon, {z, z}, 22.5f, 8, 0, 0};
        case EnemyBody::Star:
            return {Shape::Star, {z * 1.1f, z * 1.1f}, -90, 0, 5, 0.6f};
        case EnemyBody::Gear:
            return {Shape::Star, {z, z}, 0, 0, 10, 0.8f};
    }
    return {Shape::Circle, {z, z}, 0, 0, 0, 0};
}

// Size is passed apart from the look so that body() can draw the same outline twice, at full size
// and as the smaller core.
engine::SpriteRenderer* shapeSprite(GameContent& c, ObjRef o, const BodyLook& look, Vec2 size,
                                    Color bottom, Color top, int order) {
    auto* s = c.world.gradientSprite(o, look.shape, size, bottom, top, order);
    if (look.sides) s->sides = look.sides;
    if (look.points) {
        s->points = look.points;
        s->innerRatio = look.inner;
    }
    s->cornerRadius = size.x * 0.2f;
    return s;
}

void body(GameContent& c, ObjRef root, const EnemyKind& kind, bool boss) {
    const float z = kind.size;
    const BodyLook look = bodyLook(kind.body, z);
    ObjRef shell = c.world.object("body", root, {0, 0, 0});
    // Only this child is turned. Turning the root instead would swing the eyes and barrels away
    // from +x. The core hangs under the shell and so inherits the turn.
    shell->setLocalRotation(look.turn);
    auto* s = shapeSprite(c, shell, look, look.size, Color::hex(kind.bottom), Color::hex(kind.top),
                          DrawOrder::enemyBody);
    s->outlineWidth = boss ? 0.09f : 0.05f;
    // A lighter core inside the shell.
    ObjRef core = c.world.object("core", shell, {0, 0, 0});
    auto* cs = shapeSprite(c, core, look, look.size * 0.56f, Color(1, 1, 1, 0.10f),
                           Color(1, 1, 1, 0.32f), DrawOrder::enemyCore);
    cs->outlineWidth = 0;
}

void eyes(GameContent& c, ObjRef root, float z, bool boss) {
    // The pupil is shifted ahead so the enemy looks along +x. Its far edge reaches 0.22 + 0.24 =
    // 0.46 of the eye's size, just inside the white's radius of 0.5.
    auto eye = [&](const std::string& name, Vec2 at, float size) {
        ObjRef white = c.world.piece(name, root, {at, 0}, Shape::Circle, {size, size},
                                     Color::white(), DrawOrder::enemyEye);
        white->getComponent<engine::SpriteRenderer>()->outlineWidth = 0.03f;
        c.world.piece("pupil", white, {size * 0.22f, 0, 0}, Shape::Circle,
                      {size * 0.48f, size * 0.48f}, Palette::outline, DrawOrder::enemyPupil);
    };
    if (boss) {
        eye("eyeL", {z * 0.14f, z * 0.17f}, z * 0.24f);
        eye("eyeR", {z * 0.14f, -z * 0.17f}, z * 0.24f);
    } else {
        eye("eye", {z * 0.12f, 0}, z * 0.34f);
    }
}

// The barrels with their muzzles; a bullet flies from a barrel's origin to its muzzle.
void barrels(GameContent& c, ObjRef root, EnemyAI& ai, const EnemyKind& kind, bool boss) {
    const float z = kind.size;
    const float length = z * (boss ? 0.5f : 0.55f);
    // The cap takes effect above a size of about 2.3; a boss of size 4 gets barrels 0.6 wide
    // instead of 1.04.
    const float width = std::min(z * 0.26f, 0.6f);
    // Lets the loop fill EnemyAI's numbered fields by index; both arrays must list them in the
    // same order, or a barrel would be paired with another one's muzzle.
    ObjRef* barrelField[4] = {&ai.namlu, &ai.namlu2, &ai.namlu3, &ai.namlu4};
    ObjRef* muzzleField[4] = {&ai.firePoint, &ai.firePoint2, &ai.firePoint3, &ai.firePoint4};
    const std::vector<GunMount> guns = mounts(kind.guns);
    for (size_t i = 0; i < guns.size() && i < 4; ++i) {
        const std::string suffix = i == 0 ? "" : std::to_string(i + 1);
        // Out from the centre along the barrel's angle, then sideways at right angles to it. For
        // Twin at size 2 the two bases are (0.56, 0.64) and (0.56, -0.64).
        Vec2 base =
            polar(guns[i].angle, z * 0.28f) + polar(guns[i].angle + 90, guns[i].lateral * z);
        ObjRef barrel = c.world.object("namlu" + suffix, root, {base, 0});
        barrel->setLocalRotation(guns[i].angle);
        // Sprites are centred on their object, so half a length ahead puts the tube's rear end at
        // the barrel's origin.
        ObjRef tube = c.world.object("tube", barrel, {length * 0.5f, 0, 0});
        auto* ts = c.world.gradientSprite(tube, Shape::RoundedRect, {length, width}, kSteelDark,
                                          kSteelLight, DrawOrder::enemyBarrel);
        ts->cornerRadius = width * 0.3f;
        c.world.piece("tip", barrel, {length - width * 0.2f, 0, 0}, Shape::RoundedRect,
                      {width * 0.45f, width * 1.25f}, kSteelDark, DrawOrder::enemyBarrel);
        // A child of the barrel, just past its end, so the line from barrel to muzzle keeps the
        // barrel's angle however the enemy turns.
        ObjRef muzzle = c.world.object("firePoint" + suffix, barrel, {length + 0.12f, 0, 0});
        *barrelField[i] = barrel;
        *muzzleField[i] = muzzle;
    }
    ai.namluCount = int(guns.size());
}

// Two tusks ahead of the body, clear of the barrels: a glancing blow at the front hurts the
// ball, a straight hit or one from the side or behind hurts the enemy.
void spikes(GameContent& c, ObjRef root, const EnemyKind& kind) {
    const float z = kind.size;
    const std::vector<GunMount> guns = mounts(kind.guns);
    int n = 0;
    // Tried in order of preference, stopping at two. Fan4 has barrels at 39 degrees, only 1 away
    // from the 40 tusk, so its tusks move out to 65, which is 26 clear. With Spread2 the gap is
    // exactly 18 and the nearer pair stays.
    for (float a : {-40.0f, 40.0f, -65.0f, 65.0f}) {
        if (n == 2) break;
        bool clear = std::all_of(guns.begin(), guns.end(),
                                 [&](const GunMount& g) { return angleGap(a, g.angle) >= 18; });
        if (!clear) continue;
        ObjRef spike =
            c.world.object("triangle" + std::to_string(++n), root, {polar(a, z * 0.47f), 0});
        // The triangle's tip is on its own +y, so 90 degrees are taken off: at a = 40 it turns by
        // -50 and the tip points outwards at 40.
        spike->setLocalRotation(a - 90);
        const Vec2 size{z * 0.3f, z * 0.36f};
        auto* s = c.world.gradientSprite(spike, Shape::Triangle, size, kSteelLight, kSilver,
                                         DrawOrder::enemyBody);
        s->outlineWidth = 0.03f;
        auto* poly = spike->addComponent<engine::PolygonCollider2D>();
        // Same corners as the sprite. The tip ends 0.47 z + 0.18 z = 0.65 z from the centre,
        // outside the body's own collider.
        poly->points = {{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {0, size.y / 2}};
    }
}

void extra(GameContent& c, ObjRef root, const EnemyKind& kind) {
    const float z = kind.size;
    switch (kind.extra) {
        case Extra::None:
            break;
        case Extra::Spikes:
            spikes(c, root, kind);
            break;
        case Extra::Halo: {
            ObjRef halo = c.world.piece("halo", root, {0, 0, 0}, Shape::Ring, {z * 1.4f, z * 1.4f},
                                        Color::hex(kind.top, 0.55f), DrawOrder::enemyHalo);
            auto* s = halo->getComponent<engine::SpriteRenderer>();
            s->thickness = z * 0.05f;
            s->outlineWidth = 0;
            break;
        }
        case Extra::Crown: {
            // Set on the -x side, the back of the head as the eyes look ahead; the quarter turn
            // makes the points face away from the body.
            ObjRef crown = c.world.object("crown", root, {-z * 0.5f, 0, 0});
            crown->setLocalRotation(90);
            auto* s =
                c.world.gradientSprite(crown, Shape::Spikes, {z * 0.62f, z * 0.3f},
                                       Palette::goldBottom, Palette::goldTop, DrawOrder::enemyBody);
            s->spikes = 3;
            break;
        }
        case Extra::Horns:
            for (float side : {1.0f, -1.0f}) {
                ObjRef horn = c.world.object(side > 0 ? "hornL" : "hornR", root,
                                             {-z * 0.28f, side * z * 0.4f, 0});
                // The tips lie on +y, so these turns aim them at 150 and 210 degrees: backwards,
                // mirrored about the facing axis.
                horn->setLocalRotation(side > 0 ? 60 : 120);
                c.world.gradientSprite(horn, Shape::Triangle, {z * 0.22f, z * 0.38f},
                                       Color::hex(0xd9c9a3), Color::hex(0xfff8e6),
                                       DrawOrder::enemyHalo);
            }
            break;
    }
}

void physics(ObjRef root, const EnemyKind& kind, bool boss) {
    const float z = kind.size;
    // The mass set below grows with the square of the size: at size 2 an enemy weighs 16 and a
    // boss 32.
    auto* rb = root->addComponent<engine::Rigidbody2D>();
    // Heavy next to the ball, so a hit knocks it a little and the ball bounces away.
    rb->mass = (boss ? 8.0f : 4.0f) * z * z;
    // Without gravity an enemy does not fall, and the two drags wear off the push and spin a hit
    // gives it.
    rb->gravityScale = 0;
    rb->linearDrag = 3;
    rb->angularDrag = 4;
    engine::Collider2D* col = nullptr;
    if (kind.body == EnemyBody::Square) {
        auto* box = root->addComponent<engine::BoxCollider2D>();
        box->size = {z * 0.9f, z * 0.9f};
        col = box;
    } else {
        auto* circle = root->addComponent<engine::CircleCollider2D>();
        // A circle stands in for every body but the square. The ellipse's 0.42 lies between its
        // half axes of 0.5 and 0.39.
        circle->radius = z * (kind.body == EnemyBody::Ellipse ? 0.42f : 0.46f);
        col = circle;
    }
    col->bounciness = 0.45f;
    col->friction = 0.1f;
}

// A valid parent means a live object in the scene, an empty one a template; this is what lets
// buildEnemy() serve the tutorial too.
ObjRef newRoot(GameContent& c, const std::string& name, ObjRef parent) {
    return parent ? c.scene.createObject(name, parent) : c.scene.createTemplate(name);
}

}  // namespace

// An enemy kind's bullet field is an index into this list, so it must keep one entry per style in
// table order.
std::vector<ObjRef> buildBulletTemplates(GameContent& c) {
    std::vector<ObjRef> out;
    for (const BulletStyle& s : c.data.enemies.bulletStyles) out.push_back(bulletTemplate(c, s));
    return out;
}

ObjRef buildEnemy(GameContent& c, const EnemyKind& kind, bool boss,
                  const std::vector<ObjRef>& bullets, ObjRef parent) {
    ObjRef root = newRoot(c, kind.name, parent);
    root->setTag(boss ? "enemyboss" : "enemy");
    extra(c, root, kind);
    body(c, root, kind, boss);
    eyes(c, root, kind.size, boss);
    // Added before barrels(), which writes the barrel and muzzle references straight into it.
    auto* ai = root->addComponent<EnemyAI>();
    barrels(c, root, *ai, kind, boss);
    physics(root, kind, boss);
    ai->health = kind.health;
    ai->rotSpeed = kind.rotSpeed;
    ai->moveSpeed = kind.moveSpeed;
    ai->startTimeBtwShots = kind.interval;
    // While dormant the volley loop only checks back this often, so a woken enemy opens
    // fire a moment later rather than all at once with the others.
    ai->timeBtwShots = kind.interval * 0.6f;
    ai->bulletSpeed = kind.bulletSpeed;
    // With no templates the bullet is left as it was, and the check also keeps the clamp's upper
    // bound from falling to -1, below its lower bound. Otherwise an index past the end takes the
    // last template.
    if (!bullets.empty())
        ai->bullet = bullets[size_t(std::clamp(kind.bullet, 0, int(bullets.size()) - 1))];
    return root;
}

void buildEnemyTemplates(GameContent& c, const std::vector<ObjRef>& bullets) {
    LevelGenerator& lg = *c.levels;
    const EnemyTable& table = c.data.enemies;
    const NamedKinds& named = table.named;
    lg.enemy1 = buildEnemy(c, named.enemy1, false, bullets);
    lg.enemyThreehead = buildEnemy(c, named.threehead, false, bullets);
    lg.enemyTwoGunner = buildEnemy(c, named.twoGunner, false, bullets);
    lg.enemyHitter = buildEnemy(c, named.hitter, false, bullets);
    lg.enemyHitterTwo = buildEnemy(c, named.hitterTwo, false, bullets);
    lg.enemyHitterThree = buildEnemy(c, named.hitterThree, false, bullets);

    // Emptied before filling, so a second call replaces the lists instead of doubling them.
    lg.enemies.clear();
    for (const EnemyKind& s : table.pool) lg.enemies.push_back(buildEnemy(c, s, false, bullets));
    lg.bosses.clear();
    for (const EnemyKind& s : table.bosses) lg.bosses.push_back(buildEnemy(c, s, true, bullets));
    lg.doublebosses.clear();
    for (const BossPairRow& p : table.pairs) {
        DoubleBoss pair;
        // Pairs hold positions in the table's boss list, so the bosses must have been built
        // already and in the same order.
        pair.boss1 = lg.bosses[size_t(p.boss1)];
        pair.boss2 = lg.bosses[size_t(p.boss2)];
        lg.doublebosses.push_back(pair);
    }
}

void buildTutorialEnemyArea(GameContent& c, const std::vector<ObjRef>& bullets) {
    auto& tm = c.get<TutorialManager>();
    // High in the start view, below the camera's activation marker so it moves at once.
    const float y = 6.4f;
    ObjRef area = c.world.object("tutorialEnemyArea", {}, {0, layout::kStartY, 0});
    ObjRef left = c.world.object("leftMovePoint", area, {-3.2f, y, 0});
    ObjRef right = c.world.object("rightMovePoint", area, {3.2f, y, 0});
    // A copy, so the new name does not touch the table; the look and values stay those of enemy1.
    EnemyKind kind = c.data.enemies.named.enemy1;
    kind.name = "tutorialenemy";
    ObjRef enemy = buildEnemy(c, kind, false, bullets, area);
    enemy->setLocalPosition({0, y, 0});
    auto* ai = enemy->getComponent<EnemyAI>();
    ai->tutorial = true;
    ai->disableFire = true;
    ai->leftMovePoint = left;
    ai->rightMovePoint = right;
    ai->startMovePoint = right;
    tm.enemyArea = area;
    // Hidden last, once the enemy and both patrol points are in place under it.
    area->setActive(false);
}

}  // namespace tumbrix::content
