#include "platform/render/particle_burst.h"

#include <cstring>

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace engine {

float ParticleBurst::next01() {
    // xorshift32: cheap, and keeps cosmetic effects off the game's random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleBurst::play() {
    pending_ = false;
    particles_.clear();
    played_ = true;
    Vec2 origin = gameObject().position().xy();
    // Seeded from where it plays, so copies of one template burst differently but every run
    // looks the same.
    uint32_t bx, by;
    std::memcpy(&bx, &origin.x, 4);
    std::memcpy(&by, &origin.y, 4);
    rng_ = (rng_ * 747796405u + 2891336453u) ^ (bx * 2654435761u) ^ (by * 40503u);
    if (rng_ == 0) rng_ = 1;
    int n = std::max(0, count);
    particles_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        float angle = (direction + (next01() - 0.5f) * spread) * kDeg2Rad;
        float speed = speedMin + (speedMax - speedMin) * next01();
        float life = lifetime * (1 + lifetimeJitter * (2 * next01() - 1));
        particles_.push_back({origin,
                              {std::cos(angle) * speed, std::sin(angle) * speed},
                              0,
                              std::max(life, 1e-3f),
                              next01() * 360,
                              (next01() - 0.5f) * 720});
    }
}

float ParticleBurst::sizeOf(const Particle& p) const {
    return lerp(startSize, endSize, p.age / p.life);
}

Color ParticleBurst::colorOf(const Particle& p) const {
    return lerp(startColor, endColor, p.age / p.life);
}

void ParticleBurst::onEnable() {
    // Emitted on the next update, so fields set right after addComponent or instantiate
    // (count, colours, the position) are the ones used.
    if (playOnEnable) pending_ = true;
}

void ParticleBurst::update() {
    if (pending_) {
        pending_ = false;
        play();
    }
    float dt = Component::time().deltaTime();
    float keep = damping >= 1 ? 1 : std::pow(std::max(damping, 0.0f), dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (played_ && particles_.empty() && destroyWhenDone) {
        played_ = false;
        gameObject().destroy();
    }
}

}  // namespace engine
