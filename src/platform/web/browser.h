#pragma once
// The browser's side of the device services, and what the page's script may ask the game.

#include <string>

namespace engine {

class Scene;
class SdlApp;
struct Services;

/// Fills the desktop services' hooks with the browser's own: links open in a new tab, the
/// clipboard (and so sharing) goes through navigator.clipboard, haptics through
/// navigator.vibrate.
void useBrowserServices(Services& services);

/// What is on the page, as JSON, for the page's script and the browser test: the scene, the
/// frame, the stored values (no secrets), the buttons that can be pressed (name, caption, centre
/// and size in canvas points) and the texts shown. Read-only.
std::string pageState(Scene& scene, const SdlApp& app);

}  // namespace engine
