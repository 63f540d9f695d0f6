#pragma once
// Real programs started by tests: the leaderboard server and redis-server, each on a free port,
// stopped when the test ends.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// A child process with its stdout on a pipe. Terminated (and reaped) on destruction.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    /// Starts `argv[0]` (a path) with the arguments; false when it cannot be run.
    bool start(const std::vector<std::string>& argv) {
        int out[2];
        if (pipe(out) != 0) return false;
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) {
            close(out[0]);
            close(out[1]);
            return false;
        }
        if (pid_ == 0) {
            // A test that crashes takes its servers with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        return true;
    }

    /// The next line the child writes, waiting up to `seconds`; empty when none came.
    std::string readLine(double seconds = 10) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        std::string line;
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char ch;
            if (read(out_, &ch, 1) != 1) break;
            if (ch == '\n') return line;
            line += ch;
        }
        return line;
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            pid_ = -1;
        }
        if (out_ >= 0) close(out_);
        out_ = -1;
    }

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    /// Sends `signal` and reaps the child (for a crash: SIGKILL).
    void killWith(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        stop();
    }

    /// Sends SIGTERM and waits up to `seconds`: true when the child then stopped, by exiting
    /// with status 0 or by the signal itself. It is killed otherwise.
    bool terminates(double seconds) {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool exited = false;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!exited) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return exited && ((WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                          (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM));
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

/// A port nobody listens on right now (the kernel's pick).
inline int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

/// A socket connected to 127.0.0.1:`port` (the caller closes it), or -1.
inline int connectLocal(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    close(s);
    return -1;
}

/// True once something accepts connections on 127.0.0.1:`port`, waiting up to `seconds`.
inline bool waitForPort(int port, double seconds = 10) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
        const int s = connectLocal(port);
        if (s >= 0) {
            close(s);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

/// True when the Redis (or Sentinel) answering at `port` is the process `pid`: a port picked as
/// free may be taken by another test's server before ours binds it, and then ours exits while
/// the other answers.
inline bool redisAt(int port, pid_t pid, double seconds = 5) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    const std::string want = "process_id:" + std::to_string(pid) + "\r\n";
    while (std::chrono::steady_clock::now() < until) {
        const int s = connectLocal(port);
        std::string reply;
        if (s >= 0) {
            const char ask[] = "INFO server\r\n";
            if (send(s, ask, sizeof ask - 1, MSG_NOSIGNAL) == ssize_t(sizeof ask - 1)) {
                pollfd p{s, POLLIN, 0};
                char buf[4096];
                while (reply.find(want) == std::string::npos && poll(&p, 1, 500) > 0) {
                    const ssize_t n = recv(s, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    reply.append(buf, size_t(n));
                }
            }
            close(s);
        }
        if (reply.find(want) != std::string::npos) return true;
        if (reply.find("process_id:") != std::string::npos) return false;  // another's
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

/// The redis-server program, or empty when it is not installed.
inline std::string redisServerPath() {
    for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

/// A throw-away redis-server on a free port: nothing saved to disk.
class RedisProcess {
  public:
    /// False when redis-server is missing or does not come up. `extra` are more options (e.g.
    /// "--replicaof" "127.0.0.1" "PORT"); `atPort` reuses a port (a restart).
    bool start(const std::vector<std::string>& extra = {}, int atPort = 0) {
        const std::string path = redisServerPath();
        if (path.empty()) return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = atPort ? atPort : freePort();
            std::vector<std::string> argv = {
                path,           "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                "--appendonly", "no",     "--logfile",          ""};
            argv.insert(argv.end(), extra.begin(), extra.end());
            if (!child.start(argv)) return false;
            if (redisAt(port, child.pid())) return true;
            child.stop();
        }
        return false;
    }
    int port = 0;
    ChildProcess child;
};

/// A Redis Sentinel on a free port watching the primary at `primaryPort` as `name`, quick to
/// call it down; its config file lives in `dir`.
class SentinelProcess {
  public:
    bool start(const std::filesystem::path& dir, const std::string& name, int primaryPort) {
        const std::string path = redisServerPath();
        if (path.empty()) return false;
        port = freePort();
        const auto conf = dir / ("sentinel-" + std::to_string(port) + ".conf");
        {
            std::ofstream f(conf);
            f << "port " << port << "\nbind 127.0.0.1\nlogfile \"\"\n"
              << "sentinel monitor " << name << " 127.0.0.1 " << primaryPort << " 2\n"
              << "sentinel down-after-milliseconds " << name << " 400\n"
              << "sentinel failover-timeout " << name << " 3000\n";
        }
        if (!child.start({path, conf.string(), "--sentinel"})) return false;
        return redisAt(port, child.pid());
    }
    int port = 0;
    ChildProcess child;
};

/// The real leaderboard server binary on a free port.
class ServerProcess {
  public:
    /// Starts it with `args` and reads the port it reports; false when it did not come up
    /// within `seconds`.
    bool start(std::vector<std::string> args, double seconds = 10) {
        // Quiet unless a test asks for the access log (a later flag wins).
        std::vector<std::string> argv = {TUMBRIX_SERVER_BINARY, "--port", "0", "--access-log", ""};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!child.start(argv)) return false;
        const std::string line = child.readLine(seconds);
        const auto colon = line.rfind(':');
        const auto slash = line.find("/api", colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || slash == std::string::npos) return false;
        port = std::atoi(line.substr(colon + 1, slash - colon - 1).c_str());
        return port > 0;
    }
    std::string api() const { return "http://127.0.0.1:" + std::to_string(port) + "/api"; }
    void stop() { child.stop(); }
    int port = 0;
    ChildProcess child;
};

}  // namespace testing_support
