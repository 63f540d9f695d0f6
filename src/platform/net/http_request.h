#pragma once
// One HTTP transfer as the game sees it: a request going out, a result object coming back.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Http;

enum class HttpMethod { Get, Post };

/// What to send. Built by the caller, handed to Http::send by value.
struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    /// Name/value pairs, sent in this order. Names and values may not hold CR or LF.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Raw request body (UTF-8 text for the game); sent only with Post.
    std::string body;
    /// Whole-transfer limit in seconds; 0 or less means none.
    double timeoutSeconds = 0;
};

/// Result of one send. Filled in by Http::poll; read it once done() is true.
class HttpRequest {
  public:
    /// Made by Http::send; a request made any other way never completes.
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    /// True once the transfer has ended for any reason.
    bool done() const { return done_; }
    /// No HTTP reply: could not connect, DNS failure, timeout, refused URL, aborted.
    bool networkError() const { return networkError_; }
    /// A reply came back with status 400 or above.
    bool httpError() const { return httpError_; }
    /// Status of the reply; 0 when none arrived.
    long status() const { return status_; }
    /// Reply body as received (kept for error replies too).
    const std::string& body() const { return body_; }
    /// Why it failed; empty on success.
    const std::string& errorText() const { return errorText_; }
    /// The URL it was sent to.
    const std::string& url() const { return url_; }

    /// Stops the transfer; it then reports done with networkError. No-op once done.
    void abort();

  private:
    friend class Http;

    void finishNetworkError(std::string why);
    void finishReply(long status, std::string body);

    std::string url_;
    Http* owner_ = nullptr;  // set while the transfer is in flight
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    long status_ = 0;
    std::string body_;
    std::string errorText_;
};

}  // namespace engine
