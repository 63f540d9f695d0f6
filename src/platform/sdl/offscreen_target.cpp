/*
 * Draws into a plain memory surface through SDL's software renderer and reads the result back as
 * pixels or a PNG. If creation fails, the renderer stays null and the reason is kept in error_.
 */
#include "platform/sdl/offscreen_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

std::vector<uint32_t> OffscreenTarget::pixels() {
    std::vector<uint32_t> out;
    if (!surface_) return out;
    flush();
    out.resize(size_t(surface_->w) * size_t(surface_->h));
    // Copied row by row because the pitch may be larger than four bytes times the width.
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(surface_->w),
                    static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                    size_t(surface_->w) * 4);
    return out;
}

bool OffscreenTarget::savePng(const std::string& path) {
    // A renderer exists only if the surface does, so one check covers both.
    if (!renderer_) return false;
    flush();
    if (IMG_SavePNG(surface_, path.c_str()) == 0) return true;
    error_ = IMG_GetError();
    return false;
}

}  // namespace engine
