#include "app/monkey.h"

#include "app/autopilot.h"
#include "core/global_variables.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/ui.h"

namespace tumbrix {

using engine::Vec2;

namespace {

bool endsWith(const std::string& s, const char* tail) {
    std::string t = tail;
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail.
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

// A stream of its own for each thing drawn from the seed, so the presses stay those of the seed.
// Seeded through a seed sequence: seeds next to each other would draw alike otherwise.
std::mt19937_64 drawFor(unsigned long long seed, unsigned stream) {
    std::seed_seq mix{static_cast<unsigned>(seed), static_cast<unsigned>(seed >> 32), stream};
    return std::mt19937_64(mix);
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& Monkey::neverShown() {
    static const std::vector<std::pair<std::string, std::string>> kNever = {
        {"afterGiftPanel", "the gift sequence only ever hides it"},
        {"boosterArea", "only ever hidden; the booster choice lives in boosterBuyArea"},
        {"giftPanel", "the gift sequence only ever hides it"},
        {"goUpText", "built hidden; the first level only ever scales it away"},
        {"quitpanelMain", "the back key in the menu only closes it; nothing opens it"},
        {"restartPanel", "hidden at every level preparation; nothing opens it"},
        {"runOutPanel", "no button is bound to showRunOutPanel"},
        {"skinListPanel", "a skin menu generation kept beside newSkinPanel; nothing opens it"},
        {"skinPanel", "the older skin menu; the menu opens newSkinPanel"},
    };
    return kNever;
}

std::string Monkey::adConsent(unsigned long long seed) {
    std::mt19937_64 draw = drawFor(seed, 0xc0de);
    static const char* const kTypes[] = {"GDPR", "CCPA", "NONE", "NONE"};
    return kTypes[(draw() >> 32) % 4];
}

std::vector<std::pair<std::string, std::string>> Monkey::remoteSwitches(unsigned long long seed) {
    // Off by default, then on by default: some screens show only with a switch off.
    static const char* const kOff[] = {"recoverfuelcdwn", "goldedPurchases", "renklimenu",
                                       "gasrewardedmenu", "fuelgbuttonOn",   "easyFirst5",
                                       "agressionbaron",  "halffuel",        "popupcontrol",
                                       "easypackV1",      "spinonmenu",      "mainTutorial"};
    static const char* const kOn[] = {"buildingon",         "timeevent",   "newmenu",
                                      "startbuttonbarv2",   "easy4",       "nohardafter20",
                                      "mixedLevelsAfter20", "backtomenuad"};
    std::mt19937_64 draw = drawFor(seed, 0x5eedu);
    // True one time in `n`, from the draw's high bits.
    auto oneIn = [&draw](unsigned n) { return (draw() >> 32) % n == 0; };
    std::vector<std::pair<std::string, std::string>> out;
    // Even odds for each, so that two switches that choose between screens both get theirs.
    for (const char* key : kOff) out.emplace_back(key, oneIn(2) ? "1" : "0");
    for (const char* key : kOn) out.emplace_back(key, oneIn(4) ? "0" : "1");
    // The level end by the seed's turn, so that any eight seeds in a row see each of its eight
    // set-ups: the alternating booster offer or the quick pass with one of its three panels,
    // each with gift packs and with building rewards. The multiplier bar shows only with the
    // quick pass's plain or skin panel and gift packs. The seed whose connectivity probe fails
    // (soak.sh, turn 0) plays little: it takes a quick pass, whose panels other seeds see too.
    // Free booster offers on two turns, one with the quick pass (at its wheel levels) and one
    // without; the wheel with a booster with gift packs, the plain one without; the building
    // reward with a booster (which gift packs replace) on every other turn.
    const unsigned long long turn = seed % 8;
    const unsigned long long quickPanel = (turn + 2) % 4;  // 0: no quick pass
    const bool gifts = turn / 4 == 1;
    out.emplace_back("quicklevelpass", quickPanel != 0 ? "1" : "0");
    out.emplace_back("rankatlevelend", quickPanel == 2 ? "1" : "0");
    out.emplace_back("skinmode", quickPanel == 3 ? "1" : "0");
    out.emplace_back("giftpack2", gifts ? "1" : "0");
    out.emplace_back("freeboosteron", turn == 3 || turn == 6 ? "1" : "0");
    out.emplace_back("spinnerwithbooster", gifts ? "1" : "0");
    out.emplace_back("castlebooster", turn % 2 == 1 ? "1" : "0");
    // The failure panels by turn too, as deaths are few: the revive offer (a death late in a
    // level) for three seeds in four, the reward retry panel in place of the plain one for
    // every other.
    out.emplace_back("revive", seed % 4 != 0 ? "1" : "0");
    out.emplace_back("failbooster", seed % 2 == 0 ? "1" : "0");
    // The connectivity guard shuts most of the game when the probe fails: every fourth seed.
    out.emplace_back("internetprotect", seed % 4 == 0 ? "1" : "0");
    // The fuel-ready notification (and its toast) is three hours off by default: often minutes.
    if (oneIn(2)) out.emplace_back("recoverfueltime", std::to_string(30 + (draw() >> 32) % 270));
    return out;
}

std::set<std::string> Monkey::screensInScene() const {
    std::set<std::string> all;
    // Only the canvases: the world's areas are play field, not screens.
    std::vector<engine::GameObject*> todo;
    for (engine::GameObject* root : scene_.roots())
        if (root->getComponent<engine::Canvas>()) todo.push_back(root);
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        if (isScreen(*o)) all.insert(o->name());
        for (engine::GameObject* k : o->children()) todo.push_back(k);
    }
    for (const auto& [name, why] : neverShown()) all.erase(name);
    return all;
}

Monkey::Monkey(engine::Scene& scene, unsigned long long seed)
    : scene_(scene),
      rng_(seed),
      helper_(std::make_unique<Autopilot>(scene, 1 << 30, [](const LevelResult&) {})) {}

// Defined here because the header only forward-declares Autopilot, and unique_ptr needs the full
// type to delete it.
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
        Vec2 centre = node.quad.center();
        engine::ObjRef parent = o.parent();
        std::string key = (parent ? parent->name() + "/" : std::string()) + o.name();
        if (auto* f = o.getComponent<engine::InputField>(); f && f->enabled() && f->interactable) {
            typing_ = typing_ || f->isFocused();
            buttons.push_back({key, centre, true});
            return;
        }
        auto* b = o.getComponent<engine::Button>();
        if (!b || !b->enabled() || !b->isInteractable()) return;
        buttons.push_back({key, centre});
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
    typing_ = false;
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
        resting_ = !helping_ && uniform(0, 1) < kRestShare;
    }
    // A tap of the autopilot's is released even when its stretch has just ended.
    if (helping_ || helper_->tapping()) {
        helper_->frame();
        return;
    }
    if (--idle_ > 0) return;
    if (resting_ && playing) return;
    start(buttons);
}

// Mostly one not pressed yet, when there is one: the rare screens lie behind rare buttons. A
// text field without the focus comes first: its form shows only for a moment otherwise.
const Monkey::Pressable& Monkey::choose(const std::vector<Pressable>& buttons) {
    std::vector<const Pressable*> fresh;
    for (const Pressable& b : buttons) {
        if (b.field && !typing_ && uniform(0, 1) < 0.8f) return b;
        if (!pressed_.count(b.name)) fresh.push_back(&b);
    }
    if (!fresh.empty() && uniform(0, 1) < 0.6f)
        return *fresh[size_t(between(0, int(fresh.size()) - 1))];
    return buttons[size_t(between(0, int(buttons.size()) - 1))];
}

void Monkey::start(const std::vector<Pressable>& buttons) {
    engine::Input& in = scene_.input();
    float r = uniform(0, 1);
    idle_ = between(1, 20);
    if (typing_ && r < 0.5f) {
        // A nick, say: a field that never gets text never lets its form through.
        in.pushText("monkey" + std::to_string(between(0, 999)));
        return;
    }
    bool field = false;
    for (const Pressable& b : buttons) field = field || b.field;
    // A form with a text field is answered first, before a stray tap closes it.
    if ((r < 0.5f || (field && !typing_)) && !buttons.empty()) {
        const Pressable& b = choose(buttons);
        pressed_.insert(b.name);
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
