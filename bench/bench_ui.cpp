// The UI pass and the tween pass of one frame over a game-sized interface.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"

namespace {

using namespace engine;

// Panels of rows of buttons with labels: `panels` × 8 rows × (image, button, label).
ObjRef buildInterface(Scene& scene, int panels, int activePanels) {
    ObjRef canvas = scene.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
        ObjRef panel = scene.createObject("panel" + std::to_string(p), canvas);
        panel->addComponent<RectTransform>()->stretch(40, 200, 40, 200);
        panel->addComponent<Image>();
        for (int r = 0; r < 8; ++r) {
            ObjRef row = scene.createObject("row", panel);
            // Rows hang from the panel's top edge every 150 units and are 140 high, which leaves a
            // gap of 10. The last one is at -1050.
            row->addComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -150.0f * r},
                                                      {900, 140});
            row->addComponent<Image>();
            ObjRef b = scene.createObject("button", row);
            b->addComponent<RectTransform>()->place({1, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 100});
            b->addComponent<Image>();
            b->addComponent<Button>()->onClick.add([] {});
            ObjRef label = scene.createObject("label", b);
            label->addComponent<RectTransform>()->stretch();
            label->addComponent<Text>()->setText("<b>Play</b>");
        }
        // Panels past activePanels are built in full and then switched off, so the object count
        // stays the same while the active part varies.
        panel->setActive(p < activePanels);
    }
    return canvas;
}

void BM_UiFrame(benchmark::State& state) {
    Scene scene;
    buildInterface(scene, 20, int(state.range(0)));
    // One whole frame outside the loop, so that first-frame work is not measured.
    scene.tick(1.0 / 60);
    for (auto _ : state) {
        scene.input().beginFrame();
        scene.ui().processInput();
    }
    // Each panel brings 1 + 8 × 3 = 25 objects, so 20 panels and the canvas make 501, whatever the
    // argument.
    state.counters["objects"] = double(scene.liveObjectCount());
}
BENCHMARK(BM_UiFrame)->Arg(2)->Arg(20);

void BM_UiPress(benchmark::State& state) {
    Scene scene;
    buildInterface(scene, 20, 4);
    scene.tick(1.0 / 60);
    for (auto _ : state) {
        // Press and release are both queued before the single processInput() call, so each
        // iteration covers a complete tap at one point.
        scene.input().pushPointerDown({900, 1600});
        scene.input().pushPointerUp({900, 1600});
        scene.input().beginFrame();
        scene.ui().processInput();
    }
}
BENCHMARK(BM_UiPress);

void BM_TweenFrame(benchmark::State& state) {
    Scene scene;
    std::vector<ObjRef> objs;
    for (int i = 0; i < 200; ++i) objs.push_back(scene.createObject("o"));
    int n = int(state.range(0));
    // Endless loops keep the load constant: a one-second tween that ran once would be over after
    // 60 iterations. The index wraps around, so more than 200 tweens would share objects.
    for (int i = 0; i < n; ++i)
        scene.tweens().scale(objs[i % objs.size()], 2.0f, 1).setLoops(-1, LoopType::Yoyo);
    Sequence s = scene.tweens().sequence();
    // A quarter as many moves, joined to run side by side in one endless sequence: 12 for n = 50
    // and 50 for n = 200.
    for (int i = 0; i < n / 4; ++i)
        s.join(scene.tweens().moveLocal(objs[i % objs.size()], Vec3{1, 2, 0}, 0.5f));
    s.setLoops(-1);
    scene.tick(1.0 / 60);
    for (auto _ : state) {
        // The clock has to move on before update(), or the tweens would have no time to advance
        // by.
        scene.time().beginFrame(1.0 / 60);
        scene.tweens().update();
    }
}
BENCHMARK(BM_TweenFrame)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
