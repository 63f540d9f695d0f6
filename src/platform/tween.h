#pragma once
// Tweens of scale, position, colour and fill. (Filled in by the tween layer.)

namespace engine {

class Scene;

class Tweens {
public:
    explicit Tweens(Scene& scene) : scene_(scene) {}
    void update() {}
    void killAll() {}

private:
    Scene& scene_;
};

}  // namespace engine
