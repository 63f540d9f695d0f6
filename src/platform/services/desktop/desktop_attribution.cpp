/*
 * Writes attribution calls to the event log and keeps the order a reader expects: the start line
 * first, then events held from before it, then later ones as they come. Malformed tokens are
 * logged but still written.
 */
#include "platform/services/desktop/desktop_attribution.h"

#include <algorithm>
#include <cctype>

#include "platform/base/log.h"
#include "platform/services/event_log.h"

namespace engine {
namespace {
bool lowerAlnum(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
           });
}
}  // namespace

void DesktopAttribution::configure(const AttributionConfig& config) {
    // The start line is written from this copy, so a configuration set after start() does not
    // appear in the log.
    config_ = config;
}

void DesktopAttribution::start() {
    if (started_) {
        log("attribution: already started");
        return;
    }
    // The service would reject these; a log line catches a mistyped account setting.
    if (!lowerAlnum(config_.appToken, 12))
        log("attribution: app token '" + config_.appToken +
            "' is not 12 lower-case letters/digits");
    started_ = true;
    events_.write("attribution", "start",
                  {{"app_token", config_.appToken},
                   {"environment", config_.environment},
                   {"log_level", config_.logLevel},
                   {"send_in_background", config_.sendInBackground}});
    // started_ is already true, so new events bypass the list. It is emptied before writing, and
    // the held events keep their call order.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [token, transaction] : held) write(token, transaction);
}

void DesktopAttribution::trackEvent(const std::string& token, const std::string& transactionId) {
    if (!lowerAlnum(token, 6))
        log("attribution: event token '" + token + "' is not 6 lower-case letters/digits");
    if (!started_) {
        held_.emplace_back(token, transactionId);
        return;
    }
    write(token, transactionId);
}

void DesktopAttribution::write(const std::string& token, const std::string& transactionId) {
    std::vector<EventParam> params;
    // Without an id the parameter is left out rather than written empty.
    if (!transactionId.empty()) params.emplace_back("transaction_id", transactionId);
    events_.write("attribution", token, params);
}

}  // namespace engine
