// Play-time costs: a busy boss-area frame, and autoplay speed with the physics share.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ads/ad_manager.h"
#include "app/autopilot.h"
#include "combat/enemy_ai.h"
#include "combat/player_control.h"
#include "content/game_data.h"
#include "content/scenes.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "levels/level_generator.h"
#include "platform/audio/silent_audio.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/physics/physics.h"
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
    // Loaded on the first call; later calls return the same object, so each Game registers its
    // scenes from the same tables.
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

using tumbrix::GlobalVariables;

/// One install on scripted services, as the tests use it.
struct Game {
    // Member order matters. The scene is given pointers to the services and the runner a reference
    // to the scene, so the services are declared first and the runner last. Destruction goes the
    // other way and takes the users down before what they use.
    engine::Store store{":memory:"};
    engine::ScriptedAnalytics analytics;
    engine::ScriptedSocial social;
    engine::ScriptedAds ads;
    engine::ScriptedRemoteConfig remote;
    engine::SilentAudio audio;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;

    // The saved level, the session count and the seed are all set before the scene is loaded, so
    // they are in place for whatever reads them while it starts.
    explicit Game(int savedLevel, int sessions) {
        engine::Log::setQuiet(true);
        store.setInt("savedLevel", savedLevel);
        store.setInt("sessionStart", sessions);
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
        tumbrix::registerScenes(*scene, tables());
        scene->loadSceneNow("game");
    }
    // Usable only once the "game" scene has set the global instance, which the constructor's load
    // is there to bring about.
    GlobalVariables& hub() { return *GlobalVariables::instance; }
};

// The boss area of level 20 with every enemy awake and 30 bullets in flight.
void BM_BossAreaFrame(benchmark::State& state) {
    Game g(20, 3);
    // Lets the menu come up before the start button is pressed; the two frames after the press let
    // the level appear.
    g.run->seconds(5);
    GlobalVariables& hub = g.hub();
    hub.gameButtonManager->startButton();
    g.run->frames(2);
    auto& areas = hub.levelGenerator->areas;
    if (areas.empty()) {
        state.SkipWithError("no level was built");
        return;
    }
    // The last area stands in if the search finds no match. The search runs from the back, so the
    // boss area nearest the end of the list wins.
    engine::ObjRef boss = areas.back();
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        if ((*it)->compareTag("bossarea") || (*it)->name().find("boss") != std::string::npos) {
            boss = *it;
            break;
        }
    // Camera and ball up into the boss area; the ball cannot die while we measure.
    engine::Vec3 at = boss->position();
    if (auto* cam = g.scene->mainCamera()) {
        engine::Vec3 c = cam->gameObject().position();
        // Only y changes; x and z keep the camera's framing and depth.
        cam->gameObject().setPosition(engine::Vec3{c.x, at.y, c.z});
    }
    hub.checkpointY = at.y - 9;
    // The level-up height is put 100 above the area while the ball is placed 6 below its centre,
    // far out of reach of it.
    hub.levelUpY = at.y + 100;
    hub.camlock = true;
    hub.player->setPosition(engine::Vec3{at.x, at.y - 6, 0});
    if (auto* ball = hub.player->getComponent<tumbrix::PlayerControl>()) ball->life = 1 << 20;
    g.run->frames(120);
    // Top the bullets up to 30.
    engine::ObjRef bullets = hub.levelGenerator->spawnAreaBullets;
    engine::ObjRef bulletTemplate;
    // No break here, so the last boss with an EnemyAI supplies the bullet. Ordinary enemies are
    // asked only while no template has been found.
    for (const engine::ObjRef& e : g.scene->findAllWithTag("enemyboss"))
        if (auto* ai = e->getComponent<tumbrix::EnemyAI>()) bulletTemplate = ai->bullet;
    for (const engine::ObjRef& e : g.scene->findAllWithTag("enemy"))
        if (!bulletTemplate)
            if (auto* ai = e->getComponent<tumbrix::EnemyAI>()) bulletTemplate = ai->bullet;
    auto topUp = [&] {
        int inFlight = bullets ? bullets->childCount() : 0;
        // Starts at the present count, so only the shortfall is spawned: with 27 in flight it adds
        // numbers 27, 28 and 29. The index also sets the place, spreading a full set from 4 left
        // of the centre to 3.83 right of it. Without a template nothing is added.
        for (int i = inFlight; i < 30 && bulletTemplate; ++i) {
            engine::Vec3 p{at.x - 4 + 0.27f * float(i), at.y - 2 + 0.1f * float(i % 7), 0};
            g.scene->instantiate(bulletTemplate, p, -90, bullets);
        }
    };
    topUp();
    engine::Physics& physics = g.scene->physics();
    physics.setProfiling(true);
    // The step time is a running total, so the time spent so far is noted here and subtracted
    // after the loop.
    double stepStart = physics.worldStepSeconds();
    uint64_t frames = 0;
    long bulletFrames = 0;
    for (auto _ : state) {
        // Also true on frame 0. The timer is paused because spawning is upkeep for the bench and
        // not part of the frame.
        if (frames % 20 == 0) {
            state.PauseTiming();
            topUp();  // bullets leave the view; keep about 30 in flight
            state.ResumeTiming();
        }
        g.scene->tick(1.0 / 60);
        bulletFrames += bullets ? bullets->childCount() : 0;
        ++frames;
    }
    // Seconds of world stepping per frame; the counter below turns them into microseconds. The max
    // guards against dividing by zero.
    double step = (physics.worldStepSeconds() - stepStart) / double(std::max<uint64_t>(frames, 1));
    state.counters["bodies"] = physics.bodyCount();
    state.counters["bullets"] = double(bulletFrames) / double(std::max<uint64_t>(frames, 1));
    state.counters["box2d_us"] = step * 1e6;
}
BENCHMARK(BM_BossAreaFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Autoplay of levels 1 to 10 from a returning player's menu, as fast as it goes.
void BM_Autoplay10(benchmark::State& state) {
    for (auto _ : state) {
        Game g(1, 3);
        engine::Physics& physics = g.scene->physics();
        physics.setProfiling(true);
        int cleared = 0;
        // Counts cleared levels apart from those played, so a run in which the pilot fails shows
        // up in the counters. The callback captures locals by reference, so the pilot must not
        // outlive them.
        tumbrix::Autopilot pilot(*g.scene, 10, [&](const tumbrix::LevelResult& r) {
            if (r.result == "cleared") ++cleared;
        });
        pilot.attach();
        // The shares are based on this clock and not on the benchmark's own time, which also
        // includes building the Game.
        auto t0 = std::chrono::steady_clock::now();
        g.run->until([&] { return pilot.done(); }, 60 * 60 * 60);
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The bare casts timed beside the autopilot's rays are not the game's work.
        double wall = elapsed - physics.probeSeconds();
        double game = g.scene->time().time();
        double box2d = physics.worldStepSeconds();
        // What the engine adds around Box2D: all physics time less the bare world step.
        double layer = physics.physicsSeconds() - box2d;
        state.counters["game_s_per_wall_s"] = game / wall;
        state.counters["box2d_share"] = box2d / wall;
        state.counters["physics_layer_share"] = layer / wall;
        // The three shares add up to 1. With 10 s of wall time, 4 s of it Box2D and 1 s layer,
        // they are 0.4, 0.1 and 0.5.
        state.counters["rest_share"] = (wall - box2d - layer) / wall;
        // Here the rest includes the physics layer, unlike in rest_share: the same numbers give
        // (10 - 4) / 4 = 1.5.
        state.counters["rest_over_box2d"] = (wall - box2d) / std::max(box2d, 1e-9);
        // The autopilot's rays: how many, and what a cast through the layer costs against the
        // same cast through bare Box2D.
        state.counters["rays_per_game_s"] = double(physics.queries()) / std::max(game, 1e-9);
        state.counters["ray_layer_over_bare"] =
            physics.layerQuerySeconds() / std::max(physics.bareQuerySeconds(), 1e-12);
        state.counters["levels"] = pilot.levelsPlayed();
        state.counters["cleared"] = cleared;
    }
}
// One iteration per repetition, because each pass through the loop overwrites the counters.
BENCHMARK(BM_Autoplay10)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
