#pragma once
// One install of the game on scripted services for the benchmarks: the stored record says how
// far the player got, the game scene is loaded and nothing has run yet.

#include <memory>

#include "content/game_data.h"
#include "content/scenes.h"
#include "core/global_variables.h"
#include "platform/audio/silent_audio.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/services/scripted/scripted_social.h"
#include "platform/store/store.h"

namespace bench_support {

/// The shipped tables, read once.
inline const tumbrix::content::GameData& tables() {
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

/// The scripted services a benchmark's game runs on (no attribution, device, haptics or
/// notifications: the game does without them).
struct BenchServices {
    engine::Store store{":memory:"};
    engine::ScriptedAnalytics analytics;
    engine::ScriptedSocial social;
    engine::ScriptedAds ads;
    engine::ScriptedRemoteConfig remote;
    engine::SilentAudio audio;

    engine::Services services() {
        engine::Services s;
        s.store = &store;
        s.analytics = &analytics;
        s.social = &social;
        s.ads = &ads;
        s.remoteConfig = &remote;
        s.audio = &audio;
        return s;
    }
};

struct BenchGame : BenchServices {
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;

    /// `savedLevel` reached over `sessions` launches (3 is a returning player's start path).
    BenchGame(int savedLevel, int sessions) {
        engine::Log::setQuiet(true);
        store.setInt("savedLevel", savedLevel);
        store.setInt("sessionStart", sessions);
        scene = std::make_unique<engine::Scene>(services());
        scene->random().seed(11);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        tumbrix::registerScenes(*scene, tables());
        scene->loadSceneNow("game");
    }

    tumbrix::GlobalVariables& hub() { return *tumbrix::GlobalVariables::instance; }
};

}  // namespace bench_support
