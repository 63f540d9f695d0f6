#pragma once
// Local notifications for tests: records calls, status set by the test, throws when told.

#include <map>
#include <string>
#include <vector>

#include "platform/services/notifications.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

/// Sent notifications answer Scheduled until the test sets another status.
class ScriptedNotifications : public Notifications {
  public:
    /// A sent notification with its id.
    struct Sent {
        int id;
        std::string channelId;
        Notification notification;
    };

    void registerChannel(const NotificationChannel& channel) override;
    int send(const Notification& n, const std::string& channelId) override;
    NotificationStatus status(int id) override;
    void cancelAll() override;
    /// Pending notifications the test marked Delivered and no one has taken yet.
    std::vector<Notification> takeDue() override;

    /// Channels in registration order (a re-registered id appears again).
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    /// Notifications sent since the last cancelAll().
    const std::vector<Sent>& pending() const { return pending_; }
    /// Every notification ever sent.
    const std::vector<Sent>& history() const { return history_; }
    int cancelCalls() const { return cancelCalls_; }
    /// Status answered for `id` from now on.
    void setStatus(int id, NotificationStatus s) { statuses_[id] = s; }
    /// Makes later calls throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::vector<NotificationChannel> channels_;
    std::vector<Sent> pending_;
    std::vector<Sent> history_;
    std::map<int, NotificationStatus> statuses_;
    std::vector<int> taken_;
    int nextId_ = 1;
    int cancelCalls_ = 0;
    ScriptedFailure failure_;
};

}  // namespace engine
