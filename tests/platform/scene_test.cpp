/*
 * Pins down the scene's object rules: callback order, handle lifetime, template copies, lookup,
 * and transform maths and stamps. The lifecycle tests attach Recorder components that write to one
 * shared journal, then compare it with the exact expected sequence. Hiding and showing act at
 * once, while destruction waits for the end of a frame, so tests of it must run a frame before
 * they expect handles to be empty. Later tests build small hierarchies directly and compare
 * handles, positions or stamps before and after a change.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

struct Lifecycle : ::testing::Test {
    Scene scene;
    HeadlessRunner run{scene};
    // One journal serves the recorders of a test, so the order of callbacks across different
    // objects can be read from a single list.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // Leave updates false when a test runs frames but compares only lifecycle entries; with true
    // the journal also gets an update entry per frame.
    Recorder* add(ObjRef obj, std::string label, bool updates = false) {
        return obj->addComponent<Recorder>(journal, std::move(label), updates);
    }
};

TEST_F(Lifecycle, NewObjectRunsAwakeEnableStartThenUpdate) {
    ObjRef o = scene.createObject("o");
    add(o, "a", true);
    run.frames(2);
    EXPECT_EQ(*journal, (Journal{"a:awake", "a:onEnable", "a:start", "a:update", "a:update"}));
}

TEST_F(Lifecycle, HideAndShowRunDisableAndEnableOnly) {
    ObjRef parent = scene.createObject("p");
    ObjRef child = scene.createObject("c", parent);
    add(parent, "p");
    add(child, "c");
    // This frame gets start out of the way, so that after the clear the journal holds only what
    // hiding and showing cause.
    run.frames(1);
    journal->clear();
    parent->setActive(false);
    // No frame has run since setActive(), so the callbacks came from inside the call, child before
    // parent.
    EXPECT_EQ(*journal, (Journal{"c:onDisable", "p:onDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Hiding a parent leaves the child's own flag set, which is why showing the parent alone
    // brings the child back.
    EXPECT_TRUE(child->activeSelf());
    journal->clear();
    parent->setActive(true);
    run.frames(1);
    // Enabling goes parent first, the reverse of disabling, and the extra frame adds no second
    // awake or start.
    EXPECT_EQ(*journal, (Journal{"p:onEnable", "c:onEnable"}));
}

TEST_F(Lifecycle, DestroyRunsDisableThenDestroyChildrenFirstAtEndOfFrame) {
    ObjRef parent = scene.createObject("p");
    ObjRef child = scene.createObject("c", parent);
    add(parent, "p");
    add(child, "c");
    run.frames(1);
    journal->clear();
    parent->destroy();
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(parent);  // alive until the frame ends
    run.frames(1);
    // Two passes over the tree: both objects are disabled before either is destroyed, child first
    // each time.
    EXPECT_EQ(*journal, (Journal{"c:onDisable", "p:onDisable", "c:onDestroy", "p:onDestroy"}));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
}

TEST_F(Lifecycle, ObjectCreatedHiddenAwakesOnlyWhenShown) {
    ObjRef o = scene.createObject("o");
    // Hide before adding the component, so that it is attached to an object that is already
    // inactive.
    o->setActive(false);
    add(o, "h");
    run.frames(1);
    EXPECT_TRUE(journal->empty());
    o->setActive(true);
    run.frames(1);
    EXPECT_EQ(*journal, (Journal{"h:awake", "h:onEnable", "h:start"}));
}

TEST_F(Lifecycle, BuildDefersAwakeUntilEveryComponentExists) {
    scene.beginBuild();
    ObjRef a = scene.createObject("a");
    add(a, "a");
    ObjRef b = scene.createObject("b");
    EXPECT_TRUE(journal->empty());
    add(b, "b");
    scene.endBuild();
    // endBuild() goes object by object in creation order, so a is enabled before b awakes. No
    // start appears because no frame has run.
    EXPECT_EQ(*journal, (Journal{"a:awake", "a:onEnable", "b:awake", "b:onEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButKeepsRoutines) {
    ObjRef o = scene.createObject("o");
    Recorder* r = add(o, "r", true);
    r->startRoutine(r->tick());
    run.frames(1);
    journal->clear();
    r->setEnabled(false);
    int ticks = r->ticks;
    run.frames(2);
    EXPECT_EQ(*journal, (Journal{"r:onDisable"}));
    // One tick per frame goes on while the component is disabled. Deactivating the whole object is
    // what ends its routines.
    EXPECT_EQ(r->ticks, ticks + 2);
}

TEST(Handles, DestroyedObjectIsAliveUntilFrameEndThenNoneAndThrows) {
    Scene scene;
    HeadlessRunner run(scene);
    ObjRef o = scene.createObject("o");
    // A second handle shows that destruction empties copies too, not just the handle passed to
    // destroy().
    ObjRef copy = o;
    scene.destroy(o);
    EXPECT_TRUE(o != nullptr);
    EXPECT_EQ(o->name(), "o");
    run.frames(1);
    EXPECT_TRUE(o == nullptr);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_THROW(o->name(), MissingObject);
    // The freed slot is reused without reviving old handles.
    ObjRef fresh = scene.createObject("fresh");
    EXPECT_TRUE(o == nullptr);
    EXPECT_TRUE(fresh != nullptr);
}

TEST(Handles, ComponentRefDiesWithItsObject) {
    Scene scene;
    HeadlessRunner run(scene);
    ObjRef o = scene.createObject("o");
    Ref<Recorder> r = o->addComponent<Recorder>();
    EXPECT_TRUE(r);
    o->destroy();
    run.frames(1);
    EXPECT_FALSE(r);
    // Access through a dead component handle throws, just as it does for an object handle.
    EXPECT_THROW((void)r->label, MissingObject);
}

TEST(Handles, DelayedDestroyWaitsGameTime) {
    Scene scene;
    HeadlessRunner run(scene);
    ObjRef o = scene.createObject("o");
    scene.destroy(o, 0.5f);
    // 0.4 seconds is short of the 0.5 delay; the next 0.2 pass it and also leave frames for the
    // removal.
    run.seconds(0.4);
    EXPECT_TRUE(o);
    run.seconds(0.2);
    EXPECT_FALSE(o);
}

// A component referencing a child of its own template, and one outside it.
struct Holder : Component {
    ObjRef target;
    ObjRef outside;
    std::vector<ObjRef> list;
    Ref<Recorder> rec;
};

TEST(Instantiate, InternalReferencesPointIntoTheCopy) {
    Scene scene;
    HeadlessRunner run(scene);
    ObjRef outside = scene.createObject("world");
    ObjRef tpl = scene.createTemplate("enemy");
    ObjRef barrel = scene.createObject("barrel", tpl);
    auto* rec = barrel->addComponent<Recorder>();
    auto* h = tpl->addComponent<Holder>();
    h->target = barrel;
    h->outside = outside;
    // The list holds the template root as well as a child, so a reference back to the root is
    // covered too.
    h->list = {barrel, tpl};
    h->rec = rec;
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_TRUE(barrel->isTemplate());

    ObjRef copy = scene.instantiate(tpl, {3, 4, 0}, 90);
    auto* hc = copy->getComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    ObjRef copyBarrel = copy->find("barrel");
    EXPECT_TRUE(copyBarrel);
    EXPECT_EQ(hc->target, copyBarrel);
    EXPECT_NE(hc->target, barrel);
    // The target lies outside the template's tree, so the copy keeps pointing at the same object.
    EXPECT_EQ(hc->outside, outside);
    EXPECT_EQ(hc->list[0], copyBarrel);
    EXPECT_EQ(hc->list[1], copy);
    EXPECT_EQ(hc->rec.get(), copyBarrel->getComponent<Recorder>());
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_FLOAT_EQ(copy->position().x, 3);
    EXPECT_FLOAT_EQ(copy->rotation(), 90);
    // The template itself got no callbacks; the copy did.
    EXPECT_TRUE(rec->journal->size() == 2);
    // The entries are read through the template's component though the copy caused them: the two
    // share one journal.
    EXPECT_EQ((*rec->journal)[0], "r:awake");
}

TEST(Instantiate, KeepsAuthoredActiveFlagsAndParent) {
    Scene scene;
    HeadlessRunner run(scene);
    ObjRef parent = scene.createObject("spawn");
    ObjRef tpl = scene.createTemplate("t");
    ObjRef hidden = scene.createObject("hidden", tpl);
    hidden->setActive(false);
    ObjRef copy = scene.instantiate(tpl, parent);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_FALSE(copy->find("hidden")->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy());
    // Counts the parent, the copy and the copied child; the template and its own child are left
    // out, or this would be 5.
    EXPECT_EQ(scene.liveObjectCount(), 3u);
}

TEST(Find, ByNamePathIndexAndTag) {
    Scene scene;
    ObjRef root = scene.createObject("canvas");
    ObjRef area = scene.createObject("characterarea", root);
    ObjRef level = scene.createObject("level", area);
    level->setTag("enemy");
    EXPECT_EQ(area->find("level"), level);
    EXPECT_EQ(root->find("characterarea/level"), level);
    // A failed find() gives an empty handle, while child() with an index out of range throws.
    EXPECT_FALSE(root->find("characterarea/nothing"));
    EXPECT_EQ(root->child(0), area);
    EXPECT_THROW(root->child(3), MissingObject);
    EXPECT_EQ(scene.find("level"), level);
    EXPECT_EQ(scene.find("canvas/characterarea/level"), level);
    EXPECT_EQ(scene.findWithTag("enemy"), level);
    area->setActive(false);
    // The level's own flag is still set; its hidden parent is enough to keep it out of find().
    EXPECT_FALSE(scene.find("level"));
    EXPECT_EQ(scene.findIncludingInactive("level"), level);
}

TEST(Transform, WorldValuesComposeThroughParents) {
    Scene scene;
    ObjRef p = scene.createObject("p");
    p->setPosition(Vec3{10, 0, 0});
    p->setRotation(90);
    p->setLocalScale({2, 2, 1});
    ObjRef c = scene.createObject("c", p);
    c->setLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->position().x, 10, 1e-4);
    // Scale, then rotate, then move: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2), and
    // lands at (10, 2).
    EXPECT_NEAR(c->position().y, 2, 1e-4);
    c->setPosition(Vec3{10, -4, 0});
    // The same steps undone: (10, -4) less the parent's position is (0, -4), turned back it is
    // (-4, 0), and halved (-2, 0).
    EXPECT_NEAR(c->localPosition().x, -2, 1e-4);
    EXPECT_NEAR(c->localPosition().y, 0, 1e-4);
    // Reparenting keeps the world position.
    c->setParent({});
    EXPECT_NEAR(c->position().y, -4, 1e-4);
}

}  // namespace

// Physics finds moved bodies by these stamps, so a write of the same value must not count as a
// move and every real change (or a new parent) must.
TEST(TransformStamps, OnlyRealChangesAndReparentingMoveTheStamp) {
    Scene scene;
    ObjRef parent = scene.createObject("parent");
    ObjRef child = scene.createObject("child");
    child->setLocalPosition({1, 2, 0});
    child->setLocalRotation(30);
    uint64_t before = child->transformStamp();
    child->setLocalPosition({1, 2, 0});
    child->setLocalRotation(30);
    // The scale was not set before, so this write matches the default and must leave the stamp
    // alone.
    child->setLocalScale({1, 1, 1});
    EXPECT_EQ(child->transformStamp(), before);

    uint64_t epoch = scene.transformEpoch();
    child->setLocalPosition({1, 2.5f, 0});
    EXPECT_GT(child->transformStamp(), epoch);
    // Read the epoch again, or the stamp from the move above would already satisfy the next check.
    epoch = scene.transformEpoch();
    child->setParent(parent);
    EXPECT_GT(child->transformStamp(), epoch) << "a new parent moves the world pose";
    // The latest change sets the scene's epoch, so the two are equal until something else moves.
    EXPECT_EQ(scene.transformEpoch(), child->transformStamp());
}
