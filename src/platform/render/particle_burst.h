#pragma once
// A one-shot burst of small shapes flying out from an object.

#include <cstdint>
#include <vector>

#include "platform/render/render_component.h"
#include "platform/render/shape_mesh.h"

namespace engine {

/// Emits `count` particles at its object's world position on the first update after being
/// enabled (or at once on play()),
/// simulates them in world space and draws each as a small shape whose size and colour run
/// from start to end over its life. Cosmetic: it draws from its own generator, not the game's.
class ParticleBurst : public RenderComponent {
  public:
    /// One live particle.
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float life;
        float rotation;
        float spin;
    };

    int count = 20;
    /// Initial speed range in world units per second.
    float speedMin = 2;
    float speedMax = 5;
    /// Life of a particle in seconds, each one varied by up to `lifetimeJitter` of it.
    float lifetime = 0.6f;
    float lifetimeJitter = 0.25f;
    float startSize = 0.2f;
    float endSize = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    /// Downward acceleration in world units per second squared (negative pulls up).
    float gravity = 0;
    /// Velocity kept per second (1 = no drag).
    float damping = 1;
    /// Emission cone: centre direction and full spread in degrees (360 = all around).
    float direction = 90;
    float spread = 360;
    Shape shape = Shape::Circle;
    /// Plays when the component is enabled.
    bool playOnEnable = true;
    /// Destroys the object once every particle died.
    bool destroyWhenDone = false;

    RenderKind renderKind() const override { return RenderKind::Particles; }
    /// Starts a new burst (the old particles are dropped).
    void play();
    /// True while some particle lives (or a burst is about to be emitted).
    bool isAlive() const { return pending_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Size and colour of a particle at its current age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    void onEnable() override;
    void update() override;

  private:
    float next01();
    std::vector<Particle> particles_;
    uint32_t rng_ = 0x9e3779b9u;
    bool played_ = false;
    bool pending_ = false;
};

}  // namespace engine
