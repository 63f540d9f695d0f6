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
constexpr int kAhead = 7;   // steps of free flight worked out at once
constexpr float kRadius = content::BallTuning::kRadius;
constexpr float kBounce = 0.35f;
// The casts of a step reach no farther than this beyond the step's own box (a radius ahead,
// 0.8 of one to the side), with room for rounding.
constexpr float kCastReach = 1.3f * kRadius + 1e-3f;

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

// Clearance beyond this earns nothing more: a bullet farther off than that leaves the score alone.
constexpr float kClearanceCap = 1.5f;
// Rounding in segmentDistance stays far below this.
constexpr float kSureMargin = 0.01f;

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

// The box the three casts of a step sweep: both flanks, from the step's start to the lead
// past its end.
Box castBox(Vec2 p, Vec2 dir, Vec2 side, float len) {
    Vec2 flank = side * (0.8f * kRadius), reach = dir * (len + kRadius);
    Vec2 a = p + flank, b = p - flank, c = a + reach, d = b + reach;
    return {{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})},
            {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})}};
}

// How far apart two boxes are: never more than any point of one from any point of the other.
float boxGap(Vec2 lo1, Vec2 hi1, Vec2 lo2, Vec2 hi2) {
    float dx = std::max({lo1.x - hi2.x, 0.0f, lo2.x - hi1.x});
    float dy = std::max({lo1.y - hi2.y, 0.0f, lo2.y - hi1.y});
    return std::sqrt(dx * dx + dy * dy);
}

// What a cast along the path struck, in the terms the ball's contacts use.
enum class Struck { Nothing, Own, Hazard, Bullet, Enemy, Breakable, Solid };

// What a shape is to the ball, seen through the body it moves with (if any).
Struck classifyShape(const engine::Collider2D& c, const engine::Rigidbody2D* body,
                     const GameObject* ball) {
    const GameObject& g = c.gameObject();
    if (&g == ball || g.isChildOf(ball)) return Struck::Own;
    if (g.name().find("triangle") != std::string::npos) return Struck::Hazard;
    const GameObject* owner = body ? &body->gameObject() : &g;
    if (g.compareTag("bullet") || owner->compareTag("bullet")) return Struck::Bullet;
    if (isEnemy(g) || isEnemy(*owner)) return Struck::Enemy;
    if (g.compareTag("breakable") && body && body->bodyType != engine::BodyType::Dynamic)
        return Struck::Breakable;
    if (g.compareTag("allybullet") || g.compareTag("spear") || owner->compareTag("spear"))
        return Struck::Own;
    return Struck::Solid;
}

Struck classify(const engine::RaycastHit2D& hit, const GameObject* ball) {
    if (!hit) return Struck::Nothing;
    return classifyShape(*hit.collider, hit.rigidbody, ball);
}

bool ignored(Struck s) {
    return s == Struck::Own || s == Struck::Bullet;
}

// A shape every cast passes through as if it were not there (the ball's own, a bullet, an
// ally's weapon), whatever point of it a cast meets. A hit reports the body the shape is
// attached to, or none: only a shape ignored either way is sure to be.
bool passedThrough(const engine::Collider2D& c, const GameObject* ball) {
    return ignored(classifyShape(c, nullptr, ball)) &&
           ignored(classifyShape(c, c.attachedRigidbody(), ball));
}
}  // namespace

AimPlanner::AimPlanner(engine::Scene& scene) : scene_(scene) {
    for (int i = 0; i < kDirections; ++i) {
        float a = float(i) * 360.0f / float(kDirections) + 90;
        fan_.push_back(engine::rotate(Vec2{1, 0}, a));
    }
    for (int i = 0; i < 8; ++i) around_[i] = engine::rotate(Vec2{1, 0}, 45.0f * float(i));
    steps_.resize(kAhead);
}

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
    bullets_.clear();
    pickups_.clear();
    enemies_.clear();
    if (!ball_) return;
    if (auto* body = ball_->getComponent<engine::Rigidbody2D>()) {
        gravity_ = scene_.physics().gravity() * body->gravityScale;
        drag_ = body->linearDrag;
    }
    gravityStep_ = gravity_ * kStep;
    decay_ = std::exp(-drag_ * kStep);
    if (auto* control = ball_->getComponent<PlayerControl>()) {
        // The ball is put back below the top marker and pushed down: flights past it are lost.
        top_ = control->camTop ? control->camTop->position().y - 0.8f : 1e9f;
        bottom_ = control->camBottom ? control->camBottom->position().y + 0.3f : -1e9f;
    }
    for (const engine::ObjRef& b : scene_.findAllWithTag("bullet")) {
        if (!shown(b.get())) continue;
        Vec2 v{};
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
    // A wall gun knocked off fires no more; collectables are there for the taking, and so is
    // the bonus item for one who watches its video.
    for (Worth w :
         {Worth{"breakablegun", 60}, Worth{"collectable", 30}, Worth{"bonus", bonusItemWorth}})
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

// Works out up to `count` steps of free flight from (p, v) at time t into steps_, and a box
// around all that their casts can sweep: the casts reach a ball's width to the side and a
// radius ahead of a step, which stays within kCastReach of the step's own box.
int AimPlanner::planSteps(Vec2 p, Vec2 v, float t, int count, Vec2& lo, Vec2& hi) {
    lo = p;
    hi = p;
    for (int k = 0; k < count; ++k) {
        Step& s = steps_[size_t(k)];
        s.p = p;
        s.t = t;
        s.nv = (v + gravityStep_) * decay_;
        s.next = p + (v + s.nv) * (0.5f * kStep);
        s.tn = t + kStep;
        lo = {std::min(lo.x, s.next.x), std::min(lo.y, s.next.y)};
        hi = {std::max(hi.x, s.next.x), std::max(hi.y, s.next.y)};
        p = s.next;
        v = s.nv;
        t = s.tn;
    }
    lo = lo - Vec2{kCastReach, kCastReach};
    hi = hi + Vec2{kCastReach, kCastReach};
    return count;
}

// Steps the ball through the coming flight; the first thing it meets decides. The flight is
// worked out a few steps ahead at a time: bullets, pickups and solid shapes that are surely
// out of reach of those steps are left out of them.
Aim AimPlanner::weigh(GlobalVariables&, Vec2 start, Vec2 velocity) {
    Aim out;
    engine::Physics& physics = scene_.physics();
    Vec2 p = start, v = velocity;
    float t = 0, bonus = 0, clearance = 10;
    taken_.assign(pickups_.size(), 0);
    int i = 0;
    while (i < kSteps) {
        Vec2 lo, hi;
        int count = planSteps(p, v, t, std::min(kAhead, kSteps - i), lo, hi);
        float until = steps_[size_t(count - 1)].tn;
        near_.clear();
        for (const Mover& b : bullets_) {
            Vec2 from = b.p + b.v * t, to = b.p + b.v * until;
            float far = kRadius + b.r + kClearanceCap + kSureMargin;
            if (boxGap({std::min(from.x, to.x), std::min(from.y, to.y)},
                       {std::max(from.x, to.x), std::max(from.y, to.y)}, lo, hi) <= far)
                near_.push_back(&b);
        }
        reachable_.clear();
        for (size_t k = 0; k < pickups_.size(); ++k)
            if (!taken_[k] && boxGap(pickups_[k].p, pickups_[k].p, lo, hi) <=
                                  kRadius + pickups_[k].r + kSureMargin)
                reachable_.push_back(k);
        // The steps' casts can meet only the shapes whose boxes touch theirs.
        bool solid = gatherNear({lo, hi});
        if (!solid && near_.empty() && reachable_.empty()) {
            // Open air with nothing near: the steps only carry the ball on.
            for (int k = 0; k < count; ++k) {
                const Step& s = steps_[size_t(k)];
                if (s.next.y > top_ || s.next.y < bottom_) {
                    out.score = restScore(s.next, clearance) + bonus - 40;
                    return out;
                }
            }
            const Step& last = steps_[size_t(count - 1)];
            p = last.next;
            v = last.nv;
            t = last.tn;
            i += count;
            continue;
        }
        bool bounced = false;
        for (int k = 0; k < count && !bounced; ++k) {
            const Step& s = steps_[size_t(k)];
            for (const Mover* b : near_) {
                Vec2 now = b->p + b->v * s.t, then = b->p + b->v * s.tn;
                float gap = std::min(segmentDistance(now, s.p, s.next),
                                     segmentDistance(then, s.p, s.next)) -
                            kRadius - b->r;
                clearance = std::min(clearance, gap);
                if (gap < kBulletMargin) {
                    out.dangerous = true;
                    out.score = kDanger + 300 * s.t;
                    return out;
                }
            }
            for (size_t k2 : reachable_) {
                if (taken_[k2]) continue;
                if (segmentDistance(pickups_[k2].p, s.p, s.next) < kRadius + pickups_[k2].r) {
                    taken_[k2] = 1;
                    bonus += pickups_[k2].worth * (1 - s.t);
                }
            }
            ++i;
            Vec2 seg = s.next - s.p;
            float len = solid ? seg.length() : 0;
            Vec2 dir = len > 1e-5f ? seg / len : Vec2{};
            Vec2 side{-dir.y, dir.x};
            engine::RaycastHit2D nearest;
            Struck what = Struck::Nothing;
            if (len > 1e-5f && mayMeetSolid(castBox(s.p, dir, side, len))) {
                // Three rays stand for the ball's width: its centre and both flanks.
                for (float off : {0.0f, 0.8f * kRadius, -0.8f * kRadius}) {
                    float lead = off == 0 ? kRadius : 0.6f * kRadius;
                    // A ray that crosses no solid box meets nothing: left uncast.
                    Vec2 from = s.p + side * off, to = from + dir * (len + lead);
                    if (!mayMeetSolid({{std::min(from.x, to.x), std::min(from.y, to.y)},
                                       {std::max(from.x, to.x), std::max(from.y, to.y)}}))
                        continue;
                    engine::RaycastHit2D hit = physics.raycast(from, dir, len + lead, false);
                    Struck struck = classify(hit, ball_);
                    if (struck == Struck::Nothing || ignored(struck)) continue;
                    if (what == Struck::Nothing || hit.distance < nearest.distance ||
                        struck == Struck::Hazard) {
                        if (what == Struck::Hazard && struck != Struck::Hazard) continue;
                        nearest = hit;
                        what = struck;
                    }
                }
                switch (what) {
                    case Struck::Hazard:
                        out.dangerous = true;
                        out.score = kDanger + 300 * s.t;
                        return out;
                    case Struck::Enemy:
                        out.score = kEnemyHit - 80 * s.t + bonus + std::min(clearance, 1.5f) * 12;
                        return out;
                    case Struck::Breakable:
                    case Struck::Solid: {
                        if (what == Struck::Breakable) bonus += 10 * (1 - s.t);
                        float f = std::clamp((nearest.distance - kRadius) / len, 0.0f, 1.0f);
                        p = s.p + seg * f;
                        Vec2 n = nearest.normal;
                        Vec2 nv = s.nv;
                        float into = Vec2::dot(nv, n);
                        if (into < 0) nv = nv - n * ((1 + kBounce) * into);
                        v = nv;
                        t = s.tn;
                        bounced = true;  // the steps worked out ahead no longer hold
                        continue;
                    }
                    default:
                        break;
                }
            }
            p = s.next;
            v = s.nv;
            t = s.tn;
            if (p.y > top_ || p.y < bottom_) {
                out.score = restScore(p, clearance) + bonus - 40;
                return out;
            }
        }
    }
    out.score = restScore(p, clearance) + bonus;
    return out;
}

// A cast that skips triggers and crosses no solid box meets nothing; the planner's many
// short casts mostly cross open air, so they are tested against the boxes first. Shapes
// that every cast passes through (the ball's own, bullets) are left out too: a cast that
// meets only those comes back as meeting nothing that counts.
void AimPlanner::gatherSolids() {
    scene_.physics().solidBoxes(solids_);
    std::erase_if(solids_, [&](const engine::Physics::SolidBox& b) {
        return b.collider && passedThrough(*b.collider, ball_);
    });
}

namespace {
constexpr float kSlack = 1e-3f;
bool touches(Box box, const engine::Physics::SolidBox& b) {
    return box.lo.x - kSlack <= b.max.x && box.hi.x + kSlack >= b.min.x &&
           box.lo.y - kSlack <= b.max.y && box.hi.y + kSlack >= b.min.y;
}
}  // namespace

bool AimPlanner::gatherNear(Box box) {
    nearSolids_.clear();
    for (const engine::Physics::SolidBox& b : solids_)
        if (touches(box, b)) nearSolids_.push_back(&b);
    return !nearSolids_.empty();
}

// Asked only of boxes inside the one gatherNear was given.
bool AimPlanner::mayMeetSolid(Box box) const {
    for (const engine::Physics::SolidBox* b : nearSolids_)
        if (touches(box, *b)) return true;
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
    best.score = -std::numeric_limits<float>::max();
    if (!ball_) return best;
    gatherSolids();
    Vec2 at = ball_->position().xy();
    float speed = fullSpeed(hub) * launchGain;
    auto consider = [&](Vec2 dir, float strength) {
        Aim a = weigh(hub, at, dir * (speed * strength));
        a.dir = dir;
        a.strength = strength;
        if (a.score > best.score) best = a;
    };
    // Straight at each enemy, lifted by the drop the flight will have.
    for (Vec2 e : enemies_) {
        float d = Vec2::distance(e, at);
        for (float s : {1.0f, 0.65f}) {
            float tt = d / (speed * s);
            Vec2 aim = e - gravity_ * (0.5f * tt * tt) - at;
            if (aim.sqrLength() > 1e-6f) consider(aim.normalized(), s);
        }
    }
    for (Vec2 dir : fan_)
        for (float s : kStrengths) consider(dir, s);
    return best;
}

std::string AimPlanner::nearestThreat(GlobalVariables& hub) const {
    if (!hub.player) return {};
    Vec2 at = hub.player->position().xy();
    std::string name;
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
    for (Vec2 dir : around_) {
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
