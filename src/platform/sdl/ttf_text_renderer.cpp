/*
 * Measures and rasterises text with one font file held in memory, from which faces are opened per
 * size, weight and outline as they are needed. The constructor picks the file, falling back to a
 * search of the given roots; when nothing loads, the object still works but has no faces, so
 * widths are 0 and nothing is rasterised. Measuring and rasterising both pass their text through
 * the same glyph filter, so a width matches what gets drawn. Open faces and measured widths are
 * cached within bounds.
 */
#include "platform/sdl/ttf_text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/base/log.h"

namespace engine {

namespace fs = std::filesystem;

/// An open face, shared between the cache and whoever is measuring or drawing with it: a face
/// the cache drops stays open until its last user lets go.
using Face = std::shared_ptr<TTF_Font>;

// Font bytes, open faces and lookup caches. The faces read from `data` for as long as they are
// open, so the bytes must neither change nor go away before them.
struct TtfTextRenderer::Impl {
    struct Cached {
        Face face;
        uint64_t lastUse = 0;
    };
    /// Pop-in animations ask for many sizes; the set of open faces stays bounded.
    static constexpr size_t kMaxFaces = 48;

    std::string path;
    std::vector<char> data;
    // Keyed by clamped pixel size, bold and outline, because style and outline are set on the face
    // itself.
    std::map<std::tuple<int, bool, int>, Cached> fonts;
    // A running count rather than a clock: the face with the smallest `lastUse` is the one to
    // drop.
    uint64_t uses = 0;
    std::unordered_map<char32_t, bool> provided;
    std::unordered_map<std::string, int> widths;
    size_t rasterizations = 0;
    bool ttfUp = false;

    ~Impl() {
        // Faces must close while SDL_ttf is still up; left to the member destructors, they would
        // close after TTF_Quit.
        fonts.clear();
        if (ttfUp) TTF_Quit();
    }

    // Reads the whole file and opens a trial face on it before keeping anything, so a failed load
    // leaves `data` and `path` untouched and another file can be tried. Call it only while no face
    // is open, since it replaces the bytes they read.
    bool load(const std::string& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in) return false;
        std::streamoff n = in.tellg();
        if (n <= 0) return false;
        std::vector<char> bytes(static_cast<size_t>(n));
        in.seekg(0);
        if (!in.read(bytes.data(), n)) return false;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        TTF_Font* probe = rw ? TTF_OpenFontIndexRW(rw, 1, 16, 0) : nullptr;
        if (!probe) return false;
        TTF_CloseFont(probe);
        data = std::move(bytes);
        path = file;
        return true;
    }

    // Returns the cached face or opens a new one; null without font data or when opening fails.
    // Sizes are clamped before the key is built, so 600 px and 512 px share one face.
    Face font(int px, bool bold, int outline) {
        if (data.empty()) return nullptr;
        px = std::clamp(px, 1, 512);
        auto key = std::make_tuple(px, bold, outline);
        auto it = fonts.find(key);
        if (it != fonts.end()) {
            it->second.lastUse = ++uses;
            return it->second.face;
        }
        // Making room first keeps the map at 48 faces or fewer. A dropped face that a caller still
        // holds stays open until released.
        if (fonts.size() >= kMaxFaces) dropLeastRecentlyUsed();
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        TTF_Font* f = TTF_OpenFontIndexRW(rw, 1, px, 0);
        if (!f) return nullptr;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        Face face(f, TTF_CloseFont);
        fonts.emplace(key, Cached{face, ++uses});
        return face;
    }

    void dropLeastRecentlyUsed() {
        auto oldest = std::min_element(fonts.begin(), fonts.end(), [](auto& a, auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest != fonts.end()) fonts.erase(oldest);
    }

    // Coverage is the same at any size, so one regular 16 px face answers for all of them. A "no"
    // is remembered too.
    bool hasGlyph(char32_t cp) {
        auto it = provided.find(cp);
        if (it != provided.end()) return it->second;
        Face f = font(16, false, 0);
        bool yes = f && TTF_GlyphIsProvided32(f.get(), Uint32(cp)) != 0;
        provided.emplace(cp, yes);
        return yes;
    }
};

namespace {

// `not_` is the file that has just failed to load, so it is never offered again. File system
// errors are taken as codes, so a missing or unreadable root yields no fonts instead of an
// exception.
std::string findFallback(const std::vector<std::string>& roots, const std::string& not_) {
    // Known good faces first (CJK before Latin-only), then anything that looks like a font.
    static const char* preferred[] = {"wqy-microhei.ttc",
                                      "wqy-zenhei.ttc",
                                      "NotoSansCJK-Regular.ttc",
                                      "DejaVuSans.ttf",
                                      "LiberationSans-Regular.ttf",
                                      "NotoSans-Regular.ttf",
                                      "FreeSans.ttf"};
    std::vector<std::string> all;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator
                 it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             it != end; it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file(ec)) continue;
            std::string ext = it->path().extension().string();
            if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") all.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting makes the choice repeatable on the same set of
    // files.
    std::sort(all.begin(), all.end());
    // Names form the outer loop, so a preferred name wins wherever its path sorts.
    for (const char* name : preferred)
        for (const std::string& p : all)
            if (fs::path(p).filename() == name && p != not_) return p;
    for (const std::string& p : all)
        if (p != not_) return p;
    return {};
}

}  // namespace

TtfTextRenderer::TtfTextRenderer() : TtfTextRenderer(Options{}) {}

// An explicit path wins over a non-empty TUMBRIX_FONT, which wins over the default. Failures are
// logged, not thrown; callers can check ok().
TtfTextRenderer::TtfTextRenderer(Options options) : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        log(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    impl_->ttfUp = true;
    std::string wanted = options.fontPath;
    if (wanted.empty())
        if (const char* env = std::getenv("TUMBRIX_FONT"); env && *env) wanted = env;
    if (wanted.empty()) wanted = kDefaultFont;
    if (impl_->load(wanted)) return;
    std::string fallback = findFallback(options.searchRoots, wanted);
    bool loaded = !fallback.empty() && impl_->load(fallback);
    std::error_code ec;
    // Existence only selects the wording; the load has already failed.
    const char* what = fs::exists(wanted, ec) ? "Font file unreadable: " : "Font file not found: ";
    if (loaded)
        log(what + wanted + " (using " + fallback + " instead)");
    else
        log(what + wanted + " (no other font found: text is not drawn)");
}

TtfTextRenderer::~TtfTextRenderer() = default;

bool TtfTextRenderer::ok() const {
    return !impl_->data.empty();
}

const std::string& TtfTextRenderer::fontPath() const {
    return impl_->path;
}

size_t TtfTextRenderer::rasterizations() const {
    return impl_->rasterizations;
}

// Drops control characters other than newline, U+FFFD and code points the face lacks. "A\tB"
// leaves the ASCII shortcut because of the tab and comes out as "AB", given glyphs for both
// letters.
std::string TtfTextRenderer::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool clean = true;
    for (unsigned char c : text)
        if (c >= 0x80 || (c < 0x20 && c != '\n')) clean = false;
    if (clean) return std::string(text);  // plain ASCII: every face has it
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            out += '\n';
            continue;
        }
        if (cp < 0x20 || cp == 0xFFFD) continue;
        if (!impl_->hasGlyph(cp)) continue;
        appendUtf8(out, cp);
    }
    return out;
}

int TtfTextRenderer::lineWidth(std::string_view line, int pixelSize, bool bold) {
    if (line.empty()) return 0;
    std::string key(line);
    // The separator keeps keys apart: without it, "a1" at 2 px and "a" at 12 px would both become
    // "a12r".
    key += '\0';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    auto it = impl_->widths.find(key);
    if (it != impl_->widths.end()) return it->second;
    Face f = impl_->font(pixelSize, bold, 0);
    int w = 0, h = 0;
    if (f) {
        std::string p = printable(line);
        if (!p.empty()) TTF_SizeUTF8(f.get(), p.c_str(), &w, &h);
    }
    // The whole cache is emptied once it passes 8192 entries; a lost width is simply measured
    // again.
    if (impl_->widths.size() > 8192) impl_->widths.clear();
    impl_->widths.emplace(std::move(key), w);
    return w;
}

// The width is that of the widest line, the height the line count times the line height. "ab\n"
// counts as two lines, the second empty, and empty text still has the height of one line.
Vec2 TtfTextRenderer::measure(std::string_view text, float size, bool bold) {
    int px = std::max(1, int(std::lround(size)));
    float width = 0;
    int lines = 1;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        width = std::max(width, float(lineWidth(line, px, bold)));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        ++lines;
    }
    return {width, lineHeight(size) * float(lines)};
}

// Uses the regular face for bold text as well. Without a face it estimates 1.2 times the size, so
// 20 gives 24 and layout still gets a usable height.
float TtfTextRenderer::lineHeight(float size) {
    int px = std::max(1, int(std::lround(size)));
    Face f = impl_->font(px, false, 0);
    return f ? float(TTF_FontLineSkip(f.get())) : size * 1.2f;
}

// Renders afresh on each call and hands the surface to the caller, who must free it. Null means no
// face, nothing printable or a failed render; only successes are counted.
SDL_Surface* TtfTextRenderer::rasterize(std::string_view line, int pixelSize, bool bold,
                                        int outline) {
    Face f = impl_->font(pixelSize, bold, outline);
    if (!f) return nullptr;
    std::string p = printable(line);
    // The filter keeps newlines, but this draws a single line, so they are removed here.
    std::erase(p, '\n');
    if (p.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f.get(), p.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) ++impl_->rasterizations;
    return s;
}

}  // namespace engine
