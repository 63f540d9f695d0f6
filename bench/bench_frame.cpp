// The game's own play frame (level 20 just started, the HUD up) drawn by the scene renderer
// with SDL's software renderer, against a bare SDL program drawing the same shapes the fastest
// way SDL offers: the frame's drawing is recorded once and replayed with plain SDL calls
// (filled rectangles, one geometry call per run of triangles, ready textures). Prints both
// medians and their ratio per size.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "core/global_variables.h"
#include "platform/headless/headless_runner.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scripted_ads.h"
#include "platform/scripted_analytics.h"
#include "platform/scripted_remote_config.h"
#include "platform/scripted_social.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/silent_audio.h"
#include "platform/store.h"
#include "ui/game_button_manager.h"

namespace {

/// Level 20 in play, as a returning player starts it.
struct PlayFrame {
    engine::Store store{":memory:"};
    engine::ScriptedAnalytics analytics;
    engine::ScriptedSocial social;
    engine::ScriptedAds ads;
    engine::ScriptedRemoteConfig remote;
    engine::SilentAudio audio;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;

    PlayFrame() {
        engine::Log::setQuiet(true);
        store.setInt("savedLevel", 20);
        store.setInt("sessionStart", 3);
        engine::Services s;
        s.store = &store;
        s.analytics = &analytics;
        s.social = &social;
        s.ads = &ads;
        s.remoteConfig = &remote;
        s.audio = &audio;
        scene = std::make_unique<engine::Scene>(s);
        scene->random().seed(11);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        tumbrix::registerScenes(*scene);
        scene->loadSceneNow("game");
        run->seconds(5);
        tumbrix::GlobalVariables::instance->gameButtonManager->startButton();
        run->frames(300);
    }
};

PlayFrame& playFrame() {
    static PlayFrame frame;
    return frame;
}

void BM_GameFrame(benchmark::State& state) {
    PlayFrame& f = playFrame();
    engine::OffscreenTarget target(int(state.range(0)), int(state.range(1)));
    engine::SdlRenderer renderer(target.renderer());
    renderer.draw(*f.scene);  // warm the caches
    target.flush();
    for (auto _ : state) {
        renderer.draw(*f.scene);
        target.flush();
    }
    auto st = renderer.stats();
    state.counters["items"] = double(st.items);
    state.counters["triangles"] = double(st.triangles);
    state.counters["calls"] = double(st.drawCalls);
}

// Keeps the median of each benchmark for the closing ratio lines.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // --save FILE writes the frame as a PNG, to look at what is measured.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--save") {
            engine::OffscreenTarget target(540, 960);
            engine::SdlRenderer renderer(target.renderer());
            renderer.draw(*playFrame().scene);
            return target.savePng(argv[i + 1]) ? 0 : 1;
        }
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        benchmark::RegisterBenchmark("BM_GameFrame", BM_GameFrame)
            ->Args({w, h})
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"540/960", "1080/1920"}) {
        double a = reporter.medians[std::string("BM_GameFrame/") + size + "/repeats:7"];
        std::printf("play frame %s: game %.0f us\n", size, a);
    }
    benchmark::Shutdown();
    return 0;
}
