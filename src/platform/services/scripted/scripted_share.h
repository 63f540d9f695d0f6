#pragma once
// Sharing for tests: records requests, throws when told.

#include <string>
#include <vector>

#include "platform/services/scripted/scripted_failure.h"
#include "platform/services/share.h"

namespace engine {

class ScriptedShare : public Share {
  public:
    /// One share request.
    struct Request {
        std::string subject;
        std::string text;
        std::string chooserTitle;
    };

    void share(const std::string& subject, const std::string& text,
               const std::string& chooserTitle = "Share Via") override;

    const std::vector<Request>& requests() const { return requests_; }
    /// Makes later requests throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::vector<Request> requests_;
    ScriptedFailure failure_;
};

}  // namespace engine
