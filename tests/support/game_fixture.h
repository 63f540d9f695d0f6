#pragma once
// The full game scene on scripted services, driven frame by frame.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/scenes.h"
#include "core/global_variables.h"
#include "platform/audio/silent_audio.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/services/scripted/scripted_attribution.h"
#include "platform/services/scripted/scripted_device.h"
#include "platform/services/scripted/scripted_haptics.h"
#include "platform/services/scripted/scripted_notifications.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/services/scripted/scripted_share.h"
#include "platform/services/scripted/scripted_social.h"
#include "platform/store/store.h"
#include "platform/widgets/ui.h"

namespace tumbrix::content {
struct GameData;
}  // namespace tumbrix::content

namespace testing_support {

/// The shipped tables, read once from the data folder the game itself would find.
const tumbrix::content::GameData& shippedData();

/// One install of the game: the store survives relaunches, each launch is a new scene.
class GameFixture {
  public:
    engine::Store store{":memory:"};
    engine::ScriptedAnalytics analytics;
    engine::ScriptedAttribution attribution;
    engine::ScriptedSocial social;
    engine::ScriptedDevice device;
    engine::ScriptedShare share;
    engine::ScriptedHaptics haptics;
    engine::ScriptedNotifications notifications;
    engine::ScriptedAds ads;
    engine::ScriptedRemoteConfig remote;
    engine::SilentAudio audio;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;
    /// Another ad network in place of `ads` (the desktop simulation), when set before build.
    engine::Ads* adNetwork = nullptr;
    /// Other tables in place of the shipped ones, when set before build.
    const tumbrix::content::GameData* tables = nullptr;

    ~GameFixture() {
        run.reset();
        scene.reset();
    }

    /// Builds the game scene (its objects awake, nothing started yet).
    void build() {
        run.reset();
        scene.reset();
        engine::Services s;
        s.store = &store;
        s.analytics = &analytics;
        s.attribution = &attribution;
        s.social = &social;
        s.device = &device;
        s.share = &share;
        s.haptics = &haptics;
        s.notifications = &notifications;
        s.ads = adNetwork ? adNetwork : &ads;
        s.remoteConfig = &remote;
        s.audio = &audio;
        scene = std::make_unique<engine::Scene>(s);
        scene->random().seed(7);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        tumbrix::registerScenes(*scene, tables ? *tables : shippedData());
        scene->loadSceneNow("game");
    }

    /// Builds and runs the first frame (the start sequence).
    void launch() {
        build();
        run->frames(1);
    }

    tumbrix::GlobalVariables& hub() { return *tumbrix::GlobalVariables::instance; }
    tumbrix::GameButtonManager& buttons() { return *hub().gameButtonManager; }
    tumbrix::LevelGenerator& generator() { return *hub().levelGenerator; }
    tumbrix::PermData& record() { return *hub().permData; }
    /// Makes every remote read of `key` answer `value`: the ad network has started and holds
    /// these values, which win over remote configuration.
    void setRemote(std::map<std::string, long long> values) {
        ads.setStarted(true);
        ads.clearRemoteValues();
        for (auto& [k, v] : values) ads.setRemoteValue(k, v);
    }
    static bool shown(const engine::ObjRef& o) { return o && o->activeInHierarchy(); }
    /// Presses and releases at the centre of `button` as a finger would (the UI's hit testing
    /// decides what it reaches); fails the test, naming what the press landed on, when that is
    /// not the button, and when the button takes the press but does not click.
    bool click(const engine::ObjRef& button) {
        std::string why;
        if (run->tapWidget(button, why)) return true;
        ADD_FAILURE() << "click on " << (button ? button->name() : std::string("a missing button"))
                      << ": " << why;
        return false;
    }

    /// Presses the menu's start button, whichever of its two looks is up.
    void pressStart() {
        engine::ObjRef start =
            shown(hub().normalStartButton) ? hub().normalStartButton : hub().tapToStartButton;
        ASSERT_TRUE(click(start));
        run->frames(1);
    }
    /// Starts the stored level from the menu, through the booster and upgrade area when it
    /// opens (from level 3 on).
    void startFromMenu();
    /// The remote switches that would send a level end elsewhere (buildings, rate-us, rank,
    /// the connectivity guard), off.
    static std::map<std::string, long long> quietSwitches() {
        return {{"buildingon", 0}, {"rateus1", 0},      {"rateus2", 0},
                {"rateus3", 0},    {"rankRange", 1000}, {"internetprotect", 0}};
    }
    /// Launches at `level` and plays the start-up through to the menu, with the switches that
    /// would send a level end elsewhere (buildings, rate-us, rank, connectivity guard) off and
    /// `values` over them. Set the launch's stored values (session count, consent) before.
    void launchToMenu(int level, const std::map<std::string, long long>& values = {});
};

}  // namespace testing_support
