#pragma once
// Non-blocking HTTP client driven from the main loop: send() starts a transfer, poll() once per
// frame moves every transfer along and never waits.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_request.h"

namespace engine {

/// A canned answer for scripted mode.
struct ScriptedReply {
    long status = 200;
    std::string body;
    /// Answer as if the network failed (status and body are then ignored).
    bool networkError = false;
    std::string errorText = "scripted network error";
    /// Polls that pass before the reply lands; 0 lands it on the next poll.
    int delayPolls = 0;
};

/// Owns every transfer in flight. Single-threaded: call everything from the main thread.
class Http {
  public:
    using Responder = std::function<ScriptedReply(const HttpRequestSpec&)>;
    /// Told of each transfer a poll completes, with its number among the sends that went out
    /// (0 first; sends refused at once are not counted).
    using Observer = std::function<void(std::size_t sent, const HttpRequest&)>;

    Http();
    /// Ends transfers still in flight; their requests report done with networkError.
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a transfer. Only http and https URLs are taken; anything else, or a header with
    /// CR/LF in it, is done at once with networkError.
    std::shared_ptr<HttpRequest> send(HttpRequestSpec spec);

    /// Moves transfers along and completes the finished ones. Returns without waiting.
    void poll();

    /// Answers every later send with `responder` instead of the network (empty goes back to the
    /// network). The reply still lands in a later poll, never inside send.
    void setScripted(Responder responder);
    /// True while a responder is set.
    bool scripted() const;
    /// When set, a scripted reply lands at the first poll where `due` says true for its send
    /// number (its delayPolls is then ignored): a replay lands each answer at the frame it came on.
    void setDue(std::function<bool(std::size_t sent)> due);
    /// Watches completions (a recording writes them down); empty stops watching.
    void setObserver(Observer observer);

    /// Requests sent and not yet done.
    std::size_t pending() const;

  private:
    friend class HttpRequest;
    void abort(HttpRequest& request);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
