/*
 * Takes the player through practice flings in a closed block, then a single enemy, then back to
 * the menu. The flags pass control along: initTutorial places the ball and sets initDone, which
 * lets update count releases; endPractice moves the ball out and sets end, which stops the
 * counting; checkTutorialEnd needs both before it starts closeTutorial. Timed steps run as
 * routines in game time, so they depend on the time scale.
 */
#include "ui/tutorial_manager.h"

#include <exception>
#include <string>

#include "ads/ad_manager.h"
#include "ads/event_controller.h"
#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/hub.h"
#include "core/visibility.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/trail_renderer.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "ui/dialog_queue.h"

namespace tumbrix {

using engine::ObjRef;

namespace {
// The ball to the x and y of `marker`, keeping its depth.
void placeAt(engine::GameObject& ball, const ObjRef& marker) {
    engine::Vec3 to = marker->position();
    ball.setPosition(engine::Vec3{to.x, to.y, ball.position().z});
}
}  // namespace

void TutorialManager::start() {
    end = false;
}

void TutorialManager::initTutorial() {
    engine::log("TUTORIAL INITING");
    show(holdAnim, true);
    show(holdText, true);
    hub().camlock = true;
    show(tutorialBlock, true);
    engine::GameObject& ball = *hub().player;
    placeAt(ball, onTutorialBlockPoint);
    if (auto* control = ball.getComponent<PlayerControl>()) control->movable = true;
    initDone = true;
}

void TutorialManager::showFlingsLeft() {
    // Reads 3 before the first release and 0 after the third, when endPractice hides it in the
    // same frame.
    if (aimTextVal) aimTextVal->setText(std::to_string(kPracticeFlings - releaseCount));
}

void TutorialManager::update() {
    if (end || !initDone) return;
    // Presses on a dialog over the practice (the privacy question) are not flings.
    if (DialogQueue::dialogsOpen()) return;
    const engine::Input& in = input();
    // A press that began on a UI element is no fling, so its release must not reach the counter
    // below.
    if (in.pointerUp() && scene().ui().pressStartedOnUi()) return;
    if (in.pointerHeld()) {
        show(holdAnim, false);
        show(holdText, false);
        show(aimAnim, true);
        show(aimText, true);
        if (aimTextVal) show(aimTextVal.gameObject(), true);
        showFlingsLeft();
    }
    if (in.pointerUp()) {
        releaseCount += 1;
        showFlingsLeft();
    }
    // Runs in the frame of the third release; endPractice sets end, so update cannot come here
    // again.
    if (releaseCount >= kPracticeFlings) endPractice();
}

void TutorialManager::endPractice() {
    engine::GameObject& ball = *hub().player;
    auto* body = ball.getComponent<engine::Rigidbody2D>();
    // Kinematic keeps gravity off the ball while it waits at its new place; the routine below
    // makes it Dynamic again.
    if (body) body->bodyType = engine::BodyType::Kinematic;
    placeAt(ball, onTutorialAfterBlockPoint);

    for (const ObjRef& o : {holdAnim, aimAnim, holdText, aimText, tutorialBlock}) show(o, false);
    if (aimTextVal) show(aimTextVal.gameObject(), false);
    show(hitTheEnemyText, true);
    show(enemyArea, true);

    // Whatever the last practice fling left behind: no aim, no slow motion, no motion.
    // The ball keeps no drag state between frames, so hiding the arrow ends the aim.
    if (auto* control = ball.getComponent<PlayerControl>()) show(control->arrow, false);
    // Must be back to normal for the hold below, which counts game seconds and would stretch under
    // slow motion.
    time().setTimeScale(1);
    if (body) {
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->constraints = engine::Constraints::None;
    }
    if (auto* trail = ball.getComponent<engine::TrailRenderer>()) trail->clear();
    end = true;

    ObjRef player = hub().player;
    // The callback holds its own reference and tests it, since the ball may be gone when the wait
    // ends.
    startRoutine(WaitAndDo(kFreezeSeconds, [player] {
        if (!player) return;
        if (auto* b = player->getComponent<engine::Rigidbody2D>())
            b->bodyType = engine::BodyType::Dynamic;
    }));
}

void TutorialManager::checkTutorialEnd() {
    // Kills before the practice is over are ignored, and tutorialFinished lets only the first
    // later call start the closing.
    if (!initDone || !end || tutorialFinished) return;
    tutorialFinished = true;
    startRoutine(closeTutorial());
}

engine::Routine TutorialManager::closeTutorial() {
    co_await engine::wait(kCloseDelay);
    GlobalVariables& h = hub();
    show(tutorialBlock, false);
    h.camlock = false;
    show(hitTheEnemyText, false);
    h.backToMenu();
    if (h.adManager) h.adManager->showBanner();
    // A throw while hiding these two bars must not stop the routine before the completion event.
    try {
        h.gameui->find("progressarea")->setActive(false);
        h.gameui->find("boosterprogress")->setActive(false);
    } catch (const std::exception&) {
    }
    if (h.eventController) h.eventController->trackTutorialCompleted();
}

engine::Routine TutorialManager::WaitAndDo(float time, std::function<void()> call) {
    // `call` is taken by value so that it lives in the coroutine frame across the wait; a
    // reference to the caller's lambda would dangle.
    co_await engine::wait(time);
    call();
}

}  // namespace tumbrix
