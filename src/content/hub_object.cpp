// The hub object: the hub first, then the record, the remote readers and every manager.

#include "ads/ad_manager.h"
#include "ads/attribution_manager.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/protector_manager.h"
#include "combat/wow_manager.h"
#include "content/game_data.h"
#include "content/screens.h"
#include "core/app_set.h"
#include "core/extras_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/local_notification_manager.h"
#include "device/social_share_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/scene/scene.h"
#include "ui/dialog_queue.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace tumbrix::content {

namespace {

// The fold over the comma operator adds one component per type, strictly left to right, so the
// order of the type list is the order in which the components join the hub.
template <class... Managers>
void addAll(engine::GameObject& hub) {
    (hub.addComponent<Managers>(), ...);
}

// An audio source child of the hub for one of the sound manager's players.
engine::ObjRef audioChild(GameContent& c, const char* name, bool loop, float volume) {
    // The new object is parented to c.hubObject, so that field must be set before the first call.
    engine::ObjRef o = c.scene.createObject(name, c.hubObject);
    auto* src = o->addComponent<engine::AudioSource>();
    src->setLoop(loop);
    src->setVolume(volume);
    return o;
}

}  // namespace

void buildHubObject(GameContent& c) {
    c.hubObject = c.scene.createObject("GlobalVariables");
    engine::GameObject& hub = *c.hubObject;
    c.hub = hub.addComponent<GlobalVariables>();
    // Every manager the hub holds, in the order of its list, then the helpers it does not.
#define TUMBRIX_ADD_MANAGER(Class, field) hub.addComponent<Class>();
    TUMBRIX_HUB_MANAGERS(TUMBRIX_ADD_MANAGER)
#undef TUMBRIX_ADD_MANAGER
    addAll<ExtrasManager, AppSet, SocialShareManager>(hub);
    c.buttons = hub.getComponent<GameButtonManager>();
    c.levels = hub.getComponent<LevelGenerator>();

    auto& sound = c.get<SoundManager>();
    sound.musicPlayer = audioChild(c, "musicPlayer", true, 0.6f);
    sound.coinPlayer = audioChild(c, "coinPlayer", false, 1);
    sound.victoryPlayer = audioChild(c, "victoryPlayer", false, 1);
    sound.player = audioChild(c, "soundPlayer", false, 1);
    sound.otherPlayer = audioChild(c, "otherPlayer", false, 1);
    // Made in code; only worth the making where a device will sound them.
    engine::Audio* audio = c.scene.services().audio;
    if (audio && audio->audible()) {
        engine::GameClips clips = engine::AudioSynth::gameClips();
        sound.music = clips.music;
        sound.reward = clips.reward;
        sound.getItem = clips.getItem;
        sound.victory = clips.victory;
        sound.musicPlayer->getComponent<engine::AudioSource>()->setClip(clips.music);
    }

    // The attribution SDK starts from an object of its own.
    c.scene.createObject("AttributionManager")->addComponent<AttributionManager>();
}

}  // namespace tumbrix::content
