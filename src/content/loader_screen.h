#pragma once
// The loader scene's screen.

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix::content {

/// Camera, loading screen with logo and progress slider, and the LoadManager that drives it.
void buildLoaderScreen(engine::Scene& scene);

}  // namespace tumbrix::content
