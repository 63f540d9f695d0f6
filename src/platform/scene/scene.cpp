/*
 * Keeps scene objects in generation-checked slots and drives their components through awake,
 * onEnable, start, the per-frame hooks, onDisable and onDestroy. New objects and components take
 * effect through activateTree and componentAdded, which queue components in pendingStart_;
 * runStarts then makes them eligible for dispatch. While buildDepth_ is above zero, activation
 * waits in pendingActivation_ until endBuild. Destruction is queued too: sweepDestroyed retires
 * whole trees to graveyard_ and frees them once the hook lists have dropped their raw pointers.
 * tick fixes the order of all this, and scene switches come last because they tear down the tree.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/net/http.h"
#include "platform/physics/physics.h"
#include "platform/services/ads.h"
#include "platform/services/remote_config.h"
#include "platform/tween/tween.h"
#include "platform/widgets/ui.h"

namespace engine {

namespace {
// Must equal the length of hookLists_ in the header, since a position in kHookBits is also the
// index of that hook's list.
constexpr int kHookCount = 5;
constexpr uint32_t kHookBits[kHookCount] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate,
                                            kHookCollision, kHookTrigger};
// Maps one hook bit to its list, so kHookLateUpdate gives 2. An unknown bit falls back to list 0,
// where dispatch's switch then calls nothing.
int hookIndex(uint32_t hook) {
    for (int i = 0; i < kHookCount; ++i)
        if (kHookBits[i] == hook) return i;
    return 0;
}
}  // namespace

// Members are built in declaration order, so Physics, Tweens and Ui receive a scene whose slots_
// and object lists are not constructed yet. Their constructors may keep the reference but must not
// create or look up objects through it.
Scene::Scene(Services services)
    : services_(services),
      routines_(time_),
      physics_(std::make_unique<Physics>(*this)),
      tweens_(std::make_unique<Tweens>(*this)),
      ui_(std::make_unique<Ui>(*this)) {
    slots_.reserve(4096);
    // An ad network that draws over the game (a full-screen ad) takes the pointer first.
    if (auto* overlay = dynamic_cast<InputOverlay*>(services_.ads)) input_.setOverlay(overlay);
}

// Clearing here, before member destruction begins, lets onDisable and onDestroy callbacks still
// reach physics, tweens, ui and the slot table.
Scene::~Scene() {
    clearAll();
}

// ---- objects ----

GameObject* Scene::newObject(std::string name, GameObject* parent, bool isTemplate) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    // Taken after the emplace_back above, which can move the slots. The GameObjects themselves are
    // on the heap, so raw pointers to them survive that growth.
    Slot& s = slots_[index];
    s.obj.reset(new GameObject(this, std::move(name)));
    GameObject* g = s.obj.get();
    g->index_ = index;
    // The slot's current generation goes into the object and so into its handles. Slots start at
    // generation 1, so a handle with generation 0 does not match a fresh slot.
    g->gen_ = s.gen;
    g->template_ = isTemplate;
    g->parent_ = parent;
    if (parent) {
        parent->children_.push_back(g);
    } else if (isTemplate) {
        templates_.push_back(g);
    } else {
        roots_.push_back(g);
    }
    if (isTemplate)
        ++templateCount_;
    else
        ++liveCount_;
    return g;
}

// A parent handle that no longer resolves counts as no parent, so the object becomes a root.
// During a build the new object stays inactive, which is what keeps awake from running on
// components added to it before endBuild.
ObjRef Scene::createObject(std::string name, ObjRef parent) {
    GameObject* p = parent.get();
    GameObject* g = newObject(std::move(name), p, p && p->template_);
    if (!g->template_) activateTree(g);
    return g->ref();
}

ObjRef Scene::createTemplate(std::string name) {
    return newObject(std::move(name), nullptr, true)->ref();
}

// Copies names, flags and transforms but no components. The map is filled parent before child, and
// instantiate clones components in that order. With no parent given, the copy is live even when
// the source is a template.
GameObject* Scene::copyTree(const GameObject* src, GameObject* parent,
                            std::vector<std::pair<const GameObject*, GameObject*>>& map) {
    GameObject* g = newObject(src->name_, parent, parent ? parent->template_ : false);
    g->tag_ = src->tag_;
    g->activeSelf_ = src->activeSelf_;
    g->localPos_ = src->localPos_;
    g->localRot_ = src->localRot_;
    g->localScale_ = src->localScale_;
    map.emplace_back(src, g);
    for (const GameObject* c : src->children_) copyTree(c, g, map);
    return g;
}

// Redirects a handle into the source tree to the matching copy: if the source's child sits in slot
// 3 and its copy in slot 12, a handle to 3 becomes one to 12. Handles to other objects, or to
// objects already gone, come back unchanged. Results are built from their fields because copying
// an ObjRef is itself what triggers remapping.
ObjRef Scene::remap(const ObjRef& src) const {
    const GameObject* g = resolve(src.index_, src.gen_);
    if (!g) return ObjRef(src.scene_, src.index_, src.gen_);
    auto it = std::lower_bound(remapTable_.begin(), remapTable_.end(), g,
                               [](const auto& p, const GameObject* k) { return p.first < k; });
    if (it != remapTable_.end() && it->first == g) {
        const GameObject* d = it->second;
        return ObjRef(const_cast<Scene*>(this), d->index_, d->gen_);
    }
    return ObjRef(src.scene_, src.index_, src.gen_);
}

ObjRef Scene::instantiate(ObjRef source, ObjRef parent) {
    // Throws MissingObject when the source is gone, before anything has been created.
    GameObject* src = source.operator->();
    GameObject* p = parent.get();
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    map.reserve(16);
    // The copy starts as a separate root, so instantiating an object under itself does not make
    // copyTree walk into its own output. It is also still inactive, so attaching components below
    // runs no callbacks.
    GameObject* root = copyTree(src, nullptr, map);
    // Clone components with handle remapping on: every ObjRef copied now that points into
    // the source tree is redirected to the copy.
    remapTable_ = map;
    // The table is ordered by source address for remap's binary search, while map keeps tree order
    // for the cloning loop.
    std::sort(remapTable_.begin(), remapTable_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [s, d] : map) {
        for (auto& c : s->components_) {
            if (c->dead_) continue;
            std::unique_ptr<Component> copy(c->cloner_(*c));
            d->attach(std::move(copy), c->hooks_, c->cloner_);
        }
    }
    // A non-empty table means remapping is on, so it must be emptied before activateTree runs user
    // callbacks; otherwise handles copied in awake would be redirected as well.
    remapTable_.clear();
    if (p) {
        // Reparent keeping the authored local transform.
        std::erase(roots_, root);
        root->parent_ = p;
        p->children_.push_back(root);
        // The copies were counted as live, so under a template parent each one is flagged and
        // moved to the other count: a three-object tree adds 3 to templateCount_ and takes 3 from
        // liveCount_. Returning here skips activation.
        if (p->template_) {
            for (auto& [s, d] : map) {
                d->template_ = true;
                ++templateCount_;
                --liveCount_;
            }
            return root->ref();
        }
    }
    activateTree(root);
    return root->ref();
}

ObjRef Scene::instantiate(ObjRef source, Vec3 position, float rotation, ObjRef parent) {
    // Build inactive-free: set the world pose before anyone's awake sees it.
    ++buildDepth_;
    // With the depth raised, this call only queues the new root, leaving time to set the pose.
    ObjRef r = instantiate(source, parent);
    r->setPosition(position);
    r->setRotation(rotation);
    // Outside a build the depth goes 0, 1, 0, and endBuild, which tolerates a depth of 0, flushes
    // the queue. Inside one it goes 1, 2, 1 and the copy waits for the outer build to end.
    --buildDepth_;
    if (buildDepth_ == 0) endBuild();
    return r;
}

void Scene::destroy(ObjRef obj, float delay) {
    GameObject* g = obj.get();
    if (!g || g->gone_) return;
    // Stores a handle and a due time: a delay of 2 at time 10 falls due at 12. If the object is
    // gone by then, the handle resolves to nothing and the later call returns early.
    if (delay > 0) {
        timedDestroys_.push_back({obj, time_.time() + delay});
        return;
    }
    // The flag keeps an object from entering pendingDestroy_ twice.
    if (g->destroyPending_) return;
    g->destroyPending_ = true;
    pendingDestroy_.push_back(g);
}

namespace {
// Matches one path segment per level and backtracks: with two "menu" objects side by side,
// "menu/start" tries the second if the first has no "start". With activeOnly, an inactive object
// on the way blocks that branch.
const GameObject* findByPath(const std::vector<GameObject*>& level, std::string_view path,
                             bool activeOnly) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const GameObject* g : level) {
        if (g->name() != head) continue;
        if (activeOnly && !g->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return g;
        if (const GameObject* r = findByPath(g->children(), path.substr(slash + 1), activeOnly))
            return r;
    }
    return nullptr;
}
// Depth-first, so a deep descendant of the first root is found before the second root. With
// activeOnly, skipping an inactive object's whole subtree loses nothing, as its descendants cannot
// be active in the hierarchy.
const GameObject* findByName(const std::vector<GameObject*>& level, std::string_view name,
                             bool activeOnly) {
    for (const GameObject* g : level) {
        if (activeOnly && !g->activeInHierarchy()) continue;
        if (g->name() == name) return g;
        if (const GameObject* r = findByName(g->children(), name, activeOnly)) return r;
    }
    return nullptr;
}
// Collects parents before their children. With firstOnly, out must be empty on entry, because a
// non-empty out is the signal that stops the outer levels.
void findTags(const std::vector<GameObject*>& level, std::string_view tag, std::vector<ObjRef>& out,
              bool firstOnly) {
    for (const GameObject* g : level) {
        if (!g->activeInHierarchy()) continue;
        if (g->compareTag(tag)) {
            out.push_back(g->ref());
            if (firstOnly) return;
        }
        findTags(g->children(), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

ObjRef Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos)
        return ObjRef(findByPath(roots_, nameOrPath, true));
    return ObjRef(findByName(roots_, nameOrPath, true));
}

// Takes a plain name: unlike in find, a '/' is compared as part of it.
ObjRef Scene::findIncludingInactive(std::string_view name) const {
    return ObjRef(findByName(roots_, name, false));
}

ObjRef Scene::findWithTag(std::string_view tag) const {
    std::vector<ObjRef> out;
    findTags(roots_, tag, out, true);
    return out.empty() ? ObjRef() : out.front();
}

std::vector<ObjRef> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<ObjRef> out;
    findTags(roots_, tag, out, false);
    return out;
}

// ---- lifecycle ----

void Scene::beginBuild() {
    ++buildDepth_;
}

void Scene::endBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    // The queue is swapped out first, so a callback that runs a build of its own fills a fresh
    // list instead of the one being walked.
    std::vector<GameObject*> pending;
    pending.swap(pendingActivation_);
    for (GameObject* g : pending)
        if (!g->gone_) activateTree(g);
}

void Scene::componentAdded(Component* c) {
    // Registered even when the object is inactive or a template; dispatch skips components that
    // have not started.
    for (int i = 0; i < kHookCount; ++i)
        if (c->hooks_ & kHookBits[i]) hookLists_[i].push_back(c);
    GameObject* g = c->object_;
    if (g->template_ || !g->activeInHierarchy_) return;  // awoken when it becomes active
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // Everything is checked again because awake may have disabled the component, hidden the
    // object, or already caused onEnable through componentEnabledChanged.
    if (c->enabled_ && !c->enabledCalled_ && g->activeInHierarchy_ && !c->dead_) {
        c->enabledCalled_ = true;
        c->onEnable();
        pendingStart_.push_back(c);
    }
}

// Recomputes activeInHierarchy for a subtree whose root's parent chain is settled, running
// awake/onEnable on what became active.
void Scene::activateTree(GameObject* g) {
    if (g->template_) return;
    if (building()) {
        // Compute the flags now; callbacks come when the build ends.
        bool parentActive = !g->parent_ || g->parent_->activeInHierarchy_;
        // A child whose parent is not active yet is not queued; runEnable reaches it through the
        // parent once the build ends.
        if (g->activeSelf_ && parentActive) pendingActivation_.push_back(g);
        return;
    }
    runEnable(g);
}

void Scene::runEnable(GameObject* g) {
    bool parentActive = !g->parent_ || g->parent_->activeInHierarchy_;
    bool active = g->activeSelf_ && parentActive && !g->gone_;
    if (!active) return;
    // An object that is already active skips its own components but still visits its children, so
    // a newly attached subtree is picked up and being queued twice does no harm.
    if (!g->activeInHierarchy_) {
        g->activeInHierarchy_ = true;
        // Iterate by index: callbacks may add components.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            // A component added by a callback in this loop is awoken at once by componentAdded,
            // since the object already counts as active. When the loop reaches it, awoken_ and
            // enabledCalled_ keep it from running twice.
            Component* c = g->components_[i].get();
            if (c->dead_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (!g->activeInHierarchy_) return;  // awake hid its own object
            if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->onEnable();
                if (!c->started_) pendingStart_.push_back(c);
            }
            if (!g->activeInHierarchy_) return;
        }
    }
    // Walks a copy because callbacks may change children_; the parent check skips a child that was
    // moved elsewhere meanwhile.
    std::vector<GameObject*> kids = g->children_;
    for (GameObject* k : kids)
        if (!k->gone_ && k->parent_ == g) runEnable(k);
}

// Children are disabled before their parent, and the flag drops before onDisable runs, so
// callbacks see the object as inactive. An inactive object ends the walk, as nothing below it can
// be active.
void Scene::runDisable(GameObject* g) {
    if (!g->activeInHierarchy_) return;
    std::vector<GameObject*> kids = g->children_;
    for (GameObject* k : kids)
        if (!k->gone_) runDisable(k);
    g->activeInHierarchy_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->dead_) continue;
        routines_.stopOwnedBy(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
}

void Scene::objectActivated(GameObject* g) {
    activateTree(g);
}

void Scene::objectDeactivated(GameObject* g) {
    if (building()) std::erase(pendingActivation_, g);
    runDisable(g);
}

void Scene::componentEnabledChanged(Component* c) {
    GameObject* g = c->object_;
    if (g->template_ || !g->activeInHierarchy_) return;
    // The component may not be awake yet: during runEnable, an earlier component's callback can
    // enable a later one. It is awoken here, and runEnable's loop then passes over it.
    if (c->enabled_ && !c->enabledCalled_) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        c->enabledCalled_ = true;
        c->onEnable();
        if (!c->started_) pendingStart_.push_back(c);
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Scene::runStarts() {
    // start may create or enable more components, which land in the fresh pendingStart_ and are
    // started by the next pass of this loop, within the same call.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A component disabled and re-enabled before its start is queued twice; the started_
            // check lets only the first entry through.
            if (c->dead_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                continue;  // starts when it is next enabled
            }
            c->started_ = true;
            c->start();
        }
    }
}

void Scene::dispatch(uint32_t hook) {
    std::vector<Component*>& list = hookLists_[hookIndex(hook)];
    // The length is fixed up front, so components added by a callback wait for the next dispatch.
    // Indexing, rather than iterators, survives the list reallocating when they are appended.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->dead_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        switch (hook) {
            case kHookUpdate:
                c->update();
                break;
            case kHookFixedUpdate:
                c->fixedUpdate();
                break;
            case kHookLateUpdate:
                c->lateUpdate();
                break;
            default:
                break;
        }
    }
}

// ---- destroy ----

void Scene::detach(GameObject* g) {
    if (g->parent_) {
        std::erase(g->parent_->children_, g);
        g->parent_ = nullptr;
    } else if (g->template_) {
        std::erase(templates_, g);
    } else {
        std::erase(roots_, g);
    }
}

void Scene::releaseTree(GameObject* g) {
    // Children first, in reverse order (the way they were built up).
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) releaseTree(*it);
    for (auto it = g->components_.rbegin(); it != g->components_.rend(); ++it) {
        Component* c = it->get();
        if (c->dead_) continue;
        routines_.stopOwnedBy(c);
        // Objects that were never activated have no awake to balance, so their components get no
        // onDestroy.
        if (c->awoken_ && !g->template_) c->onDestroy();
        c->dead_ = true;
    }
    g->gone_ = true;
    hookListsDirty_ = true;
}

void Scene::destroyNow(GameObject* g) {
    if (g->gone_) return;
    // Disabling comes first so that onDisable precedes onDestroy. Handles still resolve during
    // both, because generations change only in the loop below.
    if (!g->template_) runDisable(g);
    releaseTree(g);
    detach(g);
    // Free the slots: bumping the generation turns every handle into none.
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (GameObject* k : o->children_) stack.push_back(k);
        // The object moves to graveyard_ rather than being deleted, since hook lists and
        // pendingStart_ may still point at its components. If slot 7 was at generation 1, it goes
        // to 2, and an old handle (7, 1) stays empty even after the slot is reused.
        Slot& s = slots_[o->index_];
        if (o->template_)
            --templateCount_;
        else
            --liveCount_;
        graveyard_.push_back(std::move(s.obj));
        ++s.gen;
        freeSlots_.push_back(o->index_);
    }
    // Reading the camera's dead flag is valid here because its object is still held in graveyard_.
    if (mainCamera_ && mainCamera_->dead()) mainCamera_ = nullptr;
}

void Scene::buryDead() {
    // The hook lists still point at the dead components: drop them before freeing.
    compactHookLists();
    graveyard_.clear();
}

void Scene::sweepDestroyed() {
    if (!timedDestroys_.empty()) {
        double now = time_.time();
        std::vector<TimedDestroy> due;
        std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
            if (t.at > now) return false;
            due.push_back(t);
            return true;
        });
        // Due entries are handed to destroy after the list has been trimmed, and join
        // pendingDestroy_ in time for the loop below to sweep them in this frame.
        for (auto& t : due) destroy(t.obj);
    }
    // Repeats because onDisable or onDestroy may ask for further destroys, which form the next
    // batch.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // An object may also be inside another doomed tree: resolve by handle each time.
        std::vector<ObjRef> refs;
        refs.reserve(batch.size());
        for (GameObject* g : batch) refs.push_back(g->ref());
        for (ObjRef& r : refs)
            if (GameObject* g = r.get()) destroyNow(g);
    }
    buryDead();
}

void Scene::compactHookLists() {
    // The dirty flag, set by releaseTree, spares frames without destruction a scan of the lists.
    if (!hookListsDirty_) return;
    hookListsDirty_ = false;
    for (auto& list : hookLists_) std::erase_if(list, [](Component* c) { return c->dead_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->dead_; });
}

// ---- loop ----

void Scene::tick(double realDelta) {
    if (frameHook_) {
        frameHook_();
        // A hook's queries (an autopilot's rays) push moved transforms into the world; doing so
        // after every hook keeps a run and its replay, which has no such queries, alike.
        physics_->syncTransforms();
    }
    // Reset after the frame hook, so a request made inside the hook is dropped, while one made
    // later in the frame is still readable after tick returns.
    keepFrameRate_ = false;
    time_.beginFrame(realDelta);
    // Components enabled since the last runStarts get start before their first fixedUpdate. The
    // later calls do the same for those enabled by contacts or UI input; ones enabled during
    // update wait for the next tick.
    runStarts();
    while (time_.nextFixedStep()) {
        dispatch(kHookFixedUpdate);
        physics_->step(time_.fixedDeltaTime());
        physics_->deliverContacts();
        runStarts();
    }
    time_.endFixedSteps();
    input_.beginFrame();
    ui_->processInput();
    runStarts();
    dispatch(kHookUpdate);
    routines_.resumeFrame();
    dispatch(kHookLateUpdate);
    tweens_->update();
    if (tweens_->anyEnding() || input_.pointerHeld() || input_.pointerDown()) keepFrameRate_ = true;
    // Outside services advance once a frame on the main thread, never blocking.
    if (services_.http) services_.http->poll();
    if (services_.ads) services_.ads->update(time_.unscaledTime());
    if (services_.remoteConfig) services_.remoteConfig->update();
    if (renderer_) renderer_->draw(*this);
    routines_.resumeEndOfFrame();
    // Runs after drawing and the end-of-frame routines, so objects marked for destruction this
    // frame still exist for both.
    sweepDestroyed();
    doSceneSwitch();
}

// ---- scenes ----

void Scene::registerScene(int index, std::string name, std::function<void(Scene&)> build) {
    sceneTable_.push_back({index, std::move(name), std::move(build)});
}

void Scene::loadScene(std::string_view name) {
    pendingScene_ = std::string(name);
}

void Scene::loadScene(int index) {
    // An unknown index leaves any earlier request in place; if an index was registered twice, the
    // later entry wins.
    for (auto& e : sceneTable_)
        if (e.index == index) pendingScene_ = e.name;
}

std::shared_ptr<SceneLoad> Scene::loadSceneAsync(int index) {
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->index = index;
    return pendingLoad_;
}

void Scene::doSceneSwitch() {
    if (pendingLoad_) {
        // Asynchronous loads report progress for a few frames, then switch.
        auto load = pendingLoad_;
        // Progress reads 0.3, then 0.6, then 0.9 at the end of successive ticks. On the third it
        // jumps to 1, isDone is set, and the switch follows in the same call.
        load->progress = std::min(0.9f, load->progress + 0.3f);
        if (load->progress >= 0.9f) {
            pendingLoad_.reset();
            for (auto& e : sceneTable_)
                if (e.index == load->index) pendingScene_ = e.name;
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    if (pendingScene_.empty()) return;
    std::string name;
    // Emptying pendingScene_ before loading means a loadScene call made by the builder is kept for
    // the end of a later tick.
    name.swap(pendingScene_);
    loadSceneNow(name);
}

void Scene::clearAll() {
    // Walks copies because destroyNow removes each root from the original list. Live objects go
    // before templates, so their onDestroy callbacks can still resolve template handles.
    std::vector<GameObject*> all = roots_;
    for (GameObject* g : all) destroyNow(g);
    std::vector<GameObject*> tpl = templates_;
    for (GameObject* g : tpl) destroyNow(g);
    // These lists hold raw pointers or handles to objects that buryDead is about to free, so they
    // are emptied first.
    pendingDestroy_.clear();
    timedDestroys_.clear();
    pendingActivation_.clear();
    buryDead();
    routines_.stopAll();
    tweens_->killAll();
    mainCamera_ = nullptr;
}

void Scene::loadSceneNow(std::string_view name) {
    const SceneEntry* entry = nullptr;
    for (auto& e : sceneTable_)
        if (e.name == name) entry = &e;
    // An unknown name is logged and the current scene stays up, since clearing happens only after
    // this check.
    if (!entry) {
        log("Scene not found: " + std::string(name));
        return;
    }
    clearAll();
    activeScene_ = entry->name;
    // Wrapping the builder defers awake and onEnable until endBuild. Templates were cleared as
    // well, so the builder has to create those it needs.
    beginBuild();
    entry->build(*this);
    endBuild();
}

}  // namespace engine
