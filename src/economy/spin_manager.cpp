/*
 * Turns the wheel each frame and keeps the prize label and booster state in step with the segment
 * under the pointer. A claim stops the wheel, parks the prize in the hub's `val` and, 0.4 s later,
 * copies it to the ads manager's `spinReward` before asking for a video. `spinRewardAfterAd` is
 * static and pays from that stored value, so it needs no living wheel. `onEnable` has to run
 * before the first segment test, because it fills the collider lists that `checkCollider` walks.
 */
#include "economy/spin_manager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/visibility.h"
#include "device/sound_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/segment_colliders.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::Collider2D;
using engine::ObjRef;

namespace {

// Faster than this the segment test is skipped; wall clock, so slow motion does not stretch it.
constexpr std::chrono::milliseconds kTestInterval{50};

}  // namespace

void SpinManager::awake() {
    prizeLabel();
    anOldTime = time().now();
}

void SpinManager::onEnable() {
    // In degrees per second this is 225 on the retry wheel and 540 on the others.
    speed = isRetry ? 5.0f : 12.0f;
    // A claim leaves the wheel stopped; showing the panel again sets it moving.
    movable = true;
    col1x = collidersOf(collider1x);
    col2x = collidersOf(collider2x);
    col2xNew = collidersOf(collider2xNew);
    col3x = collidersOf(collider3x);
    col4x = collidersOf(collider4x);
    col5x = collidersOf(collider5x);
}

void SpinManager::update() {
    if (!movable) return;
    scene().keepFrameRate();
    if (spinner) {
        // Clockwise as the camera sees it; kept within one turn so the angle stays exact.
        float angle = spinner->localRotation() - 45.0f * speed * time().deltaTime();
        // `fmod` keeps the sign, so angles stay negative: -350 minus an 18 degree step gives -368,
        // stored as -8.
        spinner->setLocalRotation(std::fmod(angle, 360.0f));
    }
    checkCollider(true);
}

engine::Text* SpinManager::prizeLabel() {
    // The search runs only while the cached reference is empty, so a label not found in `awake` is
    // looked for again at the next test.
    if (!claimTextTM && claimText)
        claimTextTM = claimText->getComponentInChildren<engine::Text>(true);
    return claimTextTM.get();
}

// Takes the first segment whose bounds overlap the pointer's, then updates the label, the booster
// state and the reward code from it. With no hit, no pointer or a skipped test it returns 100 and
// leaves all three as they were; `update` ignores the result.
int SpinManager::checkCollider(bool withControl) {
    engine::WallTime now = time().now();
    if (withControl && now - anOldTime <= kTestInterval) return 100;
    // Unthrottled tests from `claim` move the clock too, so the next throttled one waits over 50
    // ms from here.
    anOldTime = now;

    Collider2D* pointer = ownCollider ? ownCollider->getComponent<Collider2D>() : nullptr;
    if (!pointer) return 100;
    const engine::Bounds at = pointer->bounds();

    // `goldValue` is not an amount: it goes to `modifyGold`, where 2 selects the booster display
    // on a `v2` wheel. That is why `col2xNew` pays 200 like `col2x` but passes 1 and stays a gold
    // segment.
    struct Group {
        const std::vector<engine::Ref<Collider2D>>* segments;
        int prize;
        int retryPrize;
        int goldValue;
        bool booster;
    };
    // The order decides a pointer resting on two segments.
    const Group groups[] = {
        {&col2x, 200, 20, 2, true},  {&col1x, 100, 10, 1, false}, {&col2xNew, 200, 20, 1, false},
        {&col3x, 300, 30, 3, false}, {&col4x, 400, 40, 4, false}, {&col5x, 500, 500, 5, false},
    };
    // The first hit ends the search: a pointer touching both a `col2x` and a `col3x` segment gives
    // 200, not 300.
    for (const Group& g : groups) {
        for (const engine::Ref<Collider2D>& seg : *g.segments) {
            Collider2D* c = seg.get();
            if (!c || !c->bounds().intersects(at)) continue;
            // The reward code follows the segment's object name; an unlisted name keeps the
            // previous code. It is set on every wheel, but `claimAfterDelay` uses it only when
            // `v2` and `isBooster` both hold.
            if (g.booster) {
                const std::string& name = c->gameObject().name();
                // The fuel segment carries the protector's name on the wheel.
                if (name == "protector")
                    currentRewardLevelEnd = AdManager::REWARD_LEVEL_END_GAS;
                else if (name == "musta")
                    currentRewardLevelEnd = AdManager::REWARD_LEVEL_END_MUSTA;
                else if (name == "spear")
                    currentRewardLevelEnd = AdManager::REWARD_LEVEL_END_TWINSP;
            }
            int prize = isRetry ? g.retryPrize : g.prize;
            if (engine::Text* label = prizeLabel()) label->setText(std::to_string(prize));
            modifyGold(g.goldValue);
            return prize;
        }
    }
    return 100;
}

// Names the panel this wheel is on: the menu's spinner, a level-end panel or a failure panel.
const char* SpinManager::claimEvent(const GlobalVariables& hub) const {
    // The panel must be showing and also be an ancestor of this wheel, so another open panel can't
    // give its name to the claim.
    auto on = [this](const ObjRef& panel) {
        return panel && showing(panel) && gameObject().isChildOf(panel.get());
    };
    const GameButtonManager* buttons = hub.gameButtonManager;
    const LevelGenerator* levels = hub.levelGenerator;
    if (buttons && on(buttons->mainSpinner)) return "rewarded_spinner_main";
    if (levels)
        for (const ObjRef& p :
             {levels->levelCompPanel, levels->levelCompPanel2, levels->levelCompPanel3,
              levels->levelCompPanel3plus, levels->levelCompPanel4})
            if (on(p)) return "rewarded_spinner_levelend";
    for (const ObjRef& p : {hub.retryPanel, hub.retryPanel2, hub.retryPanel3})
        if (on(p)) return "rewarded_spinner_fail";
    return "rewarded_spinner_other";
}

void SpinManager::claim() {
    int prize = checkCollider(false);
    engine::log("CLAIMED! " + std::to_string(prize));

    GlobalVariables* hub = GlobalVariables::instance;
    AdManager* ads = hub ? hub->adManager : nullptr;
    // Without a ready video only the popup appears; the wheel keeps turning and the player can
    // claim again. This check also covers a null hub, which is dereferenced below.
    if (!ads || !ads->isRewardedReady()) {
        appearAndDisappear(nofillAlert, 0.7f);
        return;
    }

    // A failure while logging must not cost the player the claim, so it is swallowed.
    try {
        if (auto* a = scene().services().analytics) a->logEvent(claimEvent(*hub));
    } catch (const std::exception&) {
    }

    movable = false;
    // Tested again without the throttle, so the prize, label and booster state all come from the
    // angle at which the wheel stopped.
    waitAndStartTrigger(checkCollider(false));
}

void SpinManager::waitAndStartTrigger(int val) {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    hub->val = static_cast<float>(val);
    // On the hub: the step outlives the menu spinner panel it closes.
    engine::Ref<SpinManager> self(this);
    // The lambda holds a reference rather than a raw pointer and checks it on waking, so the step
    // is dropped if this component is gone by then.
    hub->startRoutine(hub->WaitAndDo(0.4f, [self] {
        if (SpinManager* s = self.get()) s->claimAfterDelay();
    }));
}

void SpinManager::claimAfterDelay() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->adManager) return;
    try {
        AdManager& ads = *hub->adManager;
        ads.spinReward = static_cast<int>(hub->val);
        GameButtonManager* buttons = hub->gameButtonManager;
        // Has to be read before `closeMainSpinner` below hides the panel; `spinRewardAfterAd`
        // relies on it to skip the retry or gift step.
        ads.spinFromMainSpinner = buttons && showing(buttons->mainSpinner);
        // A booster segment asks for the video under its own reward code instead of the spinner's.
        // The code is copied to the hub as well.
        if (v2 && isBooster) {
            hub->currentRewardLevelEnd = currentRewardLevelEnd;
            ads.showRewarded(currentRewardLevelEnd);
        } else {
            ads.showRewarded(AdManager::REWARD_TYPE_SPINNER);
        }
        if (hub->gameButtonManager) hub->gameButtonManager->closeMainSpinner();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void SpinManager::spinRewardAfterAd() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    if (hub->soundManager) hub->soundManager->playReward();
    hub->goldManager->increaseGold(hub->adManager->spinReward);
    // The menu's spinner closed itself before its video: the player is back where it was
    // opened, with nothing more to start.
    if (hub->adManager->spinFromMainSpinner) return;
    // Away from the menu, a showing retry panel leads to a new try; otherwise the gift panel comes
    // next.
    if (showing(hub->retryPanel))
        hub->gameButtonManager->retryWithNoAds();
    else
        hub->giftManager->showGiftPanel();
}

void SpinManager::modifyGold(int val) {
    // On a `v2` wheel a `col2x` hit swaps the icon and prize for the booster text; the same hit on
    // a plain wheel shows 200 or 20 gold.
    isBooster = v2 && val == 2;
    show(boosterText, isBooster);
    show(goldIcon, !isBooster);
    show(claimText, !isBooster);
}

void SpinManager::appearAndDisappear(ObjRef obj, float time) {
    if (!obj) return;
    engine::Tweens& tweens = scene().tweens();
    // Ends a running pop first, so repeated calls don't leave two sequences scaling the same
    // object.
    tweens.killTweensOf(obj);
    // Only a hidden object starts from scale 0; one still on screen grows from its current size.
    // It stays active at scale 0 afterwards.
    if (!obj->activeSelf()) {
        obj->setLocalScale(0);
        obj->setActive(true);
    }
    // With the 0.7 s used by `claim`, the popup lasts 1.3 s: 0.3 growing, 0.7 held and 0.3
    // shrinking.
    tweens.sequence()
        .append(tweens.scale(obj, 1.0f, 0.3f))
        .appendInterval(time)
        .append(tweens.scale(obj, 0.0f, 0.3f))
        .setTarget(obj);
}

}  // namespace tumbrix
