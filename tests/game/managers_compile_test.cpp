// Every manager constructs on the hub object, is found there, and runs a frame.

#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/protector_manager.h"
#include "combat/wow_manager.h"
#include "core/app_set.h"
#include "core/extras_manager.h"
#include "core/load_manager.h"
#include "device/local_notification_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gift_manager.h"
#include "economy/gift_open_action.h"
#include "economy/gold_manager.h"
#include "economy/multiplier_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/spin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using namespace tumbrix;

// Holds a set of component types as a parameter pack, so adding, counting and finding all work
// from one list. A new manager needs only its name in AllManagers.
template <class... Managers>
struct ManagerList {
    static constexpr int count = sizeof...(Managers);
    // The comma fold adds the components from left to right, in the order of the list.
    static void addAll(engine::GameObject& hub) { (hub.addComponent<Managers>(), ...); }
    static bool allFound(const engine::GameObject& hub) {
        // The && fold is true only if each type is found, and it stops at the first one missing.
        // It does not say which type that was.
        return ((hub.getComponent<Managers>() != nullptr) && ...);
    }
};

using AllManagers =
    ManagerList<LevelGenerator, TutorialManager, GameButtonManager, ProgressManager, GoldManager,
                ScoreManager, SkinManager, AdManager, NetworkManager, RankManager,
                SocialEventsManager, SoundManager, EventController, FuelRecoverManager,
                ArmorManager, UpgradeManager, ProtectorManager, RewardButtonManager, GiftManager,
                WowManager, BoosterManager, BoosterMissionManager, CollectableManager,
                LocalNotificationManager, BuildingManager, InternetManager, AgressionManager,
                MidTaskManager, ColorManager, SpinManager, MultiplierManager, GiftOpenAction,
                LoadManager, AppSet, ExtrasManager>;

// No references are filled in on the managers, so this also shows that they get through their
// first frames with default members.
TEST(Managers, ConstructOnOneObjectAndRunFrames) {
    engine::Scene scene;
    engine::HeadlessRunner run(scene);
    engine::ObjRef hub = scene.createObject("hub");
    AllManagers::addAll(*hub);
    run.frames(2);
    // Checked after the frames, so a component added or removed while running changes the count of
    // 35 and fails here.
    EXPECT_EQ(hub->componentCount(), AllManagers::count);
    EXPECT_TRUE(AllManagers::allFound(*hub));
}

// The originals sit on a template, and the checks look at the instantiated copy, so each manager
// type must be copyable as a component.
TEST(Managers, CopyWithTheirObject) {
    engine::Scene scene;
    engine::HeadlessRunner run(scene);
    engine::ObjRef hub = scene.createTemplate("hub");
    AllManagers::addAll(*hub);
    engine::ObjRef copy = scene.instantiate(hub);
    // The frame runs after copying, so the copied managers have to start and update too, not
    // merely exist.
    run.frames(1);
    EXPECT_EQ(copy->componentCount(), AllManagers::count);
    EXPECT_TRUE(AllManagers::allFound(*copy));
}

}  // namespace
