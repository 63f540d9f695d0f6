/*
 * Checks links and hands accepted ones to a launcher, and passes clipboard and quit requests to
 * hooks. The default launcher forks twice: the short-lived middle child is reaped here, while the
 * grandchild becomes the program. A pipe carries an errno back if the second fork or the exec
 * fails, so the caller learns the outcome without waiting for the program to end.
 */
#include "platform/services/desktop/desktop_device.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/base/log.h"

namespace engine {
namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

DesktopDevice::DesktopDevice() : launcher(&DesktopDevice::spawnDetached) {}

bool DesktopDevice::urlAllowed(const std::string& url) {
    // Unsigned, so bytes of 0x80 and above are not mistaken for control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = lower(url.substr(0, colon));
    std::string rest = url.substr(colon + 1);
    if (scheme == "mailto") return !rest.empty();
    if (scheme != "http" && scheme != "https") return false;
    if (rest.rfind("//", 0) != 0) return false;
    // For "//host/x" the search finds index 6, and 6 - 2 gives the four characters of the host.
    // With no delimiter the count is huge and substr stops at the end. "///x" yields an empty host
    // and is refused.
    std::string host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    return !host.empty();
}

std::vector<std::string> DesktopDevice::openCommand(const std::string& url) {
    if (!urlAllowed(url)) return {};
    return {"xdg-open", url};
}

void DesktopDevice::openUrl(const std::string& url) {
    std::vector<std::string> argv = openCommand(url);
    if (argv.empty()) {
        log("openUrl refused (only http, https and mailto links open): " + url);
        return;
    }
    std::string error;
    if (!launcher || !launcher(argv, error))
        log("openUrl: could not start " + argv[0] + (error.empty() ? "" : ": " + error));
}

void DesktopDevice::copyToClipboard(const std::string& text) {
    lastCopied_ = text;
    if (clipboardHook)
        clipboardHook(text);
    else
        log("clipboard: " + text);
}

void DesktopDevice::quit() {
    if (quitHook)
        quitHook();
    else
        log("quit requested");
}

bool DesktopDevice::spawnDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "empty command";
        return false;
    }
    // Everything the children touch is prepared here: after fork only exec-safe calls.
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives their use here; execvp needs the closing null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    pid_t middle = fork();
    if (middle < 0) {
        error = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (middle == 0) {
        // The middle child exits at once so the program is adopted by init: no zombie here.
        close(fds[0]);
        pid_t grand = fork();
        if (grand < 0) {
            int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            // _exit skips exit handlers and the flushing of stdio buffers copied from the parent,
            // which would otherwise be written twice.
            _exit(1);
        }
        if (grand == 0) {
            // A session of its own detaches the program from the terminal's signals.
            setsid();
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                if (devnull > STDERR_FILENO) close(devnull);
            }
            execvp(args[0], args.data());
            int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        _exit(0);
    }
    // The parent's write end must go first, or the read below would never see end of file after a
    // successful exec.
    close(fds[1]);
    int childErrno = 0;
    ssize_t n;
    do {
        n = read(fds[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    close(fds[0]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // A whole int is the errno of a failure; zero bytes mean the pipe closed on exec.
    if (n == static_cast<ssize_t>(sizeof childErrno)) {
        error = std::strerror(childErrno);
        return false;
    }
    return true;
}

}  // namespace engine
