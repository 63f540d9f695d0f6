/*
 * Builds small scenes on a canvas 1080 wide and 1920 high, then checks where rects land, which
 * widget a pointer press reaches and how the widgets react. Input goes through the headless
 * runner, or straight into the scene's input queue followed by a frame, so hits, focus and clicks
 * are resolved by the same UI pass as in a running scene. The base fixture logs button clicks by
 * name in one shared list, and most of the hit tests compare that list with the expected order.
 * The input field and scroll tests extend the fixture with a ready-made widget. The rich text
 * tests need no canvas and look at the parsed runs directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/rich_text.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "platform/widgets/vertical_layout_group.h"

using namespace engine;

namespace {

// Compares position and size separately, with a small absolute tolerance because rects come out of
// float anchor and pivot arithmetic.
void expectRect(Rect r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.w, want.w, 1e-3);
    EXPECT_NEAR(r.h, want.h, 1e-3);
}

// The order of the members matters: the runner is initialised with a reference to the scene, so
// the scene has to be declared first. It is then also destroyed last.
struct UiFixture : ::testing::Test {
    Scene scene;
    HeadlessRunner run{scene};
    ObjRef canvas;
    std::vector<std::string> clicks;

    void SetUp() override { canvas = makeCanvas("canvas", 0); }

    // Tests with several canvases pass different orders, since the sorting order and not the time
    // of creation decides which canvas is on top.
    ObjRef makeCanvas(std::string name, int order) {
        ObjRef c = scene.createObject(std::move(name));
        c->addComponent<RectTransform>();
        c->addComponent<Canvas>()->sortingOrder = order;
        return c;
    }

    // A centred rect of `size` at `at` from the parent's bottom-left corner (on the canvas: a
    // screen point).
    ObjRef box(std::string name, ObjRef parent, Vec2 at, Vec2 size) {
        ObjRef o = scene.createObject(std::move(name), parent);
        o->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, at, size);
        return o;
    }

    // The Image is what a pointer hits; the Button only reacts to it. The name is copied into both
    // the object and the listener, so box() gets a copy here and the listener can log it long
    // after this call returned.
    ObjRef button(std::string name, ObjRef parent, Vec2 at, Vec2 size = {200, 100}) {
        ObjRef o = box(name, parent, at, size);
        o->addComponent<Image>();
        o->addComponent<Button>()->onClick.add([this, name] { clicks.push_back(name); });
        return o;
    }
};

// ---- rects ----

struct RectCase {
    // Input and expected world rect of one placement. On each axis the size is the anchor span
    // times the parent's size plus sizeDelta, and the pivot sits at the anchor plus the anchored
    // offset.
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect want;
};

// Covers point anchors, where sizeDelta is the whole size, and spread anchors, where it is added
// to the span. "stretched with inset" has a span of 400 × 200 and a delta of (-20, -40), which
// gives 380 × 160 about the panel's centre, so it starts at (350, 880).
TEST_F(UiFixture, AnchorsPivotAndSizePlaceTheRect) {
    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});  // x 340..740, y 860..1060
    const RectCase cases[] = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 935, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {630, 990, 100, 50}},
        {"bottom-left, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 6},
         {10, 10},
         {345, 866, 10, 10}},
        {"stretched with inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {350, 880, 380, 160}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.label);
        ObjRef o = scene.createObject("child", panel);
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchored);
        // For the top-right case the anchor is the panel corner (740, 1060). The offset moves the
        // pivot to (730, 1040), and as the pivot is the rect's own top-right corner, the rect
        // starts 100 further left and 50 further down, at (630, 990).
        expectRect(rt->worldRect(), c.want);
    }
}

TEST_F(UiFixture, StretchInsetsAndScaleAboutThePivot) {
    ObjRef full = scene.createObject("full", canvas);
    auto* rt = full->addComponent<RectTransform>();
    // The insets are left, bottom, right, top: the width is 1080 - 10 - 30 = 1040 and the height
    // is 1920 - 20 - 40 = 1860.
    rt->stretch(10, 20, 30, 40);
    expectRect(rt->worldRect(), {10, 20, 1040, 1860});

    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});
    panel->getComponent<RectTransform>()->setPivot({0, 0});  // bottom-left corner at 540, 960
    // Scaling keeps the pivot in place, so the corner stays at (540, 960) and the 400 × 200 panel
    // covers 200 × 100 from there.
    panel->setLocalScale(0.5f);
    expectRect(panel->getComponent<RectTransform>()->worldRect(), {540, 960, 200, 100});
    ObjRef child = scene.createObject("child", panel);
    auto* crt = child->addComponent<RectTransform>();
    crt->place({1, 1}, {1, 1}, {0, 0}, {100, 100});
    // The child hangs in the scaled panel's top-right corner, (740, 1060). Its 100 × 100 size is
    // halved along with the panel, so it starts at (690, 1010).
    expectRect(crt->worldRect(), {690, 1010, 50, 50});
}

TEST_F(UiFixture, ChildFollowsItsAnchorWhenTheParentResizes) {
    ObjRef panel = box("panel", canvas, {540, 960}, {400, 200});
    ObjRef top = scene.createObject("top", panel);
    auto* rt = top->addComponent<RectTransform>();
    rt->place({0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 20});
    // The panel's top edge is at 1060. The child's top edge hangs 10 below it, at 1050, and its 20
    // height puts the bottom at 1030.
    expectRect(rt->worldRect(), {490, 1030, 100, 20});
    // The panel grows about its centre, so its top edge rises by 100, from 1060 to 1160. The child
    // rises by the same 100 while its stored offset stays as it was.
    panel->getComponent<RectTransform>()->setSizeDelta({400, 400});
    expectRect(rt->worldRect(), {490, 1130, 100, 20});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, -10}));
}

TEST_F(UiFixture, MovingTheObjectIsAdoptedAsTheAnchoredPosition) {
    ObjRef o = box("o", canvas, {100, 100}, {50, 50});
    auto* rt = o->getComponent<RectTransform>();
    // The canvas has its bottom-left corner at the origin, so for a child anchored there the world
    // position and the anchored position are the same numbers. The rect starts half its size
    // before that point.
    o->setPosition(Vec3{300, 400, 0});
    expectRect(rt->worldRect(), {275, 375, 50, 50});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{300, 400}));

    scene.tweens().move(o, Vec3{500, 400, 0}, 0.5f).setEase(Ease::Linear);
    run.seconds(0.25);
    // Half of a linear move from 300 to 500. The speed is 400 units a second, so the tolerance of
    // 2 allows for 5 ms of frame timing.
    EXPECT_NEAR(rt->worldRect().center().x, 400, 2);
    // 0.55 s in total is past the end of the tween, so the object must rest exactly on the target
    // and not overshoot.
    run.seconds(0.3);
    expectRect(rt->worldRect(), {475, 375, 50, 50});
}

// ---- hits and clicks ----

TEST_F(UiFixture, TopmostOverlappingButtonTakesTheClick) {
    // With the default size of 200 × 100, "under" spans x 400..600 and "over" spans 450..650. That
    // leaves 400..450 where only "under" can be hit.
    button("under", canvas, {500, 500});
    button("over", canvas, {550, 500});  // later sibling: drawn on top
    ObjRef high = makeCanvas("high", 5);
    ObjRef low = makeCanvas("low", -5);  // enabled later but sorted below
    button("lowButton", low, {900, 900});
    button("highButton", high, {900, 900});
    ObjRef parent = button("parent", canvas, {300, 1500}, {300, 300});
    button("child", parent, {30, 30}, {100, 100});  // drawn after its parent, at 180, 1380

    run.tap({520, 500});  // both "under" and "over" cover it
    run.tap({430, 500});  // only "under"
    run.tap({900, 900});
    run.tap({180, 1380});
    // The parent's centre lies outside the child, which spans x 130..230 and y 1330..1430, so the
    // parent gets its own click.
    run.tap({300, 1500});
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "highButton", "child", "parent"}));
}

// A click needs the press and the release on the same button. The button that took the press is
// remembered while the pointer is away from it.
TEST_F(UiFixture, PressAndReleaseOnDifferentButtonsClickNeither) {
    button("a", canvas, {300, 300});
    button("b", canvas, {800, 300});
    run.press({300, 300});
    run.drag({800, 300});
    run.release();
    EXPECT_TRUE(clicks.empty());
    // Leaving a button and coming back before the release still clicks it.
    run.press({300, 300});
    run.drag({800, 300});
    // pressedButton() still returns "a" here, so it can be dereferenced although the pointer is
    // over "b"; just its pressed() state drops until the pointer comes back.
    EXPECT_FALSE(scene.ui().pressedButton()->pressed());
    run.drag({300, 300});
    EXPECT_TRUE(scene.ui().pressedButton()->pressed());
    run.release();
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

// Both events are queued before a single frame runs. They have to be handled one after the other:
// looking only at the pointer's state at the end of the frame would miss the press.
TEST_F(UiFixture, PressAndReleaseInOneFrameClick) {
    button("a", canvas, {300, 300});
    scene.input().pushPointerDown({300, 300});
    scene.input().pushPointerUp({300, 300});
    run.frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(UiFixture, RemovedListenersDoNotFire) {
    ObjRef b = button("b", canvas, {300, 300});
    auto* btn = b->getComponent<Button>();
    std::vector<int> fired;
    // add() returns the id that remove() takes. The listener that logs into clicks was added
    // earlier by button(), so it runs before these.
    int first = btn->onClick.add([&] { fired.push_back(1); });
    int second = btn->onClick.add([&] { fired.push_back(2); });
    // A listener that removes a later one: the later one does not run in the same click.
    btn->onClick.add([&] { btn->onClick.remove(first); });
    btn->onClick.remove(second);
    // Removing an id that is not registered changes nothing and must not disturb the other
    // listeners.
    btn->onClick.remove(9999);
    // The first tap logs 1 and then runs the listener that removes it. The second tap finds it
    // gone, and removing it again is harmless, so 1 is logged just once over both taps.
    run.tap({300, 300});
    run.tap({300, 300});
    EXPECT_EQ(fired, (std::vector<int>{1}));
    btn->onClick.clear();
    run.tap({300, 300});
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "b"}));  // cleared with the others
}

// Rule: a non-interactable button still takes the press (nothing beneath clicks); a hidden
// button or a graphic that is not a raycast target lets the press through.
TEST_F(UiFixture, BlockedAndHiddenButtonsFollowTheHitRule) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table must not capture anything; each
        // reaches what it changes through the object passed in.
        void (*alter)(ObjRef top);
        std::vector<std::string> want;
        bool clickByCode;  // Ui::click skips occlusion but not the button's own state
    };
    const Case cases[] = {
        {"non-interactable blocks",
         [](ObjRef t) { t->getComponent<Button>()->interactable = false; },
         {},
         false},
        {"hidden passes through", [](ObjRef t) { t->setActive(false); }, {"under"}, false},
        {"hidden parent passes through",
         [](ObjRef t) { t->parent()->setActive(false); },
         {"under"},
         false},
        {"not a raycast target passes through",
         [](ObjRef t) { t->getComponent<Image>()->raycastTarget = false; },
         {"under"},
         true},
        {"disabled graphic passes through",
         [](ObjRef t) { t->getComponent<Image>()->setEnabled(false); },
         {"under"},
         true},
        {"untouched top clicks", [](ObjRef) {}, {"top"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clicks.clear();
        ObjRef group = scene.createObject("group", canvas);
        // The group and the holder both fill the canvas, so (500, 500) is the same screen point
        // for "under" and "top" even though they have different parents.
        group->addComponent<RectTransform>()->stretch();
        button("under", group, {500, 500});
        ObjRef holder = scene.createObject("holder", group);
        holder->addComponent<RectTransform>()->stretch();
        ObjRef top = button("top", holder, {500, 500});
        c.alter(top);
        run.tap({500, 500});
        EXPECT_EQ(clicks, c.want);
        // Has to come after the check of clicks, because a successful click by code adds another
        // "top" to the list. The list is emptied again at the start of the next case.
        EXPECT_EQ(scene.ui().click(top), c.clickByCode);
        // The cases reuse the same names at the same point, so a button left over from one case
        // could take a tap in the next without the log showing the difference.
        group->destroy();
        run.frames(1);
    }
}

// The lookup by name skips inactive objects, while a button that is not interactable is turned
// down by the click itself. An unknown name gives false too, so a caller can't tell these cases
// apart from the result alone.
TEST_F(UiFixture, ClickByNameChecksActiveAndInteractable) {
    ObjRef a = button("play", canvas, {300, 300});
    EXPECT_EQ(scene.ui().findButton("play"), a);
    EXPECT_TRUE(scene.ui().click("play"));
    a->getComponent<Button>()->interactable = false;
    EXPECT_FALSE(scene.ui().click("play"));
    a->getComponent<Button>()->interactable = true;
    a->setActive(false);
    EXPECT_FALSE(scene.ui().click("play"));
    EXPECT_FALSE(scene.ui().findButton("play"));
    EXPECT_FALSE(scene.ui().click("missing"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

TEST_F(UiFixture, PressesOnUiAreReportedForTheGame) {
    ObjRef panel = box("panel", canvas, {540, 960}, {200, 200});
    panel->addComponent<Image>();  // a plain image, no button: still blocks
    ObjRef label = box("label", canvas, {100, 100}, {200, 200});
    label->addComponent<Text>()->setText("score");  // labels take no hits
    run.press({540, 960});
    EXPECT_TRUE(scene.ui().pressConsumedByUi());
    EXPECT_TRUE(scene.ui().pointerOverUi());
    // run.press() has already run the frame of the press, so one more frame is enough to end the
    // one-frame flag. pressStartedOnUi() stays set while the pointer is down, which lets game code
    // ignore the whole gesture.
    run.frames(1);
    EXPECT_FALSE(scene.ui().pressConsumedByUi());  // only in the frame of the press
    EXPECT_TRUE(scene.ui().pressStartedOnUi());
    run.release();
    run.press({100, 100});
    EXPECT_FALSE(scene.ui().pressConsumedByUi());
    EXPECT_FALSE(scene.ui().pressStartedOnUi());
    run.release();
}

// The mask covers y 760..1160. Both buttons are active and on the screen, so the mask alone keeps
// the second tap from clicking.
TEST_F(UiFixture, MaskedContentTakesNoHitsOutsideTheMask) {
    ObjRef view = box("view", canvas, {540, 960}, {400, 400});
    view->addComponent<RectMask>();
    button("inside", view, {200, 200});
    button("outside", view, {200, 600});  // centre at 1360: above the mask
    run.tap({540, 960});
    run.tap({540, 1360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"inside"}));
}

// The walk goes through the canvases by sorting order and visits each parent before its children.
// "top" was created before "view" but comes later because its canvas has order 1. Inactive objects
// are left out.
TEST_F(UiFixture, NodesComeInDrawOrderWithRectsAndClips) {
    ObjRef top = makeCanvas("top", 1);
    box("onTop", top, {540, 960}, {10, 10});
    ObjRef view = box("view", canvas, {540, 960}, {400, 400});
    view->addComponent<RectMask>();
    ObjRef row = box("row", view, {200, 350}, {400, 200});  // pokes out of the top
    ObjRef hidden = box("hidden", canvas, {0, 0}, {10, 10});
    hidden->setActive(false);
    std::vector<std::string> names;
    scene.ui().forEachNode([&](const UiNode& n) {
        names.push_back(n.object->name());
        if (n.object->name() == "row") {
            // The node reports the full rect, not the visible part: the row spans y 1010..1210,
            // which is 50 above the mask's top edge at 1160. The clip rect comes separately, for
            // the drawer to apply.
            expectRect(n.world, row->getComponent<RectTransform>()->worldRect());
            EXPECT_TRUE(n.clipped);
            expectRect(n.clip, {340, 760, 400, 400});
            // Depth counts from the canvas: canvas 0, view 1, row 2.
            EXPECT_EQ(n.depth, 2);
        }
        if (n.object->name() == "view") {
            EXPECT_FALSE(n.clipped);  // a mask clips what is below it
        }
    });
    EXPECT_EQ(names, (std::vector<std::string>{"canvas", "view", "row", "top", "onTop"}));
}

// ---- widgets ----

TEST_F(UiFixture, SliderAndFillClampToTheirRange) {
    ObjRef s = box("slider", canvas, {540, 960}, {1000, 40});
    ObjRef fill = scene.createObject("fill", s);
    // With a sizeDelta of zero nothing is added to the fill's anchor span, so its size is exactly
    // the share of the slider that it covers.
    fill->addComponent<RectTransform>()->setSizeDelta({0, 0});
    auto* slider = s->addComponent<Slider>();
    slider->fillRect = fill;
    std::vector<float> changes;
    slider->onValueChanged.add([&](float v) { changes.push_back(v); });
    slider->setValue(1.7f);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slider->normalizedValue(), 1);
    slider->setValue(-3);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(0);  // unchanged: no notification
    slider->setValue(0.25f);
    // The listener receives the clamped values, 1 for 1.7 and 0 for -3, not the numbers that were
    // passed in.
    EXPECT_EQ(changes, (std::vector<float>{1, 0, 0.25f}));
    // The slider starts at x 40 and is 1000 wide, so a quarter of it is 250.
    expectRect(fill->getComponent<RectTransform>()->worldRect(), {40, 940, 250, 40});
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->setValue(15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // NaN passes through the clamping and stays the value, so it is checked with isnan, as NaN
    // compares unequal even to itself. The fill must still get a valid rect and collapses to zero
    // width.
    slider->setValue(NAN);
    EXPECT_TRUE(std::isnan(slider->value()));
    expectRect(fill->getComponent<RectTransform>()->worldRect(), {40, 940, 0, 40});

    // Fields set directly show at the next UI pass.
    slider->setValue(15);
    // The value stays 15 but its share changes from 5 / 10 to 5 / 20, so the fill shrinks from 500
    // to 250. No setter runs, so it takes a frame to show.
    slider->maxValue = 30;
    run.frames(1);
    expectRect(fill->getComponent<RectTransform>()->worldRect(), {40, 940, 250, 40});

    auto* img = box("bar", canvas, {0, 0}, {10, 10})->addComponent<Image>();
    // Unlike the slider, the fill amount never stores NaN: it becomes 0, which is why a plain
    // equality check works for that entry.
    for (auto [in, want] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}}) {
        img->setFillAmount(in);
        EXPECT_EQ(img->fillAmount(), want);
    }
}

TEST_F(UiFixture, InteractableSliderFollowsThePointer) {
    ObjRef s = box("slider", canvas, {540, 960}, {1000, 40});
    s->addComponent<Image>();
    auto* slider = s->addComponent<Slider>();
    slider->interactable = true;
    // The slider spans x 40..1040, so the press at 290 gives (290 - 40) / 1000 = 0.25. The value
    // jumps there on the press, without a drag.
    run.press({290, 960});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    // The drag goes on although the pointer has left the slider and even the screen, and the value
    // stops at the maximum.
    run.drag({2000, 960});
    EXPECT_EQ(slider->value(), 1);
    run.release();
}

// Adds one input field with a limit of 5 characters and logs the text that each finished edit
// reports. The label and the placeholder carry only Text, which takes no hits, so a tap on the
// field reaches its Image.
struct InputFieldFixture : UiFixture {
    ObjRef fieldObj, label, placeholder;
    InputField* field = nullptr;
    std::vector<std::string> ended;

    void SetUp() override {
        UiFixture::SetUp();
        fieldObj = box("name", canvas, {540, 960}, {600, 100});
        fieldObj->addComponent<Image>();
        label = box("label", fieldObj, {0, 0}, {600, 100});
        label->addComponent<Text>();
        placeholder = box("placeholder", fieldObj, {0, 0}, {600, 100});
        placeholder->addComponent<Text>()->setText("Enter a name");
        field = fieldObj->addComponent<InputField>();
        field->textComponent = label;
        field->placeholder = placeholder;
        field->characterLimit = 5;
        field->onEndEdit.add([this](const std::string& t) { ended.push_back(t); });
        // No frame has run since the references were assigned, so the label and the placeholder
        // are brought in line with the empty text by hand.
        field->refreshLabel();
    }
    // Only queues the key, so several keys and texts can be pushed first and are then handled in
    // that order by the next frame.
    void key(InputEvent::Kind k) { scene.input().push({k, {}, {}}); }
};

// The limit counts characters and not bytes, for typed text as well as for setText(). Text is
// accepted only while the field has the focus.
TEST_F(InputFieldFixture, TypingRespectsTheLimitAndBackspace) {
    EXPECT_TRUE(placeholder->activeSelf());
    scene.input().pushText("abc");
    run.frames(1);
    EXPECT_EQ(field->text(), "");  // not focused yet
    run.tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    scene.input().pushText("abcdefg");
    run.frames(1);
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(label->getComponent<Text>()->text(), "abcde");
    EXPECT_FALSE(placeholder->activeSelf());
    key(InputEvent::Backspace);
    key(InputEvent::Backspace);
    scene.input().pushText("\xC3\xA9\xC3\xA9x");  // two two-byte letters, then one too many
    // The two erasures leave "abc", then both accented letters fit and the x is dropped. The
    // result is 5 characters but 7 bytes, so a limit in bytes would have cut it short.
    run.frames(1);
    EXPECT_EQ(field->text(), "abc\xC3\xA9\xC3\xA9");
    // One Backspace takes both bytes of the last letter; removing a single byte would leave
    // invalid UTF-8 behind.
    key(InputEvent::Backspace);
    run.frames(1);
    EXPECT_EQ(field->text(), "abc\xC3\xA9");
    field->setText("toolongname");
    EXPECT_EQ(field->text(), "toolo");
    // Enter drops the focus and reports the text once. The "z" typed afterwards has no field to go
    // to.
    key(InputEvent::Enter);
    run.frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"toolo"}));
    scene.input().pushText("z");
    run.frames(1);
    EXPECT_EQ(field->text(), "toolo");
}

TEST_F(InputFieldFixture, PressElsewhereEndsTheEdit) {
    run.tap({540, 960});
    field->setText("");
    for (int i = 0; i < 3; ++i) key(InputEvent::Backspace);  // nothing to erase
    run.frames(1);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->activeSelf());
    // The field spans x 240..840 and y 910..1010, so this press lands outside it. The edit is
    // reported even though the text is empty.
    run.tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(scene.ui().focusedInputField(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{""}));
}

// A view 400 high over a taller column of ten rows. The view's rect is kept because it stays put
// while the content moves, so the tests measure against it.
struct ScrollFixture : UiFixture {
    ScrollView* sv = nullptr;
    ObjRef content;
    RectTransform* contentRt = nullptr;
    Rect viewRect;

    void SetUp() override {
        UiFixture::SetUp();
        ObjRef view = box("view", canvas, {540, 960}, {600, 400});  // y 760..1160
        view->addComponent<Image>();
        view->addComponent<RectMask>();
        content = scene.createObject("content", view);
        contentRt = content->addComponent<RectTransform>();
        // The anchor and the pivot are both at the top, so when the layout makes the content
        // taller it grows downwards and its top edge stays on the view's top edge.
        contentRt->place({0, 1}, {0, 1}, {0, 0}, {600, 100});
        auto* layout = content->addComponent<VerticalLayoutGroup>();
        layout->fitHeight = true;
        layout->spacing = 10;
        layout->paddingTop = 20;
        // The position and the width given here are overwritten by the layout, which stacks the
        // rows and stretches them to the content's 600. The height of 90 is kept.
        for (int i = 0; i < 10; ++i) button("row" + std::to_string(i), content, {0, 0}, {100, 90});
        layout->markLayoutForRebuild();  // 20 + 10 * 90 + 9 * 10 = 1010 tall
        sv = view->addComponent<ScrollView>();
        sv->content = content;
        viewRect = view->getComponent<RectTransform>()->worldRect();
    }
};

TEST_F(ScrollFixture, NormalizedPositionOneIsTheTop) {
    EXPECT_NEAR(contentRt->worldRect().h, 1010, 1e-3);
    // The range is the part that does not fit: 1010 - 400 = 610.
    EXPECT_NEAR(sv->scrollRange(), 610, 1e-3);
    EXPECT_NEAR(sv->verticalNormalizedPosition(), 1, 1e-5);
    Rect c = contentRt->worldRect();
    EXPECT_NEAR(c.y + c.h, viewRect.y + viewRect.h, 1e-3);
    // At 0 the content's bottom edge meets the view's bottom edge. Values outside 0..1 are
    // clamped, so 5 below means the top.
    sv->setVerticalNormalizedPosition(0);
    c = contentRt->worldRect();
    EXPECT_NEAR(c.y, viewRect.y, 1e-3);
    sv->setVerticalNormalizedPosition(5);
    EXPECT_NEAR(sv->verticalNormalizedPosition(), 1, 1e-5);
    sv->setVerticalNormalizedPosition(0.5f);
    // Half of the range of 610 is still hidden below the view, so the content's bottom edge is 305
    // under the view's.
    EXPECT_NEAR(contentRt->worldRect().y, viewRect.y - 305, 1e-3);
}

TEST_F(ScrollFixture, LayoutStacksRowsFromTheTop) {
    auto rowRect = [&](int i) {
        return scene.findIncludingInactive("row" + std::to_string(i))
            ->getComponent<RectTransform>()
            ->worldRect();
    };
    float top = viewRect.y + viewRect.h;
    expectRect(rowRect(0), {viewRect.x, top - 20 - 90, 600, 90});
    // One row further down is 90 for the row above plus 10 spacing.
    expectRect(rowRect(1), {viewRect.x, top - 20 - 190, 600, 90});
    // Hiding a row closes the gap at the next layout pass.
    scene.findIncludingInactive("row0")->setActive(false);
    run.frames(1);
    expectRect(rowRect(1), {viewRect.x, top - 20 - 90, 600, 90});
    // The hidden row takes its spacing with it: 1010 - 90 - 10 = 910.
    EXPECT_NEAR(contentRt->worldRect().h, 910, 1e-3);
}

TEST_F(ScrollFixture, DragScrollsClampedAndCancelsTheRowClick) {
    // This point is on row1, which spans y 950..1040, so without the drag the release would click
    // it.
    run.press({540, 1000});
    // The drag starts once the pointer passed the threshold (the first 50-pixel step), so
    // the content moves 150 of its 610.
    run.drag({540, 1200}, 4);
    EXPECT_NEAR(sv->verticalNormalizedPosition(), 1 - 150.0f / 610, 1e-4);
    // Far more than the remaining 460, so the content stops at its end.
    run.drag({540, 3000}, 2);
    EXPECT_NEAR(sv->verticalNormalizedPosition(), 0, 1e-5);
    run.release();
    EXPECT_TRUE(clicks.empty());
    // A still tap on a row clicks it.
    sv->setVerticalNormalizedPosition(1);
    run.tap({540, viewRect.y + viewRect.h - 20 - 45});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row0"}));
}

// ---- rich text ----

TEST(RichText, ParsesTheSubset) {
    TextRun base;
    base.color = Color::white();
    base.size = 30;
    // The defaults match the base style, so a case names only what its tags change.
    auto run = [&](std::string text, Color c, int size = 30, bool bold = false) {
        TextRun r;
        r.text = std::move(text);
        r.color = c;
        r.size = size;
        r.bold = bold;
        return r;
    };
    const Color red = Color::hex(0xff0000);
    struct Case {
        const char* markup;
        std::vector<TextRun> want;
    };
    // Nested tags put the outer style back when they close. Unknown tags, tags without a partner
    // and colours that can't be read stay in the text as typed, within one run. An alpha of 80 in
    // hex is 128 of 255, and a tag pair around nothing yields no run.
    const Case cases[] = {
        {"plain", {run("plain", base.color)}},
        {"a<color=#ff0000>b</color>c", {run("a", base.color), run("b", red), run("c", base.color)}},
        {"<color=#ff000080>x</color>", {run("x", red.withAlpha(128 / 255.0f))}},
        {"<b>B<size=50>S</size></b>",
         {run("B", base.color, 30, true), run("S", base.color, 50, true)}},
        {"<color=red><color=#00ff00>g</color>r</color>",
         {run("g", Color::hex(0x00ff00)), run("r", red)}},
        {"<u>keep</u>", {run("<u>keep</u>", base.color)}},
        {"<b>open", {run("<b>open", base.color)}},
        {"close</b>", {run("close</b>", base.color)}},
        {"<color=nope>x</color>", {run("<color=nope>x</color>", base.color)}},
        {"1 < 2 > 0", {run("1 < 2 > 0", base.color)}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::parse(c.markup, base), c.want);
    }
    EXPECT_EQ(RichText::plainText("<b>+<color=#ffcc00>120</color></b> gold"), "+120 gold");
}

// The flag is a plain field, yet the runs follow it without another setText(). The size is
// asserted first because indexing an empty list would be undefined.
TEST(RichText, TextRunsFollowTheFlag) {
    Scene scene;
    ObjRef o = scene.createObject("t");
    auto* t = o->addComponent<Text>();
    t->setText("<b>x</b>");
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_TRUE(t->runs()[0].bold);
    t->richText = false;
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_EQ(t->runs()[0].text, "<b>x</b>");
    EXPECT_EQ(t->plainText(), "<b>x</b>");
}

}  // namespace

namespace {

// A finger at a widget's centre: what it reaches, what the drivers and tests are told when a
// press lands elsewhere, and a tap that lands on the widget clicks it.
TEST_F(UiFixture, ReachTellsWhatAPressAtAWidgetsCentreLandsOn) {
    ObjRef play = button("play", canvas, {300, 300});
    ObjRef turned = button("turned", canvas, {700, 700});
    turned->setLocalRotation(90);
    ObjRef hidden = button("hidden", canvas, {300, 900});
    hidden->setActive(false);
    ObjRef covered = button("covered", canvas, {700, 300});
    // Spans x 500..900 and y 100..500: all of "covered", but neither "play" nor "turned".
    ObjRef cover = box("cover", canvas, {700, 300}, {400, 400});
    cover->addComponent<Image>();

    Reach r = scene.ui().reach(play);
    EXPECT_TRUE(r.reached);
    EXPECT_NEAR(r.at.x, 300, 1e-3);
    EXPECT_NEAR(r.at.y, 300, 1e-3);
    // The button turns about its pivot, which is also its centre.
    EXPECT_TRUE(scene.ui().reach(turned).reached) << "a turned button's centre stays put";

    r = scene.ui().reach(covered);
    EXPECT_FALSE(r.reached);
    EXPECT_TRUE(r.onScreen);
    // The text gives the path of what was hit and why that yields no click: the cover has an Image
    // that stops the press but no Button to take it.
    EXPECT_EQ(r.landed, "canvas/cover (takes no press)");
    EXPECT_EQ(scene.ui().pressTarget({50, 1800}).describe(), "nothing (the game field)");

    r = scene.ui().reach(hidden);
    EXPECT_FALSE(r.reached);
    EXPECT_FALSE(r.onScreen);

    std::string why;
    EXPECT_TRUE(run.tapWidget(play, why)) << why;
    // tapWidget() fails in two ways and explains each in why: here the press goes to something
    // else, while further down it reaches the button but causes no click.
    EXPECT_FALSE(run.tapWidget(covered, why));
    EXPECT_EQ(why, "the press lands on canvas/cover (takes no press)");
    play->getComponent<Button>()->interactable = false;
    EXPECT_FALSE(run.tapWidget(play, why));
    EXPECT_EQ(why, "play took the press and did not click (not interactable)");
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

}  // namespace
