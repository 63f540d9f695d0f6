/*
 * Steps a scene by a constant frame time and feeds scripted pointer and back-key events into its
 * input queue. Each gesture queues its event first and then ticks, so the scene takes it in that
 * tick; the stored pointer position carries from press through drag to release. Tapping a widget
 * builds on these: wait for rest, hit-test, tap, then ask the UI whether the tap took effect.
 */
#include "platform/headless/headless_runner.h"

#include <optional>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/ui.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Scene& scene, double frameSeconds)
    : scene_(scene), frame_(frameSeconds) {
    // Virtual clocks make time follow the ticks; a scene that already has them keeps its current
    // time.
    if (!scene_.time().virtualClocks()) scene_.time().useVirtualClocks(WallClock::now());
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n && !scene_.quitRequested(); ++i) scene_.tick(frame_);
}

void HeadlessRunner::seconds(double seconds) {
    // Aiming half a frame short absorbs rounding: with 0.1 s frames, 0.3 s gives an end at 0.25,
    // so three ticks run and not four.
    double end = scene_.time().unscaledTime() + seconds - frame_ * 0.5;
    while (scene_.time().unscaledTime() < end && !scene_.quitRequested()) scene_.tick(frame_);
}

bool HeadlessRunner::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (scene_.quitRequested()) return false;
        scene_.tick(frame_);
    }
    // The last tick may have made it hold.
    return done();
}

void HeadlessRunner::press(Vec2 p) {
    pointer_ = p;
    scene_.input().pushPointerDown(p);
    frames(1);
}

void HeadlessRunner::drag(Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    Vec2 from = pointer_;
    for (int i = 1; i <= steps; ++i) {
        pointer_ = from + (to - from) * (float(i) / float(steps));
        scene_.input().pushPointerMove(pointer_);
        frames(1);
    }
}

void HeadlessRunner::release() {
    scene_.input().pushPointerUp(pointer_);
    frames(1);
}

void HeadlessRunner::tap(Vec2 p, int holdFrames) {
    press(p);
    // The press already ran one held frame, so a hold of 3 leaves 2 more before the release.
    if (holdFrames > 1) frames(holdFrames - 1);
    release();
}

// Something above the widget (or the widget) is being tweened: it may still be moving in.
bool HeadlessRunner::animating(const ObjRef& widget) {
    for (GameObject* g = widget.get(); g; g = g->parentPtr())
        if (scene_.tweens().isTweening(g->ref())) return true;
    return false;
}

// A finger waits for a widget that is moving in to come to rest, as a player does.
void HeadlessRunner::settle(const ObjRef& widget) {
    std::optional<Vec2> last = scene_.ui().screenCentre(widget);
    for (int i = 0; i < kSettleFrames && last && animating(widget); ++i) {
        frames(1);
        std::optional<Vec2> now = scene_.ui().screenCentre(widget);
        // Two equal positions a frame apart count as rest, even while a tween that does not move
        // the widget still runs.
        if (!now || (now->x == last->x && now->y == last->y)) break;
        last = now;
    }
}

bool HeadlessRunner::tapWidget(const ObjRef& widget, std::string& why) {
    settle(widget);
    Reach r = scene_.ui().reach(widget);
    if (!r.reached) {
        why = r.onScreen ? "the press lands on " + r.landed : r.landed;
        return false;
    }
    bool button = widget->getComponent<Button>() != nullptr;
    auto* field = widget->getComponent<InputField>();
    tap(r.at);
    Ui& ui = scene_.ui();
    if (field) {
        if (ui.focusedInputField() == field) return true;
        why = widget->name() + " took the press and did not take the focus";
        return false;
    }
    if (!button) return true;
    // The release ran in the latest tick, so an older click on the same widget does not count.
    if (ui.lastClicked() == widget && ui.lastClickFrame() == scene_.frameCount()) return true;
    Reach after = ui.reach(widget);
    if (!after.reached || after.at.x != r.at.x || after.at.y != r.at.y)
        why = widget->name() + " moved away from under the press";
    else
        why = widget->name() + " took the press and did not click (not interactable)";
    return false;
}

void HeadlessRunner::backKey() {
    scene_.input().pushBackKey();
    frames(1);
}

}  // namespace engine
