#pragma once
// What every screen builder of the game scene works with.

#include "content/ui_builder.h"
#include "content/world_builder.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {
class GlobalVariables;
class GameButtonManager;
class LevelGenerator;
}  // namespace tumbrix

namespace tumbrix::content {

struct GameData;

/// The scene under construction, the hub object and its most-used components, and the
/// canvases the screens go on (bottom to top: hud, menu, popup, overlay).
struct GameContent {
    GameContent(engine::Scene& s, const GameData& d) : scene(s), data(d), ui(s), world(s) {}

    engine::Scene& scene;
    /// The tables read from the data folder.
    const GameData& data;
    UiBuilder ui;
    WorldBuilder world;

    engine::ObjRef hubObject;
    GlobalVariables* hub = nullptr;
    GameButtonManager* buttons = nullptr;
    LevelGenerator* levels = nullptr;

    /// The camera's object.
    engine::ObjRef camera;
    /// In-game overlay.
    engine::ObjRef hudCanvas;
    /// Start menu.
    engine::ObjRef menuCanvas;
    /// Dialogs and shops above the menu and the game.
    engine::ObjRef popupCanvas;
    /// Start-up and tutorial overlays, on top of everything.
    engine::ObjRef overlayCanvas;

    /// The hub's manager of type T (it must have been added).
    template <class T>
    T& get() const;
};

}  // namespace tumbrix::content

#include "platform/scene/game_object.h"

namespace tumbrix::content {

template <class T>
T& GameContent::get() const {
    return *hubObject->getComponent<T>();
}

}  // namespace tumbrix::content
