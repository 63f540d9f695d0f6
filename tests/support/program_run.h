#pragma once
// Runs the game binary as a player or a script would, with a time limit.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

/// A temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tumbrix_run_XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct ProgramResult {
    int exitCode = -1;   // -1: killed (by the time limit or a signal)
    std::string output;  // stdout and stderr together
};

/// Runs the game with `args` (already shell-quoted where needed), stopping it after
/// `limitSeconds`.
inline ProgramResult runGame(const std::string& args, int limitSeconds = 120) {
    std::string cmd =
        "timeout -s KILL " + std::to_string(limitSeconds) + " " TUMBRIX_BINARY " " + args + " 2>&1";
    ProgramResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 137) r.exitCode = WEXITSTATUS(status);
    return r;
}

}  // namespace testing_support
