/*
 * Connects the desktop device and haptics services to browser calls and describes the running
 * scene as JSON. The service hooks hand C strings or numbers to small JavaScript functions, which
 * do the work in the page. The description comes from a depth-first walk of the scene's roots that
 * fills one list of buttons and one of texts, beside the scene name, frame number and stored
 * values.
 */
#include "platform/web/browser.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/scene/scene.h"
#include "platform/sdl/sdl_app.h"
#include "platform/services/desktop/desktop_device.h"
#include "platform/services/desktop/desktop_haptics.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace engine {
namespace {

// clang-format off
// noopener: the game's page is not handed to the one it opens.
EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// navigator.clipboard needs a secure page (https or this machine); a page opened over the
// local network copies the old way.
EM_JS(void, copyToBrowserClipboard, (const char* text), {
    const t = UTF8ToString(text);
    if (navigator.clipboard && window.isSecureContext) {
        // The write ends later, as a promise; the empty catch keeps a refusal from surfacing as an
        // unhandled rejection.
        navigator.clipboard.writeText(t).catch(() => {});
        return;
    }
    const area = document.createElement("textarea");
    area.value = t;
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    try {
        // Copies the current selection, so the text area must already be in the document and
        // selected. The try lets the removal below run even if this throws.
        document.execCommand("copy");
    } catch (e) {
    }
    area.remove();
});

EM_JS(void, vibrateFor, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

void addObject(GameObject& g, const std::string& parentPath, const Letterbox& box,
               nlohmann::json& buttons, nlohmann::json& texts) {
    // Leaves out the whole subtree, since the recursion below is never reached.
    if (!g.activeInHierarchy()) return;
    // A root "Menu" with a child "Play" gives "Menu" and then "Menu/Play".
    const std::string path = parentPath.empty() ? g.name() : parentPath + "/" + g.name();
    if (auto* text = g.getComponent<Text>(); text && text->enabled() && !text->text().empty())
        texts.push_back({{"path", path}, {"text", text->text()}});
    auto* button = g.getComponent<Button>();
    auto* rect = g.getComponent<RectTransform>();
    if (button && rect && button->enabled() && button->isInteractable()) {
        const Rect r = rect->worldRect();
        // Centre and size are both converted from UI units to window units; the size needs only
        // the scale, as an offset does not change it.
        const Vec2 centre = box.toWindow(r.center());
        const Text* caption = g.getComponentInChildren<Text>();
        buttons.push_back({{"name", g.name()},
                           {"caption", caption ? caption->text() : std::string()},
                           {"path", path},
                           {"x", centre.x},
                           {"y", centre.y},
                           {"w", r.w * box.scale},
                           {"h", r.h * box.scale}});
    }
    for (GameObject* child : g.children()) addObject(*child, path, box, buttons, texts);
}

}  // namespace

void useBrowserServices(Services& services) {
    // A null service or one of another type fails the cast and keeps its own behaviour.
    if (auto* device = dynamic_cast<DesktopDevice*>(services.device)) {
        // openUrl has already refused anything but http, https and mailto links.
        device->launcher = [](const std::vector<std::string>& argv, std::string&) {
            // The link is the second entry, so a shorter list is reported as a failure.
            if (argv.size() < 2) return false;
            openInNewTab(argv[1].c_str());
            return true;
        };
        device->clipboardHook = [](const std::string& text) {
            copyToBrowserClipboard(text.c_str());
        };
    }
    if (auto* haptics = dynamic_cast<DesktopHaptics*>(services.haptics))
        haptics->rumble = [](int ms) { vibrateFor(ms); };
}

std::string pageState(Scene& scene, const SdlApp& app) {
    nlohmann::json state;
    state["scene"] = scene.activeSceneName();
    state["frame"] = scene.frameCount();
    // Starts as an object so that an empty store gives {} and not null; the arrays below do the
    // same with [].
    nlohmann::json stored = nlohmann::json::object();
    if (Store* store = scene.services().store)
        for (const Store::Row& row : store->rows())
            if (row.key.find("Secret") == std::string::npos) stored[row.key] = row.value;
    state["store"] = std::move(stored);
    nlohmann::json buttons = nlohmann::json::array(), texts = nlohmann::json::array();
    const Letterbox box = app.pointerBox(scene.screen());
    for (GameObject* root : scene.roots()) addObject(*root, "", box, buttons, texts);
    state["buttons"] = std::move(buttons);
    state["texts"] = std::move(texts);
    return state.dump();
}

}  // namespace engine
