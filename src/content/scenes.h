#pragma once
// The game's two scenes: the loader and the game.

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

namespace content {
struct GameData;
}  // namespace content

/// Builds the game scene from `data`: the hub with every manager, the play field and every
/// screen.
void buildGameScene(engine::Scene& scene, const content::GameData& data);
/// Builds the loader scene: a loading screen with a progress slider and its LoadManager.
void buildLoaderScene(engine::Scene& scene);
/// Registers "loader" (index 0) and "game" (index 1); `data` must outlive the scene.
void registerScenes(engine::Scene& scene, const content::GameData& data);

}  // namespace tumbrix
