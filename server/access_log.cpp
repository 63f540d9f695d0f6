/*
 * Turns each answered request into one line of text and sends it to stderr, to a file or nowhere.
 * The constructor settles the descriptor once, write() stamps the entry with the current clock,
 * and format() builds the whole line before a single ::write passes it on. format() uses no object
 * state, so the same entry and time give the same line.
 */
#include "access_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace tumbrix::server {

namespace {

// Outside text goes into the line printable and unquoted-safe.
void appendClean(std::string& out, std::string_view text, size_t limit) {
    // The limit counts input bytes, not output: an escaped byte grows to four characters, so a
    // 64-byte client can take 256. Spaces and quotes are escaped too (a space becomes \x20), so
    // the bare ones in a line are its own separators.
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x21 || c == '"' || c == '\\' || c >= 0x7f) {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
}

}  // namespace

AccessLog::AccessLog(const std::string& target) {
    if (target.empty()) return;
    if (target == "-") {
        // Stderr is borrowed: owned_ stays false, so the destructor leaves it open.
        fd_ = 2;
        return;
    }
    fd_ = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd_ < 0) throw std::runtime_error("cannot open the access log " + target);
    owned_ = true;
}

AccessLog::~AccessLog() {
    if (owned_) ::close(fd_);
}

std::string AccessLog::format(const AccessEntry& e, long long unixMillis) {
    const std::time_t t = std::time_t(unixMillis / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char when[48];
    std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  int(unixMillis % 1000));
    std::string out = when;
    out += ' ';
    appendClean(out, e.client, 64);
    out += " \"";
    appendClean(out, e.method, 16);
    out += ' ';
    appendClean(out, e.path, 256);
    char tail[96];
    std::snprintf(tail, sizeof tail, "\" %d %lld %.3fms\n", e.status, e.bytes, e.seconds * 1000);
    out += tail;
    return out;
}

void AccessLog::write(const AccessEntry& entry) {
    if (fd_ < 0) return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string text = format(entry, ms);
    // One write a line, so lines from several loops never interleave.
    [[maybe_unused]] const ssize_t n = ::write(fd_, text.data(), text.size());
}

}  // namespace tumbrix::server
