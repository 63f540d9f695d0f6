#include "app/monkey.h"

#include "app/autopilot.h"
#include "core/global_variables.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/ui.h"

namespace tumbrix {

using engine::Vec2;

namespace {

bool endsWith(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A screen: a canvas's own child, or a panel, area, shop or wheel anywhere under it.
bool isScreen(const engine::GameObject& o) {
    engine::ObjRef parent = o.parent();
    if (parent && !parent->parent() && parent->getComponent<engine::Canvas>()) return true;
    const std::string& n = o.name();
    return endsWith(n, "Panel") || endsWith(n, "panel") || endsWith(n, "Panel2") ||
           endsWith(n, "Panel3") || endsWith(n, "Panel4") || endsWith(n, "Area") || n == "shop" ||
           n == "wheel";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Monkey::remoteSwitches(unsigned long long seed) {
    // Off by default, then on by default: some screens show only with a switch off.
    static const char* const kOff[] = {
        "recoverfuelcdwn", "goldedPurchases", "freeboosteron",  "renklimenu",   "gasrewardedmenu",
        "fuelgbuttonOn",   "easyFirst5",      "agressionbaron", "halffuel",     "castlebooster",
        "quicklevelpass",  "rankatlevelend",  "popupcontrol",   "easypackV1",   "revive",
        "giftpack2",       "skinmode",        "spinonmenu",     "mainTutorial", "internetprotect"};
    static const char* const kOn[] = {"buildingon",         "timeevent", "spinnerwithbooster",
                                      "failbooster",        "newmenu",   "startbuttonbarv2",
                                      "mixedLevelsAfter20", "easy4",     "nohardafter20",
                                      "backtomenuad"};
    // A stream of its own, so the monkey's presses stay those of the seed without the switches.
    std::mt19937_64 coin(seed ^ 0x5eed5eed5eed5eedULL);
    std::vector<std::pair<std::string, std::string>> out;
    // Even odds for each, so that two switches that choose between screens both get theirs.
    for (const char* key : kOff) out.emplace_back(key, coin() % 2 ? "1" : "0");
    for (const char* key : kOn) out.emplace_back(key, coin() % 4 == 0 ? "0" : "1");
    // Without a server, the connectivity guard keeps most of the game shut: seldom on.
    out.emplace_back("internetprotect", coin() % 8 == 0 ? "1" : "0");
    return out;
}

std::set<std::string> Monkey::screensInScene() const {
    std::set<std::string> all;
    std::vector<engine::GameObject*> todo(scene_.roots().begin(), scene_.roots().end());
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        if (isScreen(*o)) all.insert(o->name());
        for (engine::GameObject* k : o->children()) todo.push_back(k);
    }
    return all;
}

Monkey::Monkey(engine::Scene& scene, unsigned long long seed)
    : scene_(scene),
      rng_(seed),
      helper_(std::make_unique<Autopilot>(scene, 1 << 30, [](const LevelResult&) {})) {}

Monkey::~Monkey() = default;

void Monkey::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void Monkey::look(std::vector<Pressable>& buttons, std::vector<std::string>& open) {
    scene_.ui().forEachNode([&](const engine::UiNode& node) {
        engine::GameObject& o = *node.object;
        if (isScreen(o)) {
            screens_.insert(o.name());
            open.push_back(o.name());
        }
        auto* b = o.getComponent<engine::Button>();
        if (!b || !b->enabled() || !b->isInteractable()) return;
        buttons.push_back(
            {o.name(), {node.world.x + node.world.w * 0.5f, node.world.y + node.world.h * 0.5f}});
    });
}

Vec2 Monkey::anywhere() {
    const engine::Screen& s = engine::Screen{};
    return {uniform(0, float(s.width)), uniform(0, float(s.height))};
}

void Monkey::frame() {
    engine::Input& in = scene_.input();
    std::vector<Pressable> buttons;
    std::vector<std::string> open;
    look(buttons, open);
    GlobalVariables* hub = GlobalVariables::instance;
    bool playing = hub && hub->currentState == GlobalVariables::STATE_GAMING;
    stuckFor_ = buttons.empty() && !playing ? stuckFor_ + 1 : 0;
    if (stuckFor_ >= kStuckFrames && stuck_.empty()) {
        stuck_ = "nothing to press and no level in play; open:";
        for (const std::string& s : open) stuck_ += " " + s;
    }
    if (held_) {
        if (++step_ < steps_) {
            in.pushPointerMove(from_ + (to_ - from_) * (float(step_) / float(steps_)));
        } else {
            in.pushPointerUp(to_);
            held_ = false;
            idle_ = between(0, 20);
        }
        return;
    }
    // The monkey's own stretch first, then the autopilot's, and so on by turns.
    if (--stretch_ <= 0) {
        helping_ = stretch_ == 0 && !helping_;
        stretch_ = between(300, 3000);
    }
    if (helping_) {
        helper_->frame();
        return;
    }
    if (--idle_ > 0) return;
    start(buttons);
}

void Monkey::start(const std::vector<Pressable>& buttons) {
    engine::Input& in = scene_.input();
    float r = uniform(0, 1);
    idle_ = between(1, 20);
    if (r < 0.5f && !buttons.empty()) {
        const Pressable& b = buttons[size_t(between(0, int(buttons.size()) - 1))];
        Vec2 at = b.at + Vec2{uniform(-8, 8), uniform(-8, 8)};
        in.pushPointerDown(at);
        from_ = to_ = at;
        steps_ = between(1, 6);
    } else if (r < 0.6f) {
        from_ = to_ = anywhere();
        in.pushPointerDown(from_);
        steps_ = between(1, 4);
    } else if (r < 0.75f) {
        from_ = anywhere();
        to_ = anywhere();
        in.pushPointerDown(from_);
        steps_ = between(3, 40);
    } else if (r < 0.95f) {
        // A fling: pull down from the lower field and let go.
        from_ = {uniform(200, 880), uniform(300, 1100)};
        to_ = from_ + Vec2{uniform(-300, 300), -uniform(50, 700)};
        in.pushPointerDown(from_);
        steps_ = between(2, 15);
    } else {
        in.pushBackKey();
        return;
    }
    ++taps_;
    held_ = true;
    step_ = 0;
}

}  // namespace tumbrix
