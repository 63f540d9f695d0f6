// Queries: ray casts, point overlaps and the boxes of solid shapes, each after a sync.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// One profiled ray cast in this many is timed side by side with bare Box2D, each side cast
// this many times.
constexpr uint64_t kQuerySample = 256;
constexpr int kQueryRepeats = 8;

class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 p, bool triggers) : point_(p), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!triggers_ && f->IsSensor()) return true;
        if (!f->TestPoint(point_)) return true;
        hit = f;
        return false;
    }
    b2Fixture* hit = nullptr;

  private:
    b2Vec2 point_;
    bool triggers_;
};

// The nearest fixture along a ray through b2World::RayCast, as bare Box2D code casts it: the
// yardstick the profiled casts are timed against.
class BareClosestRay final : public b2RayCastCallback {
  public:
    explicit BareClosestRay(bool triggers) : triggers_(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (!triggers_ && f->IsSensor()) return -1;
        hit = f;
        return fraction;
    }
    b2Fixture* hit = nullptr;

  private:
    bool triggers_;
};

// The nearest fixture along a ray, through Box2D's own tree walk (b2BroadPhase::RayCast) with
// the fixture test inlined: triggers left out are passed over before their shape is tested,
// and no virtual call is made per fixture. The walk and its clipping are Box2D's, so the hit
// is the one b2World::RayCast reports for the same ray.
class NearestRay {
  public:
    NearestRay(const b2BroadPhase& broadPhase, bool triggers)
        : broadPhase_(broadPhase), triggers_(triggers) {}
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!triggers_ && f->IsSensor()) return -1;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        hit = f;
        fraction = out.fraction;
        point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        normal = out.normal;
        return fraction;
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

  private:
    const b2BroadPhase& broadPhase_;
    bool triggers_;
};

}  // namespace

RaycastHit2D Physics::raycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers) {
    if (profiling_ && ++queries_ % kQuerySample == 0)
        return profiledRaycast(origin, direction, distance, hitTriggers);
    return castRay(origin, direction, distance, hitTriggers);
}

// Casts the ray a few times through this layer and as often through bare Box2D on the same
// world, each batch timed as a whole (one cast is too short for the clock), in turn first.
RaycastHit2D Physics::profiledRaycast(Vec2 origin, Vec2 direction, float distance,
                                      bool hitTriggers) {
    using Clock = std::chrono::steady_clock;
    RaycastHit2D hit = castRay(origin, direction, distance, hitTriggers);
    auto start = Clock::now();
    auto layerCasts = [&] {
        auto t0 = Clock::now();
        for (int i = 0; i < kQueryRepeats; ++i) castRay(origin, direction, distance, hitTriggers);
        return Clock::now() - t0;
    };
    auto bareCasts = [&] {
        auto t0 = Clock::now();
        Vec2 d = direction.normalized();
        if (d != Vec2{} && distance > 0) {
            b2Vec2 p1 = toB2(origin), p2 = toB2(origin + d * std::min(distance, 1e6f));
            for (int i = 0; i < kQueryRepeats; ++i) {
                BareClosestRay bare(hitTriggers);
                impl_->world.RayCast(&bare, p1, p2);
            }
        }
        return Clock::now() - t0;
    };
    Clock::duration layer, bare;
    if (++querySamples_ % 2) {
        layer = layerCasts();
        bare = bareCasts();
    } else {
        bare = bareCasts();
        layer = layerCasts();
    }
    layerQuerySeconds_ += std::chrono::duration<double>(layer).count();
    bareQuerySeconds_ += std::chrono::duration<double>(bare).count();
    probeSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
    return hit;
}

RaycastHit2D Physics::castRay(Vec2 origin, Vec2 direction, float distance, bool hitTriggers) {
    RaycastHit2D hit;
    Impl& im = *impl_;
    Vec2 d = im.unit(direction);
    if (d == Vec2{} || !(distance > 0)) return hit;
    distance = std::min(distance, 1e6f);
    im.sync();
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + d * distance);
    input.maxFraction = 1;
    const b2BroadPhase& broadPhase = im.world.GetContactManager().m_broadPhase;
    NearestRay ray(broadPhase, hitTriggers);
    broadPhase.RayCast(&ray, input);
    if (!ray.hit) return hit;
    hit.collider = colliderOf(ray.hit);
    hit.rigidbody = Impl::bodyOf(*hit.collider);
    hit.point = fromB2(ray.point);
    hit.normal = fromB2(ray.normal);
    hit.fraction = ray.fraction;
    hit.distance = ray.fraction * distance;
    return hit;
}

Collider2D* Physics::overlapPoint(Vec2 point, bool hitTriggers) {
    impl_->sync();
    PointQuery query(toB2(point), hitTriggers);
    b2AABB box;
    box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
    impl_->world.QueryAABB(&query, box);
    return query.hit ? colliderOf(query.hit) : nullptr;
}

void Physics::solidBoxes(std::vector<SolidBox>& out) {
    impl_->sync();
    out.clear();
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;  // a switched-off body has no shapes in the world
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            // The proxy's box covers the shape at the body's transform (and its last sweep).
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                const b2AABB& box = f->GetAABB(child);
                out.push_back({fromB2(box.lowerBound), fromB2(box.upperBound), colliderOf(f)});
            }
        }
    }
}

}  // namespace engine
