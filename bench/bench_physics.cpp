// One 60 Hz frame of a busy physics world through the engine layer, against stepping the
// same bare Box2D world as often. Prints both medians and their ratio.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace {

// Builds one layout of walls, pegs and thrown bodies twice, as an engine scene and as a plain
// b2World, and times the same 60 Hz frames on both. Layout is the single source of positions and
// velocities, so the two worlds start alike. The engine side advances through Scene::tick, while
// the bare side asks StepClock how many fixed steps a frame holds and calls Step itself. Each side
// is rebuilt after kFramesPerRun frames with the timer paused. RatioReporter collects the medians
// and main() divides one by the other. A change to one builder needs its match in the other, or
// the ratio stops comparing like with like.
constexpr float kFixedDt = 0.001f;
// About 16.67 fixed steps long, so the number of steps varies from frame to frame.
constexpr double kFrame = 1.0 / 60;
constexpr int kBodies = 60;
constexpr int kFramesPerRun = 120;  // rebuilt every 2 s so the bodies never settle

// The world both sides simulate: a 10 × 10 walled box with circles and boxes thrown about.
struct Layout {
    // x and y are the centre, w and h the full size. The floor at y = -0.25 with height 0.5
    // therefore has its top at 0, and the side walls have their inner faces at -5 and 5.
    struct Wall {
        float x, y, w, h;
    };
    struct Piece {
        bool circle;
        float x, y, vx, vy;
    };
    std::vector<Wall> walls{{0, -0.25f, 10.5f, 0.5f},
                            {0, 10.25f, 10.5f, 0.5f},
                            {-5.25f, 5, 0.5f, 10},
                            {5.25f, 5, 0.5f, 10}};
    std::vector<Piece> pieces;
    // Static pegs off to the side: colliders with no body that the step must not pay for.
    std::vector<b2Vec2> pegs;
    // kRadius and kPeg are radii, but kBox is the full side of a crate, so buildBare halves it.
    static constexpr float kRadius = 0.3f;
    static constexpr float kBox = 0.5f;
    static constexpr float kPeg = 0.1f;

    explicit Layout(int pegCount) {
        // Rows of 20 at a spacing of 0.5, starting at x = 8, beyond the right wall's outer face at
        // 5.5. Peg 25 is at (10.5, 0.5).
        for (int i = 0; i < pegCount; ++i)
            pegs.emplace_back(8.0f + float(i % 20) * 0.5f, float(i / 20) * 0.5f);
        // The fixed seed gives every Layout the same throws, on both sides and in every
        // repetition.
        unsigned seed = 12345;
        auto next = [&seed] {
            // Unsigned arithmetic wraps around by definition, which the generator relies on. The
            // shift keeps the upper 24 bits, which a float holds exactly; the result includes -1
            // but stays below 1.
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24) * 2 - 1;  // -1..1
        };
        // Rows of 8 at a spacing of 1.1, wider than a ball's 0.6 or a crate's 0.5, so nothing
        // overlaps at the start. Body 59 starts at (-0.7, 8.7), still inside the box.
        for (int i = 0; i < kBodies; ++i) {
            float x = -4.0f + float(i % 8) * 1.1f;
            float y = 1.0f + float(i / 8) * 1.1f;
            // Even indices are circles and odd ones boxes. A braced list is evaluated from left to
            // right, so vx takes its draw before vy; speeds lie between -6 and 6 on each axis.
            pieces.push_back({i % 2 == 0, x, y, next() * 6, next() * 6});
        }
    }
};

// Same arithmetic as the scene's fixed-step accumulator.
struct StepClock {
    double time = 0, fixed = 0;
    // Keeps running totals instead of a remainder: steps are taken until one more would pass the
    // frame time, with 1e-9 of slack for rounding. From zero, the first 1/60 s frame gives 16
    // steps, and the second, which brings the total to 33.3 ms, gives 17.
    int stepsFor(double frame) {
        time += frame;
        int n = 0;
        while (fixed + double(kFixedDt) <= time + 1e-9) {
            fixed += double(kFixedDt);
            ++n;
        }
        return n;
    }
};

std::unique_ptr<engine::Scene> buildScene(const Layout& layout) {
    using namespace engine;
    auto scene = std::make_unique<Scene>();
    scene->time().setFixedDeltaTime(kFixedDt);
    for (const Layout::Wall& w : layout.walls) {
        ObjRef o = scene->createObject("wall");
        o->setPosition(Vec2{w.x, w.y});
        o->addComponent<BoxCollider2D>()->size = {w.w, w.h};
    }
    for (const b2Vec2& p : layout.pegs) {
        ObjRef o = scene->createObject("peg");
        o->setPosition(Vec2{p.x, p.y});
        o->addComponent<CircleCollider2D>()->radius = Layout::kPeg;
    }
    // The Rigidbody2D is what sets these apart from the walls and pegs, which get a collider
    // alone.
    for (const Layout::Piece& p : layout.pieces) {
        ObjRef o = scene->createObject(p.circle ? "ball" : "crate");
        o->setPosition(Vec2{p.x, p.y});
        if (p.circle)
            o->addComponent<CircleCollider2D>()->radius = Layout::kRadius;
        else
            o->addComponent<BoxCollider2D>()->size = {Layout::kBox, Layout::kBox};
        o->addComponent<Rigidbody2D>()->setVelocity({p.vx, p.vy});
    }
    // Done here because buildScene runs while the timer is paused, which keeps this first sync out
    // of the measured frames.
    scene->physics().syncTransforms();
    return scene;
}

// The bodies exactly as the engine builds them (unit mass, default drag and friction), in the
// same order: bodies first, then the walls, then the bodies' shapes.
std::unique_ptr<b2World> buildBare(const Layout& layout) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    std::vector<b2Body*> bodies;
    for (const Layout::Piece& p : layout.pieces) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.linearVelocity.Set(p.vx, p.vy);
        def.angularDamping = 0.05f;
        bodies.push_back(world->CreateBody(&def));
    }
    for (const Layout::Wall& w : layout.walls) {
        // A default b2BodyDef is static, so walls and pegs need no type.
        b2BodyDef def;
        def.position.Set(w.x, w.y);
        b2Body* b = world->CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half extents, hence the division.
        shape.SetAsBox(w.w / 2, w.h / 2);
        b2FixtureDef fd;
        // CreateFixture clones the shape, so the local may go out of scope afterwards.
        fd.shape = &shape;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    for (const b2Vec2& p : layout.pegs) {
        b2BodyDef def;
        def.position = p;
        b2Body* b = world->CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = Layout::kPeg;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        b2Body* b = bodies[i];
        b2CircleShape circle;
        circle.m_radius = Layout::kRadius;
        b2PolygonShape box;
        box.SetAsBox(Layout::kBox / 2, Layout::kBox / 2);
        b2FixtureDef fd;
        // The cast gives both branches the common type const b2Shape*; pointers to the two shape
        // classes would not convert to each other.
        fd.shape = layout.pieces[i].circle ? static_cast<const b2Shape*>(&circle) : &box;
        fd.friction = 0.4f;
        fd.density = 1;
        b->CreateFixture(&fd);
        b2MassData md;
        b->GetMassData(&md);
        // The inertia is scaled by the old mass, so this must come before the mass is overwritten.
        // A crate has area 0.25 and so mass 0.25 at density 1; its inertia is multiplied by 4 and
        // its mass becomes 1.
        md.I *= 1 / md.mass;
        md.mass = 1;
        // Must follow CreateFixture, which recomputes the mass from the density and would undo it.
        b->SetMassData(&md);
    }
    return world;
}

void BM_EngineFrame(benchmark::State& state) {
    Layout layout(int(state.range(0)));
    std::unique_ptr<engine::Scene> scene;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerRun == 0) {
            state.PauseTiming();
            // Frees the old scene before the new one is built. Assignment alone would keep both
            // alive during the build.
            scene.reset();
            scene = buildScene(layout);
            state.ResumeTiming();
        }
        scene->tick(kFrame);
    }
    // Checks that the engine made one body for every piece, wall and peg: 60 + 4 + 0 = 64 without
    // pegs, 364 with 300.
    if (scene->physics().bodyCount() !=
        kBodies + int(layout.walls.size()) + int(layout.pegs.size()))
        state.SkipWithError("unexpected body count");
}
// Argument: static pegs besides the walls.
BENCHMARK(BM_EngineFrame)
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

void BM_BareBox2DFrame(benchmark::State& state) {
    Layout layout(int(state.range(0)));
    std::unique_ptr<b2World> world;
    StepClock clock;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerRun == 0) {
            state.PauseTiming();
            world = buildBare(layout);
            // The clock restarts with the world, so each run of 120 frames goes through the same
            // series of step counts.
            clock = {};
            state.ResumeTiming();
        }
        int steps = clock.stepsFor(kFrame);
        for (int i = 0; i < steps; ++i) world->Step(kFixedDt, 8, 3);
    }
}
BENCHMARK(BM_BareBox2DFrame)
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

// Keeps the medians to print their ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[{r.run_name.function_name, r.run_name.args}] = r.GetAdjustedRealTime();
    }
    // Keyed by function name and argument, since both benchmarks use the same arguments.
    std::map<std::pair<std::string, std::string>, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* pegs : {"0", "300"}) {
        auto engine = reporter.medians.find({"BM_EngineFrame", pegs});
        auto bare = reporter.medians.find({"BM_BareBox2DFrame", pegs});
        // A filter on the command line may have left out one side; without both there is no ratio
        // to print.
        if (engine == reporter.medians.end() || bare == reporter.medians.end()) continue;
        std::printf(
            "%s pegs: median engine frame %.1f us, bare Box2D %.1f us, ratio %.3f "
            "(budget 1.5)\n",
            pegs, engine->second, bare->second, engine->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
