/*
 * Simulates the ball's flight from a snapshot of the scene and scores it, so that flings can be
 * compared. look has to run first: it fills the ball, gravity, bullets, pickups and enemies that
 * the scoring reads. bestFling and coast then refresh the solid boxes and give a start and a
 * velocity to weigh, which moves the ball in fixed steps until danger, an enemy, the edge of the
 * play band or the time limit ends the flight. nearestThreat stands apart and queries the scene
 * afresh.
 */
#include "app/aim_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/bullet_mover.h"
#include "combat/player_control.h"
#include "content/play_rig.h"
#include "core/global_variables.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace tumbrix {

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kStep = 1.0f / 60;
constexpr int kSteps = 42;  // 0.7 s ahead: past that the next fling decides
constexpr float kRadius = content::BallTuning::kRadius;
constexpr float kBounce = 0.35f;
// A bullet passing closer than this (beyond touching) counts as a hit: the prediction is not
// exact and enemies turn while the ball flies.
constexpr float kBulletMargin = 0.12f;
constexpr float kDanger = -1000;
constexpr float kEnemyHit = 200;
constexpr float kStrengths[] = {1.0f, 0.65f, 0.42f, 0.25f};
constexpr int kDirections = 32;

bool shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // The clamp keeps the closest point between a and b, and the floor on the squared length
    // avoids a division by zero when both ends coincide.
    float t = std::clamp(Vec2::dot(p - a, ab) / std::max(ab.sqrLength(), 1e-9f), 0.0f, 1.0f);
    return Vec2::distance(p, a + ab * t);
}

// What the ball is there to hit: enemies, bosses and targets (a building to knock down).
bool isEnemy(const GameObject& g) {
    return g.compareTag("enemy") || g.compareTag("enemyboss") || g.compareTag("target");
}

float radiusOf(const GameObject& g, float fallback) {
    auto* c = g.getComponent<engine::Collider2D>();
    if (!c) return fallback;
    Vec2 e = c->bounds().extents;
    return std::max(e.x, e.y);
}

// What a cast along the path struck, in the terms the ball's contacts use.
enum class Struck { Nothing, Own, Hazard, Bullet, Enemy, Breakable, Solid };

// The order of the tests matters. The hazard name is checked before the bullet and enemy tags, so
// a spike on an enemy's body still counts as a hazard. The rigidbody's object is checked too,
// since the struck collider may be a child without the tag.
Struck classify(const engine::RaycastHit2D& hit, const GameObject* ball) {
    if (!hit) return Struck::Nothing;
    GameObject& g = hit.collider->gameObject();
    if (&g == ball || g.isChildOf(ball)) return Struck::Own;
    if (g.name().find("triangle") != std::string::npos) return Struck::Hazard;
    const GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : &g;
    if (g.compareTag("bullet") || owner->compareTag("bullet")) return Struck::Bullet;
    if (isEnemy(g) || isEnemy(*owner)) return Struck::Enemy;
    if (g.compareTag("breakable") && hit.rigidbody &&
        hit.rigidbody->bodyType != engine::BodyType::Dynamic)
        return Struck::Breakable;
    if (g.compareTag("allybullet") || g.compareTag("spear") || owner->compareTag("spear"))
        return Struck::Own;
    return Struck::Solid;
}
}  // namespace

float AimPlanner::fullSpeed(GlobalVariables& hub) const {
    auto* body = hub.player ? hub.player->getComponent<engine::Rigidbody2D>() : nullptr;
    float mass = body ? std::max(body->mass, 1e-3f) : 1;
    // The release applies one force over one physics step.
    float force = PlayerControl::kMaxAim * PlayerControl::kForceScale * PlayerControl::kMaxStrength;
    // Force times step time over mass gives the change in speed, which is the launch speed of a
    // ball at rest.
    return force * scene_.time().fixedDeltaTime() / mass;
}

void AimPlanner::look(GlobalVariables& hub) {
    ball_ = hub.player.get();
    // The lists are emptied before the check for a ball, so a missing ball leaves no old threats
    // behind.
    bullets_.clear();
    pickups_.clear();
    enemies_.clear();
    if (!ball_) return;
    if (auto* body = ball_->getComponent<engine::Rigidbody2D>()) {
        gravity_ = scene_.physics().gravity() * body->gravityScale;
        drag_ = body->linearDrag;
    }
    if (auto* control = ball_->getComponent<PlayerControl>()) {
        // The ball is put back below the top marker and pushed down: flights past it are lost.
        top_ = control->camTop ? control->camTop->position().y - 0.8f : 1e9f;
        bottom_ = control->camBottom ? control->camBottom->position().y + 0.3f : -1e9f;
    }
    for (const engine::ObjRef& b : scene_.findAllWithTag("bullet")) {
        if (!shown(b.get())) continue;
        Vec2 v{};
        // A bullet without a BulletMover keeps zero velocity and is treated as standing still.
        if (auto* m = b->getComponent<BulletMover>()) v = m->direction.xy() * m->speed;
        bullets_.push_back({b->position().xy(), v, radiusOf(*b, 0.15f)});
    }
    for (const char* tag : {"enemy", "enemyboss", "target"})
        for (const engine::ObjRef& e : scene_.findAllWithTag(tag))
            if (shown(e.get())) enemies_.push_back(e->position().xy());
    struct Worth {
        const char* tag;
        float worth;
    };
    // A wall gun knocked off fires no more; collectables and the bonus are there for the taking.
    for (Worth w : {Worth{"breakablegun", 60}, Worth{"collectable", 30}, Worth{"bonus", 20}})
        for (const engine::ObjRef& o : scene_.findAllWithTag(w.tag))
            if (shown(o.get()))
                pickups_.push_back({o->position().xy(), radiusOf(*o, 0.4f), w.worth});
}

float AimPlanner::restScore(Vec2 at, float clearance) const {
    // Clearance counts up to 1.5 units, worth 18 points. With enemies about, each unit to the
    // nearest one costs 6 points: clearance 1 and distance 3 give 12 - 18 = -6. With none, height
    // gained counts instead, 4 points a unit up to 8 units.
    float score = std::min(clearance, 1.5f) * 12;
    if (enemies_.empty()) return score + std::min(at.y - ball_->position().y, 8.0f) * 4;
    float nearest = std::numeric_limits<float>::max();
    for (Vec2 e : enemies_) nearest = std::min(nearest, Vec2::distance(at, e));
    return score - nearest * 6;
}

// Steps the ball through the coming flight; the first thing it meets decides.
Aim AimPlanner::weigh(GlobalVariables&, Vec2 start, Vec2 velocity) const {
    Aim out;
    engine::Physics& physics = scene_.physics();
    Vec2 p = start, v = velocity;
    float t = 0, bonus = 0, clearance = 10;
    std::vector<bool> taken(pickups_.size(), false);
    for (int i = 0; i < kSteps; ++i) {
        // Gravity is added first, then drag shrinks the result exponentially. The position moves
        // by the mean of the old and new velocity.
        Vec2 nv = (v + gravity_ * kStep) * std::exp(-drag_ * kStep);
        Vec2 next = p + (v + nv) * (0.5f * kStep);
        float tn = t + kStep;
        for (const Mover& b : bullets_) {
            // The bullet moves during the step as well, so both its old and new place are measured
            // against the ball's path. Both radii are taken off, so a gap of 0 means touching.
            Vec2 now = b.p + b.v * t, then = b.p + b.v * tn;
            float gap = std::min(segmentDistance(now, p, next), segmentDistance(then, p, next)) -
                        kRadius - b.r;
            clearance = std::min(clearance, gap);
            if (gap < kBulletMargin) {
                out.dangerous = true;
                out.score = kDanger + 300 * t;
                return out;
            }
        }
        for (size_t k = 0; k < pickups_.size(); ++k) {
            if (taken[k]) continue;
            if (segmentDistance(pickups_[k].p, p, next) < kRadius + pickups_[k].r) {
                taken[k] = true;
                // Worth fades with time: a wall gun worth 60 adds 30 when reached at 0.5 s. The
                // taken flag stops it from counting again in the next step.
                bonus += pickups_[k].worth * (1 - t);
            }
        }
        Vec2 seg = next - p;
        float len = seg.length();
        Vec2 dir = len > 1e-5f ? seg / len : Vec2{};
        Vec2 side{-dir.y, dir.x};
        Vec2 flank = side * (0.8f * kRadius), reach = dir * (len + kRadius);
        // The box the three casts sweep: both flanks, from here to the lead past the step.
        Vec2 a = p + flank, b = p - flank, c = a + reach, d = b + reach;
        Vec2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
        Vec2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
        if (len > 1e-5f && mayMeetSolid(lo, hi)) {
            // Three rays stand for the ball's width: its centre and both flanks.
            engine::RaycastHit2D nearest;
            Struck what = Struck::Nothing;
            for (float off : {0.0f, 0.8f * kRadius, -0.8f * kRadius}) {
                // A circle's edge at 0.8 of the radius to the side lies 0.6 of the radius ahead of
                // its centre, hence the shorter lead of the flank rays.
                float lead = off == 0 ? kRadius : 0.6f * kRadius;
                engine::RaycastHit2D hit = physics.raycast(p + side * off, dir, len + lead, false);
                Struck s = classify(hit, ball_);
                // Bullets are skipped here because the moving-bullet test above has already dealt
                // with them.
                if (s == Struck::Nothing || s == Struck::Own || s == Struck::Bullet) continue;
                if (what == Struck::Nothing || hit.distance < nearest.distance ||
                    s == Struck::Hazard) {
                    // A hazard on one ray is kept even if another ray meets something nearer that
                    // is no hazard.
                    if (what == Struck::Hazard && s != Struck::Hazard) continue;
                    nearest = hit;
                    what = s;
                }
            }
            switch (what) {
                case Struck::Hazard:
                    out.dangerous = true;
                    out.score = kDanger + 300 * t;
                    return out;
                case Struck::Enemy:
                    // Early hits score higher: at 0.25 s with clearance 1 and no bonus this gives
                    // 200 - 20 + 12 = 192.
                    out.score = kEnemyHit - 80 * t + bonus + std::min(clearance, 1.5f) * 12;
                    return out;
                case Struck::Breakable:
                case Struck::Solid: {
                    if (what == Struck::Breakable) bonus += 10 * (1 - t);
                    // Share of the step covered before the ball touches: with a step of 0.2 and a
                    // hit 0.05 beyond the radius, f is 0.25.
                    float f = std::clamp((nearest.distance - kRadius) / len, 0.0f, 1.0f);
                    p = p + seg * f;
                    Vec2 n = nearest.normal;
                    float into = Vec2::dot(nv, n);
                    // Just the part of the velocity going into the surface is changed. At 4 units
                    // per second inward, 5.4 is added along the normal, so the ball leaves at 1.4
                    // and keeps its sideways speed.
                    if (into < 0) nv = nv - n * ((1 + kBounce) * into);
                    v = nv;
                    t = tn;
                    // The bounce uses up the whole step, and the normal move below must be skipped
                    // or it would carry the ball through the surface.
                    continue;
                }
                default:
                    break;
            }
        }
        p = next;
        v = nv;
        t = tn;
        if (p.y > top_ || p.y < bottom_) {
            out.score = restScore(p, clearance) + bonus - 40;
            return out;
        }
    }
    out.score = restScore(p, clearance) + bonus;
    return out;
}

// A cast that skips triggers and crosses no solid box meets nothing; the planner's many
// short casts mostly cross open air, so they are tested against the boxes first.
void AimPlanner::gatherSolids() {
    scene_.physics().solidBoxes(solids_);
    // The ball's own boxes would overlap its path at each step and defeat the quick test. A box
    // without a collider stays in.
    std::erase_if(solids_, [&](const engine::Physics::SolidBox& b) {
        const GameObject* g = b.collider ? &b.collider->gameObject() : nullptr;
        return g && (g == ball_ || g->isChildOf(ball_));
    });
}

bool AimPlanner::mayMeetSolid(Vec2 lo, Vec2 hi) const {
    // Widens the test against rounding at touching edges. A needless cast costs only time, while a
    // skipped one would let the flight pass through a wall.
    constexpr float kSlack = 1e-3f;
    for (const engine::Physics::SolidBox& b : solids_)
        if (lo.x - kSlack <= b.max.x && hi.x + kSlack >= b.min.x && lo.y - kSlack <= b.max.y &&
            hi.y + kSlack >= b.min.y)
            return true;
    return false;
}

Aim AimPlanner::coast(GlobalVariables& hub) {
    if (!ball_) return {};
    gatherSolids();
    auto* body = ball_->getComponent<engine::Rigidbody2D>();
    Vec2 v = body ? body->velocity() : Vec2{};
    Aim a = weigh(hub, ball_->position().xy(), v);
    // Zero strength marks a flight without a fling; dir keeps its default and means nothing here.
    a.strength = 0;
    return a;
}

Aim AimPlanner::bestFling(GlobalVariables& hub) {
    Aim best;
    // The lowest float lets the first scored aim replace it. Without a ball it is returned as it
    // stands.
    best.score = -std::numeric_limits<float>::max();
    if (!ball_) return best;
    gatherSolids();
    Vec2 at = ball_->position().xy();
    float speed = fullSpeed(hub) * launchGain;
    auto consider = [&](Vec2 dir, float strength) {
        Aim a = weigh(hub, at, dir * (speed * strength));
        a.dir = dir;
        a.strength = strength;
        // On equal scores the earlier aim stays, so the direct shots at enemies win ties against
        // the fan below.
        if (a.score > best.score) best = a;
    };
    // Straight at each enemy, lifted by the drop the flight will have.
    for (Vec2 e : enemies_) {
        float d = Vec2::distance(e, at);
        for (float s : {1.0f, 0.65f}) {
            // Flight time is estimated without drag. At distance 6 and speed 12 it is 0.5 s, so
            // gravity of -9.81 raises the aim by about 1.23 units; weigh then tests the real path.
            float tt = d / (speed * s);
            Vec2 aim = e - gravity_ * (0.5f * tt * tt) - at;
            if (aim.sqrLength() > 1e-6f) consider(aim.normalized(), s);
        }
    }
    for (int i = 0; i < kDirections; ++i) {
        // Steps of 11.25 degrees cover the full circle, and four strengths each make 128 flights.
        float a = float(i) * 360.0f / float(kDirections) + 90;
        Vec2 dir = engine::rotate(Vec2{1, 0}, a);
        for (float s : kStrengths) consider(dir, s);
    }
    return best;
}

std::string AimPlanner::nearestThreat(GlobalVariables& hub) const {
    if (!hub.player) return {};
    Vec2 at = hub.player->position().xy();
    std::string name;
    // Search range in units, which shrinks with each nearer find. The rays below are cast with
    // what is left of it, so a spike is named only if it is closer than the nearest bullet. If
    // nothing is in range, the name stays empty.
    float best = 3;
    for (const engine::ObjRef& b : scene_.findAllWithTag("bullet")) {
        if (!shown(b.get())) continue;
        float d = Vec2::distance(b->position().xy(), at);
        if (d < best) {
            best = d;
            name = b->name();
        }
    }
    engine::RaycastHit2D hit;
    for (int i = 0; i < 8; ++i) {
        Vec2 dir = engine::rotate(Vec2{1, 0}, 45.0f * float(i));
        hit = scene_.physics().raycast(at, dir, best, false);
        if (classify(hit, hub.player.get()) == Struck::Hazard && hit.distance < best) {
            best = hit.distance;
            const GameObject* owner =
                hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
            name = owner->name();
        }
    }
    return name;
}

}  // namespace tumbrix
