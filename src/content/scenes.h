#pragma once
// The game's two scenes: the loader and the game.

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

/// Builds the game scene: the hub with every manager, the play field and every screen.
void buildGameScene(engine::Scene& scene);
/// Builds the loader scene: a loading screen with a progress slider and its LoadManager.
void buildLoaderScene(engine::Scene& scene);
/// Registers "loader" (index 0) and "game" (index 1).
void registerScenes(engine::Scene& scene);

}  // namespace tumbrix
