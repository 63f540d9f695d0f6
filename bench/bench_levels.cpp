// Rebuilding a level as prepareArea does (destroy the old stack, build the new one) with
// templates shaped like the game's: areas with a sprite, a collider and a dozen children,
// enemies with a body, a collider and 2-4 barrels. Each iteration also runs the short frame
// that sweeps the old stack away, without a physics step. Budget: median under 0.5 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_game.h"
#include "content/game_data.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;

// Shorter than a fixed step: the frame sweeps destroyed objects but steps no physics.
constexpr double kSweepFrame = 1e-5;

// Holds one scene with a hub, a generator and its templates wired up by hand, so that rebuild()
// can be called over and over. The constructor does all the one-time work. rebuild() then touches
// only the generator, the hub's level and the sweeping frame.
class LevelBench {
  public:
    // Owns every object made here. hub and gen are plain pointers to components inside it, so they
    // are good only as long as the scene is.
    engine::Scene scene;
    tumbrix::GlobalVariables* hub = nullptr;
    tumbrix::LevelGenerator* gen = nullptr;

    // Order matters: the hub and its managers come first, then the spawn parents, then the
    // templates. rebuild() may be called only after all of them are in place, because gen->init()
    // works from these fields.
    LevelBench() {
        engine::Log::setQuiet(true);
        scene.time().setFixedDeltaTime(0.001f);
        ObjRef cam = scene.createObject("Main Camera");
        cam->setPosition(Vec3{0, 0, -10});
        cam->addComponent<engine::Camera>();

        ObjRef hubObj = scene.createObject("GlobalVariables");
        hub = hubObj->addComponent<tumbrix::GlobalVariables>();
        // Switched off before the first tick. The bench wires the hub's fields itself, in the
        // lines below.
        hub->setEnabled(false);
        // The hub is also published through a global pointer, so only one LevelBench should be in
        // use at a time. The destructor takes it back.
        tumbrix::GlobalVariables::instance = hub;
        gen = hubObj->addComponent<tumbrix::LevelGenerator>();
        auto* colors = hubObj->addComponent<tumbrix::ColorManager>();
        // The shipped levels and themes.
        const tumbrix::content::GameData& data = bench_support::tables();
        colors->templates = data.themes;
        gen->catalogue = data.levels;
        auto* record = hubObj->addComponent<tumbrix::PermData>();
        record->savedLevel = 1;
        hub->levelGenerator = gen;
        hub->colorManager = colors;
        hub->permData = record;
        hub->remoteDataManager = hubObj->addComponent<tumbrix::RemoteDataManager>();

        gen->spawnAreaEnvironment = scene.createObject("spawnAreaEnvironment");
        gen->spawnAreaEnemies = scene.createObject("spawnAreaEnemies");
        gen->spawnAreaBullets = scene.createObject("spawnAreaBullets");
        gen->freearea = area("freearea", 8);
        gen->enemyarea = area("enemyarea", 9);
        gen->bossarea = area("bossarea", 11);
        gen->freeareaText = area("freeareaText", 4);
        gen->buildingarea = area("buildingarea", 9);

        // The third argument is the number of barrels and the fourth the body radius.
        gen->enemy1 = enemy("enemy1", "enemy", 2, 0.5f);
        gen->enemyThreehead = enemy("threehead", "enemy", 3, 0.6f);
        gen->enemyTwoGunner = enemy("twogunner", "enemy", 2, 0.55f);
        gen->enemyHitter = enemy("hitterenemy", "enemy", 2, 0.6f);
        gen->enemyHitterTwo = enemy("hitterenemy2", "enemy", 3, 0.6f);
        gen->enemyHitterThree = enemy("hitterenemy3", "enemy", 4, 0.6f);
        // 2 + i % 3 cycles through 2, 3 and 4 barrels, so "enemy-0" gets 2, "enemy-1" 3, "enemy-2"
        // 4 and "enemy-3" 2 again.
        for (int i = 0; i < 35; ++i)
            gen->enemies.push_back(enemy("enemy-" + std::to_string(i), "enemy", 2 + i % 3, 0.5f));
        for (int i = 0; i < 26; ++i)
            gen->bosses.push_back(enemy("boss-" + std::to_string(i), "enemyboss", 4, 1.2f));
        for (int i = 0; i < 4; ++i)
            gen->doublebosses.push_back({enemy("pair-a" + std::to_string(i), "enemyboss", 4, 1),
                                         enemy("pair-b" + std::to_string(i), "enemyboss", 3, 1)});
    }

    ~LevelBench() {
        // The body runs before the scene member is destroyed, so the global pointer is cleared
        // while the hub still exists. The comparison keeps a hub that was published later from
        // being wiped.
        if (tumbrix::GlobalVariables::instance == hub) tumbrix::GlobalVariables::instance = nullptr;
    }

    // An area template as the level generator expects it: rotation 90, "top" at (half, 0).
    ObjRef area(const std::string& name, float half) {
        ObjRef t = scene.createTemplate(name);
        // With a quarter turn, local x runs up the world's y axis: "top" at local (half, 0) lies
        // half a length above the centre, and the 10.8 side of the box becomes the width.
        t->setLocalRotation(90);
        t->addComponent<tumbrix::AreaManager>();
        t->addComponent<engine::SpriteRenderer>()->size = {2 * half, 10.8f};
        auto* body = t->addComponent<engine::BoxCollider2D>();
        body->size = {2 * half, 10.8f};
        body->isTrigger = true;
        ObjRef top = scene.createObject("top", t);
        top->setLocalPosition({half, 0, 0});
        top->addComponent<engine::BoxCollider2D>()->size = {0.3f, 10.8f};
        // Nine children in steps of 1.5 along the area, cycling through three lanes at -2.5, 0 and
        // 2.5. With half = 8, "e3" is at (-6.5, -2.5), "e4" at (-5, 0) and "e11" at (5.5, 2.5).
        for (int m = 3; m <= 11; ++m)
            scene.createObject("e" + std::to_string(m), t)
                ->setLocalPosition({-half + 1.5f * float(m - 2), float(m % 3 - 1) * 2.5f, 0});
        ObjRef checkpoint = scene.createObject("checkpoint", t);
        // Half a unit in from the end opposite "top", so it is the low end once the area is
        // turned.
        checkpoint->setLocalPosition({-half + 0.5f, 0, 0});
        checkpoint->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        scene.createObject("buildingpt", t)->setLocalPosition({0, 0, 0});
        return t;
    }

    ObjRef enemy(const std::string& name, const std::string& tag, int barrels, float radius) {
        ObjRef t = scene.createTemplate(name);
        t->setTag(tag);
        auto* rb = t->addComponent<engine::Rigidbody2D>();
        rb->gravityScale = 0;
        t->addComponent<engine::CircleCollider2D>()->radius = radius;
        t->addComponent<engine::SpriteRenderer>()->size = {2 * radius, 2 * radius};
        for (int b = 0; b < barrels; ++b) {
            ObjRef barrel = scene.createObject("namlu" + std::to_string(b + 1), t);
            barrel->setLocalPosition({0, radius, 0});
            // The barrels share one position and differ only in angle, spread evenly over a full
            // turn: three barrels get 0, 120 and 240 degrees. Each firePoint is a child of its
            // barrel and turns with it.
            barrel->setLocalRotation(float(b) * 360.0f / float(barrels));
            barrel->addComponent<engine::SpriteRenderer>()->size = {0.2f, 0.5f};
            scene.createObject("firePoint", barrel)->setLocalPosition({0, 0.3f, 0});
        }
        return t;
    }

    // The level is set on the hub before init() so that both agree on it. The tick comes last:
    // until it runs, the destroyed stack has not been swept, and leaving it out would let old
    // objects pile up from one iteration to the next.
    void rebuild(int level) {
        hub->level = level;
        gen->destroyAreas();
        gen->init(level);
        scene.tick(kSweepFrame);
    }
};

// Building the LevelBench lies outside the timed loop. The counters are read after the loop and
// describe the last stack built.
void BM_RebuildLevel(benchmark::State& state) {
    LevelBench b;
    int level = int(state.range(0));
    // A fixed seed gives every repetition the same sequence of random mixes, so the repetitions
    // can be compared.
    b.scene.random().seed(11);
    // One untimed rebuild first, so that the first timed one already has a stack to destroy.
    b.rebuild(level);
    for (auto _ : state) b.rebuild(level);
    state.counters["areas"] = double(b.gen->areas.size());
    state.counters["objects"] = double(b.scene.liveObjectCount());
    state.counters["bodies"] = double(b.scene.physics().bodyCount());
}
// Level 20 is a fixed table; level 40 draws one of the random mixes each time.
BENCHMARK(BM_RebuildLevel)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

// Prints the usual table through the base class and keeps the median rows for main(), keyed by the
// argument text, "20" or "40". The times are in the unit set at registration, microseconds here.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.args] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

// The budget is only printed next to the medians; going over it does not change the exit code. If
// a filter leaves no benchmark to run, the map stays empty and no summary line appears.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [level, us] : reporter.medians)
        std::printf("level %s: median rebuild %.1f us (budget 500 us)\n", level.c_str(), us);
    benchmark::Shutdown();
    return 0;
}
