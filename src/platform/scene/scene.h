#pragma once
// The scene: owner of every object, template and system, and the frame loop.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/routine/routine.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/services/services.h"

namespace engine {

class Physics;
class Tweens;
class Ui;
class Camera;

/// Draws a frame; the SDL backend implements it, headless runs have none.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void draw(Scene& scene) = 0;
};

/// Progress of an asynchronous scene load.
struct SceneLoad {
    float progress = 0;
    bool isDone = false;
    int index = -1;
};

/// Owns the live tree, the templates and the systems, and runs one frame per tick:
/// clocks → fixed steps (fixedUpdate, physics, contacts) → input → update → routines →
/// lateUpdate → tweens → draw → end-of-frame routines → deferred destroys → scene switch.
class Scene {
  public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects.
    /// A new object under `parent` (a root when none); under a template it is template too.
    ObjRef createObject(std::string name, ObjRef parent = {});
    /// The root of a new template tree, kept outside the live tree.
    ObjRef createTemplate(std::string name);
    /// Deep copy of `source` (template or live) with its components; references into the
    /// source tree point into the copy. World position/rotation as given.
    ObjRef instantiate(ObjRef source, Vec3 position, float rotation, ObjRef parent = {});
    /// Deep copy keeping the source's local transform under `parent`.
    ObjRef instantiate(ObjRef source, ObjRef parent = {});
    /// Deferred: the object answers as alive until the end of the frame.
    void destroy(ObjRef obj, float delay = 0);
    /// Active live object by name, or by path from a root ("canvas/menu/start").
    ObjRef find(std::string_view nameOrPath) const;
    /// Any live object (active or not) with this name.
    ObjRef findIncludingInactive(std::string_view name) const;
    ObjRef findWithTag(std::string_view tag) const;
    std::vector<ObjRef> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Live objects (not templates, not yet swept).
    size_t liveObjectCount() const { return liveCount_; }
    size_t templateObjectCount() const { return templateCount_; }

    // Building: while a build runs, awake/onEnable wait until it ends (so every component of
    // the scene exists before the first awake).
    void beginBuild();
    void endBuild();

    // Systems.
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Routines& routines() { return routines_; }
    Physics& physics() { return *physics_; }
    Tweens& tweens() { return *tweens_; }
    Ui& ui() { return *ui_; }
    Services& services() { return services_; }
    Screen& screen() { return screen_; }
    Camera* mainCamera() const { return mainCamera_; }
    void setMainCamera(Camera* c) { mainCamera_ = c; }
    void setRenderer(Renderer* r) { renderer_ = r; }

    // Loop.
    /// One frame of `realDelta` seconds.
    void tick(double realDelta);
    /// Runs at the start of every tick, before input is read (an autopilot pushes its input
    /// here). Survives scene loads.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    /// Something on screen moves this frame: a window keeps its full frame rate.
    void keepFrameRate() { keepFrameRate_ = true; }
    /// The last tick asked for the full frame rate (a component, a tween with an end, a press).
    bool frameRateKept() const { return keepFrameRate_; }
    uint64_t frameCount() const { return time_.frameCount(); }
    /// Set by quit(); the app loop ends.
    bool quitRequested() const { return quit_; }
    void quit() { quit_ = true; }

    // Scenes: builders by index and name; loading replaces the live tree at the end of the frame.
    void registerScene(int index, std::string name, std::function<void(Scene&)> build);
    void loadScene(std::string_view name);
    void loadScene(int index);
    std::shared_ptr<SceneLoad> loadSceneAsync(int index);
    const std::string& activeSceneName() const { return activeScene_; }
    /// Builds the named scene now (start-up, tests).
    void loadSceneNow(std::string_view name);

    // Used by objects and components.
    GameObject* resolve(uint32_t index, uint32_t gen) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.gen == gen ? s.obj.get() : nullptr;
    }
    void componentAdded(Component* c);
    void objectActivated(GameObject* g);
    void objectDeactivated(GameObject* g);
    void componentEnabledChanged(Component* c);
    bool building() const { return buildDepth_ > 0; }
    /// Instantiate's remapping of handles (see ObjRef's copy).
    ObjRef remap(const ObjRef& src) const;
    bool remapping() const { return !remapTable_.empty(); }
    /// Bumped by every transform change anywhere (physics re-syncs bodies only when it moved).
    uint64_t transformEpoch() const { return transformEpoch_; }
    /// Bumped whenever an object changes parent (physics then looks for bodies above colliders).
    uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }

  private:
    friend class GameObject;
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t gen = 1;
    };
    struct TimedDestroy {
        ObjRef obj;
        double at;
    };
    struct SceneEntry {
        int index;
        std::string name;
        std::function<void(Scene&)> build;
    };

    GameObject* newObject(std::string name, GameObject* parent, bool isTemplate);
    GameObject* copyTree(const GameObject* src, GameObject* parent,
                         std::vector<std::pair<const GameObject*, GameObject*>>& map);
    void activateTree(GameObject* g);
    void runEnable(GameObject* g);
    void runDisable(GameObject* g);
    void runStarts();
    void dispatch(uint32_t hook);
    void sweepDestroyed();
    void destroyNow(GameObject* g);
    void releaseTree(GameObject* g);
    void compactHookLists();
    void buryDead();
    void doSceneSwitch();
    void clearAll();
    void detach(GameObject* g);

    Services services_;
    Time time_;
    Input input_;
    Random random_;
    Routines routines_;
    Screen screen_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Ui> ui_;
    Camera* mainCamera_ = nullptr;
    Renderer* renderer_ = nullptr;

    std::vector<Slot> slots_;
    // Objects swept this frame, freed once nothing points at their components.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    size_t liveCount_ = 0;
    size_t templateCount_ = 0;

    std::vector<Component*> hookLists_[5];
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> pendingActivation_;
    int buildDepth_ = 0;
    bool hookListsDirty_ = false;

    std::vector<SceneEntry> sceneTable_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    bool quit_ = false;
    uint64_t transformEpoch_ = 0;
    uint64_t hierarchyEpoch_ = 0;
    std::function<void()> frameHook_;
    bool keepFrameRate_ = false;

    // Sorted source → copy pairs while instantiate clones components.
    std::vector<std::pair<const GameObject*, GameObject*>> remapTable_;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (GameObject* r : roots_)
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
