// Start to playable menu, headless, with both ad answers already in.

#include <benchmark/benchmark.h>

#include "ads/ad_manager.h"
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
#include "ui/game_button_manager.h"

namespace {

// The shipped tables, read once.
const tumbrix::content::GameData& tables() {
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

void BM_StartToMenu(benchmark::State& state) {
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        engine::Store store(":memory:");
        store.setInt("sessionStart", 3);  // a returning player: the normal start path
        engine::ScriptedAnalytics analytics;
        engine::ScriptedSocial social;
        engine::ScriptedAds ads;
        engine::ScriptedRemoteConfig remote;
        engine::SilentAudio audio;
        engine::Services s;
        s.store = &store;
        s.analytics = &analytics;
        s.social = &social;
        s.ads = &ads;
        s.remoteConfig = &remote;
        s.audio = &audio;
        engine::Scene scene(s);
        engine::HeadlessRunner run(scene);
        tumbrix::registerScenes(scene, tables());
        scene.loadSceneNow("game");
        auto* adManager =
            scene.findIncludingInactive("GlobalVariables")->getComponent<tumbrix::AdManager>();
        adManager->interstitialReady = 1;
        adManager->bannerReady = 1;
        bool ready = run.until([&] {
            auto* hub = tumbrix::GlobalVariables::instance;
            return hub && hub->gameButtonManager && hub->startMenu &&
                   hub->startMenu->activeInHierarchy() &&
                   hub->gameButtonManager->startPanel->activeInHierarchy();
        });
        if (!ready) state.SkipWithError("the menu never showed");
        benchmark::DoNotOptimize(scene.liveObjectCount());
    }
}
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
