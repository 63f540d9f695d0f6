#pragma once
// The built web game served from a folder: request paths mapped to files inside it, never out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tumbrix::server {

/// A file to send for a request path.
struct WebFile {
    std::filesystem::path path;
    std::string contentType;
};

class WebFolder {
  public:
    /// `root` must be an existing folder; throws std::runtime_error otherwise.
    explicit WebFolder(const std::filesystem::path& root);

    /// The regular file inside the folder that `urlPath` (as sent, percent-encoded, without
    /// query) names, "index.html" for a folder; none when there is none or the path climbs out.
    std::optional<WebFile> find(std::string_view urlPath) const;

    /// The content type for a file name by its extension.
    static std::string contentType(const std::filesystem::path& file);
    /// `text` with %XX sequences decoded; none when one is malformed or decodes to NUL.
    static std::optional<std::string> percentDecode(std::string_view text);

  private:
    std::filesystem::path root_;
};

}  // namespace tumbrix::server
