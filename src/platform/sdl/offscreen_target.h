#pragma once
// A software-rendered surface to draw into without a window (screenshots, tests, benches).

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

/// An ARGB surface with SDL's software renderer on it. Needs no video driver.
class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// False when SDL could not make the surface or renderer (see error()).
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    /// Runs the queued drawing.
    void flush();
    /// Flushes and returns the pixels, ARGB, row by row.
    std::vector<uint32_t> pixels();
    /// Flushes and writes the pixels as a PNG; false with the reason in error().
    bool savePng(const std::string& path);

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

}  // namespace engine
