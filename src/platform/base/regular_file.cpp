/*
 * Checks that a path is a regular file and reads such a file into memory under a size cap. The
 * reader opens first and then inspects the open descriptor, so type and size belong to the very
 * file it reads, even if the path is replaced meanwhile. Its failures after opening fall through
 * to one close at the end.
 */
#include "platform/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool regularOrAbsent(const std::string& path, std::string& why) {
    struct stat st {};
    // stat follows symbolic links: a link to a regular file passes, and a dangling one counts as
    // absent.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode)) return true;
    why = "is not a regular file";
    return false;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                     std::string& why) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // The size may change while reading: read at most one byte past the cap to tell.
        std::string text(maxBytes + 1, '\0');
        std::size_t got = 0;
        ok = true;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        // With a cap of 10 the buffer holds 11 bytes: got == 10 passes, got == 11 proves the file
        // is too large.
        if (ok && got > maxBytes) {
            why = "is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
        }
        if (ok) {
            text.resize(got);
            // Assigned only on success, so a failed read leaves the caller's `out` as it was.
            out = std::move(text);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace engine
