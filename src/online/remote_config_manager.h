#pragma once
// Registers the remote defaults, fetches the remote values once at start and activates them.

#include <map>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class RemoteConfig;
struct FetchTask;
}  // namespace engine

namespace tumbrix {

/// Sits on the hub's object. The SDK's continuations touch only the two flags, the log and the
/// SDK (never a scene object): on a phone they run on the SDK's threads.
class RemoteConfigManager : public engine::Component {
  public:
    /// False while a fetch attempt runs, true once its completion has run (any outcome).
    bool fetchCompleted = false;
    /// True once a fetch has succeeded; remoteInit then does nothing.
    bool fetchedOK = false;
    /// The game's default for every remote key, as handed to the SDK.
    std::map<std::string, int> defaults;
    /// Defaults the game's tables give (skin unlock levels and prices), over the built-in
    /// ones; set by the scene before the defaults are registered.
    std::map<std::string, int> tableDefaults;

    /// Looked up by checkBoosterProgress (the scene or the hub sets them).
    /// `startPanel` of the button manager.
    engine::ObjRef startPanel;
    /// The hub's `tutorialPanel`.
    engine::ObjRef tutorialPanel;
    /// The hub's in-game UI root `gameui`.
    engine::ObjRef gameui;

    /// Registers the defaults before any first frame.
    void awake() override;
    /// Starts the one automatic fetch attempt.
    void start() override;

    /// Builds `defaults` and hands them to the SDK (not awaited).
    void setDefaultConfigs();
    /// Dependency check, then a fetch.
    void initRemoteConfig();
    /// Starts one fetch that bypasses the SDK's cache.
    void fetchIt();
    /// Completion of a fetch: logs the outcome and activates a successful one.
    void FetchComplete(const engine::FetchTask& fetchTask);
    /// Another fetch attempt, unless one has already succeeded.
    void remoteInit();
    /// Shows the level progress instead of the booster progress in the game UI, unless the
    /// start or tutorial panel is up.
    void checkBoosterProgress();

  private:
    engine::RemoteConfig& sdk() const;

    // Continuations may outlive the component; they check this before calling back.
    struct Life {
        std::shared_ptr<char> token = std::make_shared<char>();
        Life() = default;
        Life(const Life&) : token(std::make_shared<char>()) {}
        Life& operator=(const Life&) { return *this; }
    };
    Life life_;
};

}  // namespace tumbrix
