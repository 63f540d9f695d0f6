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

#include "content/game_data.h"
#include "content/scenes.h"
#include "core/global_variables.h"
#include "platform/audio/silent_audio.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/services/scripted/scripted_social.h"
#include "platform/store/store.h"
#include "ui/game_button_manager.h"

namespace {

// The shipped tables, read once.
const tumbrix::content::GameData& tables() {
    // A function-local static is loaded on the first call and lives until the process ends, so
    // scenes can keep referring to it.
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

/// Level 20 in play, as a returning player starts it.
struct PlayFrame {
    engine::Store store{":memory:"};
    engine::ScriptedAnalytics analytics;
    engine::ScriptedSocial social;
    engine::ScriptedAds ads;
    engine::ScriptedRemoteConfig remote;
    engine::SilentAudio audio;
    // Declared after the services it points to, and the runner after the scene, because members
    // are destroyed in reverse: runner, scene, services.
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;

    PlayFrame() {
        engine::Log::setQuiet(true);
        // The record must be in the store before the scene loads, so the game finds it when it
        // starts.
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
        // Seeded before loading, so that random choices made while the game scene starts up repeat
        // from run to run.
        scene->random().seed(11);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        tumbrix::registerScenes(*scene, tables());
        scene->loadSceneNow("game");
        // The loaded scene runs for a while before the start button is pressed, and then for
        // another 300 frames, so the frame shows play under way.
        run->seconds(5);
        tumbrix::GlobalVariables::instance->gameButtonManager->startButton();
        run->frames(300);
    }
};

PlayFrame& playFrame() {
    // One game serves both benchmarks at both sizes. It is not advanced after construction, so all
    // of them draw the same state. Its constructor calls tables(), so the tables finish
    // construction first and are destroyed after it.
    static PlayFrame frame;
    return frame;
}

void BM_GameFrame(benchmark::State& state) {
    PlayFrame& f = playFrame();
    // The two ranges are the width and height passed with Args at registration.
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

// The same frame as plain SDL calls: recorded once from the renderer, then replayed.
void BM_BareSdl(benchmark::State& state) {
    PlayFrame& f = playFrame();
    engine::OffscreenTarget target(int(state.range(0)), int(state.range(1)));
    engine::SdlRenderer renderer(target.renderer());  // owns the text and gradient textures
    std::vector<engine::SdlCall> calls;
    // This draw warms the caches unrecorded, so the list comes from a renderer that has already
    // drawn the frame once.
    renderer.draw(*f.scene);
    renderer.record(&calls);
    renderer.draw(*f.scene);
    // Recording stops before the replay, so the list keeps exactly one frame.
    renderer.record(nullptr);
    SDL_Renderer* r = target.renderer();
    // Replays the list in recorded order. The order matters, because clips and blend modes set by
    // one call hold for those after it.
    auto draw = [&] {
        // The previous replay may have ended with a clip still set, which would cut off the start
        // of this one.
        SDL_RenderSetClipRect(r, nullptr);
        for (const engine::SdlCall& k : calls) {
            switch (k.kind) {
                case engine::SdlCall::Geometry:
                case engine::SdlCall::Textured:
                    // The position stride is two floats and the colour stride one 32-bit value, so
                    // the number of colours is the number of vertices. The colour words are read
                    // in place as SDL_Color bytes, without a copy.
                    SDL_RenderGeometryRaw(
                        r, k.kind == engine::SdlCall::Textured ? k.texture : nullptr, k.xy.data(),
                        2 * sizeof(float), reinterpret_cast<const SDL_Color*>(k.colors.data()),
                        sizeof(uint32_t), k.uv.empty() ? nullptr : k.uv.data(), 2 * sizeof(float),
                        int(k.colors.size()), k.indices.data(), int(k.indices.size()), sizeof(int));
                    break;
                case engine::SdlCall::Fill: {
                    SDL_Rect rect{k.x, k.y, k.w, k.h};
                    // Alpha is the top byte; a fully opaque rectangle can skip blending and simply
                    // overwrite.
                    bool opaque = (k.rgba >> 24) == 255;
                    SDL_SetRenderDrawBlendMode(r,
                                               opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    // Red is the lowest byte: 0xff3b1f1b unpacks to red 0x1b, green 0x1f, blue
                    // 0x3b and alpha 0xff.
                    SDL_SetRenderDrawColor(r, uint8_t(k.rgba), uint8_t(k.rgba >> 8),
                                           uint8_t(k.rgba >> 16), uint8_t(k.rgba >> 24));
                    SDL_RenderFillRect(r, &rect);
                    // Untextured geometry takes the renderer's blend mode, so it must be back on
                    // before the next call.
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                    break;
                }
                case engine::SdlCall::Strip: {
                    SDL_Rect rect{k.x, k.y, k.w, k.h};
                    SDL_RenderCopy(r, k.texture, nullptr, &rect);
                    break;
                }
                case engine::SdlCall::Copy: {
                    // Colour and alpha factors stay on a texture after drawing, so they are set
                    // for each copy; the same texture may come back in another colour.
                    SDL_SetTextureColorMod(k.texture, uint8_t(k.rgba), uint8_t(k.rgba >> 8),
                                           uint8_t(k.rgba >> 16));
                    SDL_SetTextureAlphaMod(k.texture, uint8_t(k.rgba >> 24));
                    SDL_FRect dst{k.fx, k.fy, k.fw, k.fh};
                    SDL_RenderCopyF(r, k.texture, nullptr, &dst);
                    break;
                }
                case engine::SdlCall::Clip: {
                    SDL_Rect rect{k.x, k.y, k.w, k.h};
                    // A clip without area becomes one pixel outside the target, so nothing drawn
                    // under it shows.
                    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
                    SDL_RenderSetClipRect(r, &rect);
                    break;
                }
                case engine::SdlCall::NoClip:
                    SDL_RenderSetClipRect(r, nullptr);
                    break;
            }
        }
        // Runs the queued calls now, so their cost counts in this iteration.
        SDL_RenderFlush(r);
    };
    // One untimed replay first, as the game benchmark also draws once before its loop.
    draw();
    for (auto _ : state) draw();
    state.counters["calls"] = double(calls.size());
}

// Keeps the median of each benchmark for the closing ratio lines.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // Keys the medians by the full run name, since each function runs at two sizes and the bare
    // name would make them collide.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

// With --save it writes the picture and exits before any benchmark is registered. Otherwise it
// registers both benchmarks at both sizes, runs them and prints one ratio per size.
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
        using Fn = void (*)(benchmark::State&);
        // The pair type is spelled out because the function names must convert to one pointer type
        // for the list to be deduced.
        for (auto [name, fn] : {std::pair<const char*, Fn>{"BM_GameFrame", BM_GameFrame},
                                std::pair<const char*, Fn>{"BM_BareSdl", BM_BareSdl}})
            benchmark::RegisterBenchmark(name, fn)
                ->Args({w, h})
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(7)
                ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"540/960", "1080/1920"}) {
        // The key has to match the library's run name, such as BM_GameFrame/540/960/repeats:7.
        // Changing the sizes or the repetition count means changing these strings too, or the
        // lookup gives 0 and the line is not printed.
        double a = reporter.medians[std::string("BM_GameFrame/") + size + "/repeats:7"];
        double b = reporter.medians[std::string("BM_BareSdl/") + size + "/repeats:7"];
        if (a > 0 && b > 0)
            std::printf("play frame %s median: game %.0f us, bare SDL %.0f us, ratio %.3f\n", size,
                        a, b, a / b);
    }
    benchmark::Shutdown();
    return 0;
}
