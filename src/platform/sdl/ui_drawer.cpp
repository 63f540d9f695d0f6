#include "platform/sdl/ui_drawer.h"

namespace engine {

void UiDrawer::draw(Scene&, const Letterbox&, const PixelRect&) {}

}  // namespace engine
