/*
 * Decides from the saved level whether a level ends with a building and which template it uses,
 * and keeps the flag count and the reward panel. isProper and getProperBuilding share one rule: up
 * to the threshold a building must match the saved level exactly, above it the period decides and
 * the template is random. The flag count is read from the store in init and written back by
 * increaseFlag. The actions that finish the panel meet in closeRewardPanelAndEndLevel.
 */
#include "levels/building_manager.h"

#include <string>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {

GlobalVariables* hub() {
    return GlobalVariables::instance;
}

bool buildingsOn() {
    GlobalVariables* h = hub();
    return h && h->remoteDataManager && h->remoteDataManager->getData("buildingon") == 1;
}

int savedLevel() {
    GlobalVariables* h = hub();
    return h && h->permData ? h->permData->savedLevel : 1;
}

}  // namespace

engine::Store* BuildingManager::store() const {
    return scene().services().store;
}

void BuildingManager::init() {
    if (mainButton) mainButton->setActive(buildingsOn());
    engine::Store* s = store();
    collectedFlags = s ? s->getInt("collectedFlags", 0) : 0;
    setText();
}

void BuildingManager::setText() {
    if (engine::Text* t = mainButtonText.get()) t->setText(std::to_string(collectedFlags));
}

// Spaces the buildings four levels apart: indexes 0, 1 and 2 give levels 4, 8 and 12. Above 57 the
// period of 4 takes over, so the next building level is 60.
void BuildingManager::initNew() {
    for (size_t i = 0; i < buildings.size(); ++i) buildings[i].appearIndex = 4 * int(i) + 4;
    randomLevelThreshold = 57;
    randomLevelPeriod = 4;
}

bool BuildingManager::isProper() {
    if (!buildingsOn()) return false;
    const int s = savedLevel();
    if (s <= randomLevelThreshold) {
        for (const Building& b : buildings)
            if (b.appearIndex == s) return true;
        return false;
    }
    // A period of zero means no buildings here and must be tested first, as the remainder by zero
    // is undefined.
    return randomLevelPeriod != 0 && s % randomLevelPeriod == 0;
}

engine::ObjRef BuildingManager::getProperBuilding() {
    const int s = savedLevel();
    if (s > randomLevelThreshold) {
        if (buildings.empty()) return {};
        // The upper bound is exclusive, so the draw stays within the list; the empty case has
        // already returned.
        return buildings[size_t(random().range(0, int(buildings.size())))].prefab;
    }
    for (const Building& b : buildings)
        if (b.appearIndex == s) return b.prefab;
    return {};
}

void BuildingManager::showRewardPanel() {
    startRoutine(openRewardPanelLater());
}

engine::Routine BuildingManager::openRewardPanelLater() {
    co_await engine::wait(1);
    // The panel is tested after the wait, so the reference is judged as it stands a second later.
    if (rewardPanel) rewardPanel->setActive(true);
}

void BuildingManager::increaseFlag() {
    collectedFlags += 1;
    if (engine::Store* s = store()) s->setInt("collectedFlags", collectedFlags);
    engine::log("******BUILDING DOWN, FLAGS: " + std::to_string(collectedFlags));
    setText();
}

// Every reward-panel action closes the panel and ends the level.
void BuildingManager::closeRewardPanelAndEndLevel() {
    if (rewardPanel) rewardPanel->setActive(false);
    GlobalVariables::instance->showLevelEndPanel();
}

void BuildingManager::claim() {
    closeRewardPanelAndEndLevel();
}

void BuildingManager::loseGiftButton() {
    closeRewardPanelAndEndLevel();
}

void BuildingManager::claimCastleBoosterFree() {
    closeRewardPanelAndEndLevel();
    GlobalVariables::instance->boosterManager->activateMustaNoStart(1);
}

// Leaves the panel open: claimCastleBoosterAdsReward closes it and ends the level.
void BuildingManager::claimCastleBoosterAdsToWatch() {
    GlobalVariables::instance->adManager->showRewarded(AdManager::REWARD_CASTLE_MUSTA);
}

void BuildingManager::claimCastleBoosterAdsReward() {
    closeRewardPanelAndEndLevel();
    GlobalVariables::instance->boosterManager->activateMustaNoStart(3);
}

}  // namespace tumbrix
