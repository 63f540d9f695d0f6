#pragma once
// One line per answered request: when, who, what, how it went. Headers (and so the install
// secret) are never written.

#include <string>
#include <string_view>

namespace tumbrix::server {

struct AccessEntry {
    std::string_view client;
    std::string_view method;
    std::string_view path;
    int status = 0;
    long long bytes = 0;
    double seconds = 0;
};

class AccessLog {
  public:
    /// "-" writes to stderr, "" writes nothing, anything else is a file appended to; throws
    /// std::runtime_error when the file cannot be opened.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void write(const AccessEntry& entry);
    static std::string format(const AccessEntry& entry, long long unixMillis);

  private:
    int fd_ = -1;
    bool owned_ = false;
};

}  // namespace tumbrix::server
