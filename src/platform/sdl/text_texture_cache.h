#pragma once
// Rasterised lines of text kept as textures, least recently used first out.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TtfTextRenderer;

/// White-glyph textures by (line, pixel size, bold, outline); the drawer tints them with the
/// texture colour mod, so a colour change or fade costs no new rasterising.
class TextTextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextTextureCache(SDL_Renderer* renderer, TtfTextRenderer& text, size_t maxEntries = 512,
                     size_t maxBytes = 48u << 20);
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    /// The texture of one line, rasterised on first use; null when nothing is drawable.
    const Entry* get(std::string_view line, int pixelSize, bool bold, int outline = 0);
    size_t size() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    /// Lines rasterised by this cache so far.
    size_t rasterizations() const { return rasterizations_; }
    void clear();

  private:
    struct Slot {
        std::string key;
        Entry entry;
    };
    void evict();

    SDL_Renderer* renderer_;
    TtfTextRenderer& text_;
    size_t maxEntries_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    size_t rasterizations_ = 0;
    std::list<Slot> lru_;  // most recent at the front
    std::unordered_map<std::string, std::list<Slot>::iterator> map_;
    std::string scratch_;
};

}  // namespace engine
