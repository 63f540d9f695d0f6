// Start to playable menu, headless, with both ad answers already in.

#include <benchmark/benchmark.h>

#include "ads/ad_manager.h"
#include "bench_game.h"
#include "core/global_variables.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "ui/game_button_manager.h"

namespace {

// Times a complete start in every iteration: new services, scene and runner, the load of the
// "game" scene, and then frames until both the start menu and its panel are active. The timer is
// never paused, so setup and teardown count too. A start that does not reach the menu is reported
// as an error and not as a time.
void BM_StartToMenu(benchmark::State& state) {
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        bench_support::BenchServices services;
        services.store.setInt("sessionStart", 3);  // a returning player: the normal start path
        engine::Scene scene(services.services());
        engine::HeadlessRunner run(scene);
        tumbrix::registerScenes(scene, bench_support::tables());
        scene.loadSceneNow("game");
        auto* adManager =
            scene.findIncludingInactive("GlobalVariables")->getComponent<tumbrix::AdManager>();
        // Set after the load, which creates the AdManager, and before the first frame runs.
        adManager->interstitialReady = 1;
        adManager->bannerReady = 1;
        bool ready = run.until([&] {
            auto* hub = tumbrix::GlobalVariables::instance;
            // The pointers are tested in order because the condition may be asked before the hub
            // and its menu are wired up.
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
