/*
 * Maps a request path to a regular file below one root folder and picks its content type. find()
 * decodes the path first, then checks its text, then resolves it on disk and compares the result
 * with the root. The root is made canonical once, at construction, and that comparison relies on
 * it.
 */
#include "web_folder.h"

#include <cctype>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace tumbrix::server {

namespace {

// Returns -1 for a non-digit, which percentDecode() tests before it combines the two halves.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True when `inner` is `outer` or lies below it (both canonical).
bool inside(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    // Compares whole path components, not characters, so "/srv/web2" does not count as inside
    // "/srv/web".
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *o != *i) return false;
    return true;
}

}  // namespace

WebFolder::WebFolder(const std::filesystem::path& root) {
    std::error_code ec;
    root_ = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(root_))
        throw std::runtime_error("--web folder not found: " + root.string());
}

std::optional<std::string> WebFolder::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: "%2" has size 2, and 0 + 2 >= 2 refuses it.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, a slash. Decoding is done once, so "%252F" becomes the
            // text "%2F".
            c = char(hi * 16 + lo);
            i += 2;
        }
        // Catches a raw NUL as well as "%00"; system calls would end the path there.
        if (c == '\0') return std::nullopt;
        out += c;
    }
    return out;
}

std::optional<WebFile> WebFolder::find(std::string_view urlPath) const {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    // Decoding comes before the checks so that "%2e%2e" is seen as "..".
    const auto decoded = percentDecode(urlPath);
    if (!decoded || decoded->find('\\') != std::string::npos) return std::nullopt;
    // Refuse any ".." outright rather than resolve it: no request of the game needs one.
    std::filesystem::path relative = std::filesystem::path(decoded->substr(1)).lexically_normal();
    // Normalising has already folded "a/../b" into "b", so a ".." still present here would climb
    // above the root.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(root_ / relative, ec);
    // canonical() fails on a missing file and follows links. The check also stops "//etc/hosts",
    // whose remainder after the first slash is absolute and replaces the root when joined.
    if (ec || !inside(root_, file)) return std::nullopt;
    if (std::filesystem::is_directory(file, ec)) file /= "index.html";
    // Links inside the folder may point out of it: canonical again after the index.
    file = std::filesystem::canonical(file, ec);
    // A folder without an index fails in canonical(), and an "index.html" that is itself a folder
    // fails the regular-file test.
    if (ec || !inside(root_, file) || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    // The type follows the resolved file, so a link gets that of its target.
    return WebFile{file, contentType(file)};
}

std::string WebFolder::contentType(const std::filesystem::path& file) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},
    };
    // Only the last extension counts, dot included: "game.js.map" yields ".map" and falls through
    // to the generic binary type.
    std::string ext = file.extension().string();
    // tolower() is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

}  // namespace tumbrix::server
