#pragma once
// Screen-space UI in reference pixels. (Filled in by the UI layer.)

namespace engine {

class Scene;

class Ui {
public:
    explicit Ui(Scene& scene) : scene_(scene) {}
    void processInput() {}

private:
    Scene& scene_;
};

}  // namespace engine
