/*
 * Looks a line up by a key made of its text and style, rasterises and uploads it on a miss, and
 * moves a hit to the front of the list. The map holds iterators into that list, which stay valid
 * when a slot is moved. Each insertion is followed by an eviction pass from the back.
 */
#include "platform/sdl/text_texture_cache.h"

#include <SDL.h>

#include "platform/sdl/ttf_text_renderer.h"

namespace engine {

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, TtfTextRenderer& text, size_t maxEntries,
                                   size_t maxBytes)
    : renderer_(renderer), text_(text), maxEntries_(maxEntries), maxBytes_(maxBytes) {}

TextTextureCache::~TextTextureCache() {
    clear();
}

void TextTextureCache::clear() {
    for (Slot& s : lru_)
        if (s.entry.texture) SDL_DestroyTexture(s.entry.texture);
    lru_.clear();
    map_.clear();
    bytes_ = 0;
}

const TextTextureCache::Entry* TextTextureCache::get(std::string_view line, int pixelSize,
                                                     bool bold, int outline) {
    scratch_.assign(line);
    // The zero byte keeps text and size apart: without it "A1" at 2 and "A" at 12 would start with
    // the same key.
    scratch_ += '\0';
    scratch_ += std::to_string(pixelSize);
    scratch_ += bold ? 'b' : 'r';
    scratch_ += std::to_string(outline);
    auto it = map_.find(scratch_);
    if (it != map_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->entry.texture ? &it->second->entry : nullptr;
    }
    // A line with nothing drawable is remembered too, so it is not tried every frame.
    Entry e;
    if (SDL_Surface* s = text_.rasterize(line, pixelSize, bold, outline)) {
        ++rasterizations_;
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.width = s->w;
        e.height = s->h;
        SDL_FreeSurface(s);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    lru_.push_front({scratch_, e});
    map_.emplace(scratch_, lru_.begin());
    // Four bytes per pixel, so 200 x 30 counts 24000; evict() subtracts the same product, which
    // keeps the total balanced.
    bytes_ += size_t(e.width) * size_t(e.height) * 4;
    evict();
    auto found = map_.find(scratch_);
    if (found == map_.end() || !found->second->entry.texture) return nullptr;
    return &found->second->entry;
}

void TextTextureCache::evict() {
    // Never evict the entry just made (the front).
    while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Slot& s = lru_.back();
        bytes_ -= size_t(s.entry.width) * size_t(s.entry.height) * 4;
        if (s.entry.texture) SDL_DestroyTexture(s.entry.texture);
        // The key lives in the list node, so the map entry goes before the node does.
        map_.erase(s.key);
        lru_.pop_back();
    }
}

}  // namespace engine
