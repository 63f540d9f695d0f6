#pragma once
// Local notifications on the desktop: kept in a list, announced in the log when due.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/notifications.h"

namespace engine {

/// Notifications are Scheduled until their fire time on the clock, then Delivered; update()
/// writes one "notification: title: text" log line for each as it comes due. Sending on a
/// channel that was never registered throws, as the system would drop it.
class DesktopNotifications : public Notifications {
  public:
    /// A sent notification with its id.
    struct Sent {
        int id;
        std::string channelId;
        Notification notification;
        bool announced = false;
    };

    /// `clock` gives "now" (the scene's wall clock in headless runs); default the real clock.
    explicit DesktopNotifications(std::function<WallTime()> clock = {});

    void registerChannel(const NotificationChannel& channel) override;
    int send(const Notification& n, const std::string& channelId) override;
    NotificationStatus status(int id) override;
    void cancelAll() override;

    /// Announces the notifications that came due; call once a frame (or now and then).
    void update();

    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    /// Notifications sent and not cancelled.
    const std::vector<Sent>& sent() const { return sent_; }

  private:
    WallTime now() const;

    std::function<WallTime()> clock_;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<Sent> sent_;
    int nextId_ = 1;
};

}  // namespace engine
