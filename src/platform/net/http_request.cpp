/*
 * Ends a request as a network failure or a reply; both paths clear owner_ and set done_, so a
 * later abort() returns at once.
 */
#include "platform/net/http_request.h"

#include "platform/net/http.h"

namespace engine {

void HttpRequest::abort() {
    if (done_ || !owner_) return;
    owner_->abort(*this);
}

void HttpRequest::finishNetworkError(std::string why) {
    owner_ = nullptr;
    done_ = true;
    networkError_ = true;
    httpError_ = false;
    status_ = 0;
    errorText_ = std::move(why);
}

void HttpRequest::finishReply(long status, std::string body) {
    owner_ = nullptr;
    done_ = true;
    networkError_ = false;
    status_ = status;
    httpError_ = status >= 400;
    body_ = std::move(body);
    // A 404 gives "HTTP 404"; status 399 or lower leaves the text empty.
    errorText_ = httpError_ ? "HTTP " + std::to_string(status) : std::string();
}

}  // namespace engine
