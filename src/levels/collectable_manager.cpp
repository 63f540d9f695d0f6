/*
 * Runs the collectable sets one after another, with `currentIndex` naming the set in progress and
 * 4 meaning that all are done. A countdown arms `generateable`, the next suitable destroyed object
 * drops an item, and the drop starts the countdown again. Collecting an item saves the count; when
 * that fills the set, `init` moves on to the next one and `collectionFinished` is raised.
 * `checkCompletedAction` later turns that flag into the reward panel, whose gold `claimReward`
 * pays.
 */
#include "levels/collectable_manager.h"

#include <chrono>
#include <exception>
#include <string>

#include "ads/event_controller.h"
#include "core/global_variables.h"
#include "core/visibility.h"
#include "device/haptic_pulse.h"
#include "device/sound_manager.h"
#include "economy/floating_score.h"
#include "economy/gold_manager.h"
#include "economy/score_manager.h"
#include "levels/level_generator.h"
#include "online/remote_data_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/dialog_queue.h"

namespace tumbrix {

using engine::ObjRef;

namespace {

constexpr engine::Color kPlusOne{1, 0.92156863f, 0.015686275f, 1};
constexpr float kJumpForce = 20000;

// An empty icon or one without an image is passed over.
void tint(const ObjRef& icon, engine::Color c) {
    if (auto* img = icon ? icon->getComponent<engine::Image>() : nullptr) img->color = c;
}

}  // namespace

void CollectableManager::init() {
    if (currentIndex > 3) return;
    engine::log("***Collectable Init started..");
    for (size_t i = 0; i < collectables.size(); ++i) {
        Collectable& set = collectables[i];
        set.loadData();
        // The last full set decides: with sets 0 and 1 full the index becomes 2. It is raised
        // inside the loop, so the comparison below already lights the set that follows a full one.
        // The index never goes down here.
        if (set.collected >= set.toBeCollected) currentIndex = int(i) + 1;
        ObjRef text = set.UIItem ? set.UIItem->find("Text") : ObjRef{};
        // Sets still to come are black shapes without a count; finished ones and the current one
        // show their colours and progress.
        if (int(i) > currentIndex) {
            tint(set.UIItem, engine::Color(0, 0, 0, 1));
            show(text, false);
        } else {
            tint(set.UIItem, engine::Color(1, 1, 1, 1));
            show(text, true);
            set.setText();
        }
    }
}

void CollectableManager::startGenerateableProcess() {
    try {
        // Stops the previous countdown first, so two of them can't lower the same counter.
        stopRoutine(genCR);
    } catch (const std::exception&) {
    }
    generateable = false;
    if (currentIndex > 3) return;
    try {
        GlobalVariables* h = GlobalVariables::instance;
        // Without remote values the error is logged and no countdown starts, so `generateable`
        // stays false and nothing drops.
        if (!h || !h->remoteDataManager) throw engine::MissingObject("no remote values");
        generateableCountdown = h->remoteDataManager->getData("collectable_prd");
        genCR = startRoutine(countdown());
    } catch (const std::exception& e) {
        engine::log(std::string("Err") + e.what());
    }
}

engine::Routine CollectableManager::countdown() {
    // Counts in steps of one second: a period of 3 arms the next drop after three waits. Zero or
    // less skips the loop.
    while (generateableCountdown > 0) {
        co_await engine::wait(1);
        generateableCountdown -= 1;
    }
    generateable = true;
}

void CollectableManager::generateItem(ObjRef destroyed) {
    try {
        if (!generateable || !destroyed) return;
        // Matches "boss" anywhere in the tag, so tags that merely contain it are excluded too.
        if (destroyed->tag().find("boss") != std::string::npos) return;
        // Also stops drops once all sets are done, since the index then lies past the last set.
        if (currentIndex < 0 || size_t(currentIndex) >= collectables.size()) return;
        // `collectItem` measures its one-second delay from this moment.
        generateTime = time().now();
        const engine::Vec3 at = destroyed->position();
        GlobalVariables* h = GlobalVariables::instance;
        // Under the level's parent, so a rebuilt level takes leftovers with it.
        ObjRef parent = h && h->levelGenerator ? h->levelGenerator->spawnAreaEnvironment : ObjRef{};
        ObjRef item = scene().instantiate(collectables[size_t(currentIndex)].prefab,
                                          {at.x, at.y, 0}, 0, parent);
        // The hint appears only on drops made before the first item of the first set has been
        // collected.
        if (currentIndex == 0 && collectables[0].collected == 0) show(item->find("hint"), true);
        int k = random().range(1, 5);
        auto* body = item->getComponent<engine::Rigidbody2D>();
        if (!body) throw engine::MissingObject("the dropped item has no body");
        // Equal force sideways and upward throws the item out diagonally, to the left for an odd
        // `k` and to the right for an even one.
        body->addForce({k % 2 == 1 ? -kJumpForce : kJumpForce, kJumpForce});
        // Disarms `generateable` until a full period has passed, so objects broken right after
        // this one drop nothing.
        startGenerateableProcess();
        engine::log("GENERATED!!!");
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void CollectableManager::collectItem(ObjRef item) {
    try {
        if (!item) return;
        // A touch in the first second after a drop is ignored and the item stays. The time is
        // shared, so a new drop briefly protects older items as well.
        if (time().now() - generateTime < std::chrono::seconds(1)) return;
        if (currentIndex < 0 || size_t(currentIndex) >= collectables.size()) return;
        Collectable& set = collectables[size_t(currentIndex)];
        set.collected += 1;
        // Has to be stored before `init` runs below, because `init` reloads the count; with the
        // old value the full set would not be recognised.
        if (engine::Store* s = scene().services().store)
            s->setInt(set.getCollectedIndex(), set.collected);
        set.setText();
        if (set.collected >= set.toBeCollected) {
            collectionFinished = true;
            try {
                if (auto* a = scene().services().analytics) a->logEvent("clctbl_fin_" + set.name);
            } catch (const std::exception& e) {
                engine::log(std::string("***Level Log Err:") + e.what());
            }
            // Moves `currentIndex` past the finished set, so the next drop already belongs to the
            // following one.
            init();
        }
        // The position is copied before the item is destroyed, as the effect and the floating
        // label both appear there.
        const engine::Vec3 at = item->position();
        item->destroy();
        if (collectEffect) scene().instantiate(collectEffect, {at.x, at.y, 0}, 0);
        GlobalVariables* h = GlobalVariables::instance;
        if (h && h->scoreManager && h->scoreManager->scoreAnim) {
            ObjRef text = scene().instantiate(h->scoreManager->scoreAnim, {at.x, at.y, 0}, 0);
            setFloatingLabel(text->child(0)->child(0), "+1", kPlusOne);
        }
        hapticPulse(scene());
    } catch (const std::exception& e) {
        engine::log(std::string("Vibration Err: ") + e.what());
    }
}

void CollectableManager::checkCompletedAction() {
    if (!collectionFinished) return;
    ObjRef icons[] = {collectRewardEgg, collectRewardKey, collectRewardNal, collectRewardStar};
    // `init` has already advanced the index, so it is one more than the finished set's: finishing
    // set 1 leaves 2, which shows `icons[1]`, the key.
    if (currentIndex >= 1 && currentIndex <= 4) {
        for (int i = 0; i < 4; ++i) show(icons[i], i + 1 == currentIndex);
        DialogQueue::openDialog(collectRewardPanel);
        GlobalVariables* h = GlobalVariables::instance;
        if (currentIndex == 1 && h && h->eventController)
            h->eventController->trackAllEggsCollected();
    }
    // Cleared even when no panel was opened, so each completion is announced at most once.
    collectionFinished = false;
}

void CollectableManager::claimReward() {
    GlobalVariables* h = GlobalVariables::instance;
    if (h && h->soundManager) h->soundManager->playReward();
    // The amount is the same whichever set was finished.
    if (h && h->goldManager) h->goldManager->increaseGold(1000);
    show(collectRewardPanel, false);
}

}  // namespace tumbrix
