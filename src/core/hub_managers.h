#pragma once
// The one list of the managers on the hub's object: the order they are added to it, their
// classes and the hub field that holds each. The hub's fields, its start-up look-ups, the hub
// object's build and the buttons' `HubCall::on` all read this list, so a new manager is one
// line here (and its header where the hub object is built).
//
// X(Class, hubField)
#define TUMBRIX_HUB_MANAGERS(X)                           \
    X(PermData, permData)                                 \
    X(RemoteConfigManager, remoteConfigManager)           \
    X(RemoteDataManager, remoteDataManager)               \
    X(LevelGenerator, levelGenerator)                     \
    X(TutorialManager, tutorialManager)                   \
    X(GameButtonManager, gameButtonManager)               \
    X(ProgressManager, progressManager)                   \
    X(GoldManager, goldManager)                           \
    X(ScoreManager, scoreManager)                         \
    X(SkinManager, skinManager)                           \
    X(AdManager, adManager)                               \
    X(NetworkManager, networkManager)                     \
    X(RankManager, rankManager)                           \
    X(SocialEventsManager, socialEventsManager)           \
    X(SoundManager, soundManager)                         \
    X(EventController, eventController)                   \
    X(FuelRecoverManager, fuelRecoverManager)             \
    X(ArmorManager, armorManager)                         \
    X(UpgradeManager, upgradeManager)                     \
    X(ProtectorManager, protectorManager)                 \
    X(RewardButtonManager, rewardButtonManager)           \
    X(GiftManager, giftManager)                           \
    X(WowManager, wowManager)                             \
    X(BoosterManager, boosterManager)                     \
    X(BoosterMissionManager, boosterMissionManager)       \
    X(CollectableManager, collectableManager)             \
    X(LocalNotificationManager, localNotificationManager) \
    X(BuildingManager, buildingManager)                   \
    X(InternetManager, internetManager)                   \
    X(AgressionManager, agressionManager)                 \
    X(MidTaskManager, midTaskManager)                     \
    X(ColorManager, colorManager)                         \
    X(DialogQueue, dialogQueue)
